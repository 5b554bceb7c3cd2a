#pragma once

#include "ParameterValue.h"
#include "VelorixParamMap.h"

#include <string>

namespace Velorix
{
// How a parameter and its value read, wherever the program writes them as
// text: the command-line tool, the preset diff.
class ParameterText
{
public:
    // "Amp: Gain": the block's short name and the parameter's name, or the
    // name alone in a block without a short name.
    static std::string qualifiedName(const VelorixParamMap& map, const ParameterInfo& info);

    // The value as the editor shows it: a choice's label, else the number
    // with the parameter's decimals and unit suffix ("7.50", "-16.0 dB");
    // a value that rounds to zero reads without a sign.
    static std::string value(const ParameterInfo& info, const ParameterValue& value);
    // The same with `extraDecimals` more digits after the point for a number.
    static std::string value(const ParameterInfo& info, const ParameterValue& value, int extraDecimals);

    // `number` followed by the suffix of display unit `unit` ("-16.0 dB", "4 : 1").
    static std::string withUnit(const std::string& number, int32_t unit);
    // The unit suffix without blanks ("dB", ": 1"), empty when none.
    static std::string unit(const ParameterInfo& info);

    // Without leading and trailing blanks (choice labels are padded).
    static std::string trimmed(const std::string& text);
};
} // namespace Velorix

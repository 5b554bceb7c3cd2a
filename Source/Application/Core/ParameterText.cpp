/*
 * Turns parameter names and values into display text. value() first looks for a choice whose
 * number matches and returns its label; otherwise it prints the number and lets withUnit() append
 * the suffix.
 */
#include "ParameterText.h"

#include "ParameterCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Velorix
{
std::string ParameterText::qualifiedName(const VelorixParamMap& map, const ParameterInfo& info)
{
    const auto shortName = map.blockShortName(info.block);
    return shortName ? *shortName + ": " + info.name : info.name;
}

std::string ParameterText::value(const ParameterInfo& info, const ParameterValue& value)
{
    return ParameterText::value(info, value, 0);
}

std::string ParameterText::value(const ParameterInfo& info, const ParameterValue& value, int extraDecimals)
{
    // The value is rounded before the match, so 1.7 finds the choice numbered 2.
    for (const auto& choice : info.choices)
        if (choice.value.value == std::round(value.value))
            return trimmed(choice.label);
    char text[64];
    // One decimal plus two extra prints -16 as "-16.000"; the clamp keeps the precision within 0
    // to 9.
    std::snprintf(text, sizeof text, "%.*f", std::clamp(int(info.decimals) + extraDecimals, 0, 9), value.value);
    std::string number = text;
    // A value just below zero reads as zero, not "-0.0".
    if (number.front() == '-' && number.find_first_not_of("-0.") == std::string::npos)
        number.erase(0, 1);
    return withUnit(number, info.unit);
}

std::string ParameterText::withUnit(const std::string& number, int32_t unit)
{
    const std::string suffix = displayUnitSuffix(unit);
    if (suffix.empty())
        return number;
    // A suffix with its own leading blank is joined as it is; ": 1" gets one, so "4" reads "4 :
    // 1".
    return number + (suffix.front() == ' ' ? "" : " ") + suffix;
}

std::string ParameterText::unit(const ParameterInfo& info)
{
    return trimmed(displayUnitSuffix(info.unit));
}

std::string ParameterText::trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
} // namespace Velorix

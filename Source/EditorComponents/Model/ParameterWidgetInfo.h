#pragma once

#include "VelorixParamMap.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace Velorix
{
// What a parameter widget needs to know of its parameter, in display units
// (the unit's values times the parameter's scale).
struct ParameterWidgetInfo
{
    struct Choice
    {
        juce::String label;
        double value = 0.0;
    };

    juce::String name;
    double minimum = 0.0;
    double maximum = 1.0;
    double defaultValue = 0.0;
    double step = 0.0; // 0 or less: none
    std::vector<Choice> choices;
    juce::String unitText;
    int32_t decimals = 0;
    bool isChoice = false;

    static ParameterWidgetInfo fromParameterInfo(const ParameterInfo& info);
    // The suffix shown after a value for a unit code; "" for unknown codes.
    static juce::String unitTextFor(int32_t unitCode);
};
} // namespace Velorix

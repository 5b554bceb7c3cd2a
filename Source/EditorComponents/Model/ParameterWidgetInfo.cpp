#include "ParameterWidgetInfo.h"

#include <array>

namespace Velorix
{
namespace
{
// The suffix of each display unit code.
constexpr std::array<const char*, 10> unitSuffixes = {
    "",     // 0 none
    "dB",   // 1
    "Hz",   // 2
    "kHz",  // 3
    "mS",   // 4
    "%",    // 5
    " : 1", // 6
    "bits", // 7
    "deg",  // 8
    "cnt",  // 9
};

juce::String fromBytes(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), int(text.size()));
}
} // namespace

juce::String ParameterWidgetInfo::unitTextFor(int32_t unitCode)
{
    if (unitCode < 0 || size_t(unitCode) >= unitSuffixes.size())
        return {};
    return unitSuffixes[size_t(unitCode)];
}

ParameterWidgetInfo ParameterWidgetInfo::fromParameterInfo(const ParameterInfo& info)
{
    // The map already holds range, default and step in display units.
    ParameterWidgetInfo widgetInfo;
    widgetInfo.name = fromBytes(info.name);
    widgetInfo.minimum = info.minimum.value;
    widgetInfo.maximum = info.maximum.value;
    widgetInfo.defaultValue = info.defaultValue.value;
    widgetInfo.step = info.step;
    widgetInfo.choices.reserve(info.choices.size());
    for (const auto& choice : info.choices)
        widgetInfo.choices.push_back({fromBytes(choice.label), choice.value.value});
    widgetInfo.unitText = unitTextFor(info.unit);
    widgetInfo.decimals = info.decimals;
    widgetInfo.isChoice = info.style == 1;
    return widgetInfo;
}
} // namespace Velorix

/*
 * Builds one item for each whole number between the truncated ends of the range, or no items for a
 * null info.
 */
#include "ParameterIntMenu.h"

#include <cmath>
#include <limits>

namespace Velorix
{
namespace
{
// Truncated toward zero, within int.
juce::int64 wholePart(double v)
{
    const double limit = double(std::numeric_limits<int>::max());
    if (std::isnan(v))
        return 0;
    if (!(std::abs(v) <= limit))
        return v < 0.0 ? -juce::int64(limit) : juce::int64(limit);
    return juce::int64(std::trunc(v));
}
} // namespace

void ParameterIntMenu::setParameterInfo(const ParameterWidgetInfo* info)
{
    std::vector<Item> numbers;
    // Counting in 64 bits lets i step past the largest int and end the loop. A range of 1.5 to 4.2
    // lists 1 to 4.
    if (info != nullptr)
        for (juce::int64 i = wholePart(info->minimum), last = wholePart(info->maximum); i <= last; ++i)
            numbers.push_back({juce::String(i), double(i)});
    setItems(std::move(numbers));
}
} // namespace Velorix

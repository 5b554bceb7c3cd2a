#include "CCPageLayout.h"

namespace Velorix::CCPageLayout
{
namespace
{
constexpr int columnPitch = 301;
constexpr int rowPitch = 27;

// Row `row` of column `column` is row 0 of the first column moved by this.
juce::Point<int> offset(int column, int row)
{
    return {columnPitch * column, rowPitch * row};
}
} // namespace

int rowCount(int column)
{
    int count = 0;
    while (count < maximumRows && rows[column][count].caption != nullptr)
        ++count;
    return count;
}

juce::Rectangle<int> captionBounds(int column, int row)
{
    return juce::Rectangle<int>{104, 193, 168, 27} + offset(column, row);
}

juce::Rectangle<int> menuBounds(int column, int row)
{
    return juce::Rectangle<int>{277, 197, 50, 20} + offset(column, row);
}

juce::Rectangle<int> minusBounds(int column, int row)
{
    return juce::Rectangle<int>{327, 202, 10, 10} + offset(column, row);
}

juce::Rectangle<int> plusBounds(int column, int row)
{
    return juce::Rectangle<int>{342, 202, 10, 10} + offset(column, row);
}
} // namespace Velorix::CCPageLayout

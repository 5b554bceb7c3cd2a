/*
 * Works out where the library page's buttons and wells lie, in page coordinates.
 */
#include "LibraryPageLayout.h"

namespace Velorix::LibraryPageLayout
{
namespace
{
constexpr int buttonTop = 628;
constexpr int buttonWidth = 103;
constexpr int buttonHeight = 26;
constexpr int buttonStep = 109;
} // namespace

juce::Rectangle<int> buttonBounds(int button)
{
    // The last button, 5, starts at 218 + 545 = 763 and ends at 866, the table's right edge.
    return {table.getX() + buttonStep * button, buttonTop, buttonWidth, buttonHeight};
}

juce::Rectangle<int> wellAround(juce::Rectangle<int> part)
{
    return part.expanded(2);
}
} // namespace Velorix::LibraryPageLayout

/*
 * Computes the page's rectangles from row and column indices: x comes from a fixed column pitch, y
 * from the menuRows table or the grid's row pitch. Indices are not range-checked, so callers must
 * stay within the tables' counts.
 */
#include "FootswitchPageLayout.h"

namespace Velorix::FootswitchPageLayout
{
namespace
{
constexpr int captionX = 32;
constexpr int rowHeight = 21;
constexpr int firstColumnX = 113;
constexpr int columnPitch = 77;
constexpr int menuWidth = 54;
constexpr int firstBlockRowY = 259;
constexpr int blockRowPitch = 21;
constexpr int cellSize = 16;

int columnX(int column)
{
    return firstColumnX + columnPitch * column;
}

int blockRowY(int blockRow)
{
    return firstBlockRowY + blockRowPitch * blockRow;
}

// An arrow button 10 x 13, `dx` right of its menu's left edge, 4 lower.
juce::Rectangle<int> arrowBounds(int menuRow, int column, int dx)
{
    return {columnX(column) + dx, menuRows[menuRow].y + 4, 10, 13};
}
} // namespace

juce::Rectangle<int> legendBounds(FootswitchAssignment::CellState state)
{
    // Indexed by the enum's numeric value, so the order here must match the numbering of
    // CellState.
    constexpr int legendX[] = {423, 535, 647};
    return {legendX[int(state)], 100, 93, 16};
}

juce::Rectangle<int> columnHeadingBounds(int column)
{
    return {columnX(column), footswitchHeading.getY(), 74, rowHeight};
}

juce::Rectangle<int> menuCaptionBounds(int menuRow)
{
    return {captionX, menuRows[menuRow].y, 76, rowHeight};
}

juce::Rectangle<int> menuBounds(int menuRow, int column)
{
    return {columnX(column), menuRows[menuRow].y, menuWidth, rowHeight};
}

juce::Rectangle<int> previousArrowBounds(int menuRow, int column)
{
    // The menu is 54 wide, so this arrow covers its last 4 pixels. The next arrow spans 62 to 72,
    // still inside the column pitch of 77.
    return arrowBounds(menuRow, column, 50);
}

juce::Rectangle<int> nextArrowBounds(int menuRow, int column)
{
    return arrowBounds(menuRow, column, 62);
}

juce::Rectangle<int> blockCaptionBounds(int blockRow)
{
    return {captionX, blockRowY(blockRow), 107, rowHeight};
}

juce::Rectangle<int> cellBounds(int blockRow, int column)
{
    // 142 centres the cell under its heading: 113 + 74 / 2 and 142 + 16 / 2 are both 150. The 2
    // pixels down roughly centre it in the 21-pixel row.
    return {142 + columnPitch * column, blockRowY(blockRow) + 2, cellSize, cellSize};
}
} // namespace Velorix::FootswitchPageLayout

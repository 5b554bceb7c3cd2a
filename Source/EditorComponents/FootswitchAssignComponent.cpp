/*
 * Lays out a page of three menu rows and a grid of cells, with one column for each footswitch. The
 * menus are bound to one parameter each, while all cells of a grid row share a single parameter
 * whose value holds the row's assignments. A click on a cell only writes a new value to the model;
 * the cells are drawn by showRow, which is registered to follow the row's parameter.
 */
#include "FootswitchAssignComponent.h"

#include "EditPageStyle.h"
#include "ImageIds.h"
#include "ParameterIntMenu.h"

namespace Velorix
{
using namespace FootswitchAssignment;

namespace
{
// The menus and the grid share this pitch. A cell starts 29 pixels into its column (142 against
// 113), which centres its 16 pixels under the 74 pixel caption.
constexpr int columnPitch = 77;
constexpr int firstColumnX = 113;
constexpr int menuRowY[] = {177, 203, 229};
constexpr int blockRowPitch = 21;
constexpr int firstBlockRowY = 259;
constexpr int cellX = 142;
constexpr int cellOffsetY = 2;
constexpr int legendX[] = {423, 535, 647};
const char* const menuRowCaptions[] = {"MODE", "PRESET A", "PRESET B"};

int columnX(int column)
{
    return firstColumnX + columnPitch * column;
}

// The row order has to match menuRowCaptions: mode, preset A, preset B.
int32_t menuParameter(int row, const Column& column)
{
    return row == 0 ? column.modeId : row == 1 ? column.presetAId : column.presetBId;
}
} // namespace

FootswitchAssignComponent::FootswitchAssignComponent(ParameterModel& parameterModel) : SettingsPage(parameterModel)
{
    buildCaptions();
    for (int row = 0; row < 3; ++row)
        buildMenuRow(row, menuRowCaptions[row]);
    buildGrid();
}

void FootswitchAssignComponent::buildCaptions()
{
    // Relies on the cell states being numbered 0 to 2, in the order of the legend positions.
    for (int i = 0; i < 3; ++i)
        makeCaption(FootswitchCell::stateName(CellState(i)), {legendX[i], 100, 93, 16}, -1);
    makeCaption("FOOTSWITCH", {32, 149, 106, 21}, -1, true);
    for (int c = 0; c < columnCount; ++c)
        makeCaption(columns[c].caption, {columnX(c), 149, 74, 21}, 0, true);
}

void FootswitchAssignComponent::buildMenuRow(int row, const char* caption)
{
    const int y = menuRowY[row];
    makeCaption(caption, {32, y, 76, 21}, -1);
    for (int c = 0; c < columnCount; ++c)
    {
        const int x = columnX(c);
        // Row 0 gets a plain menu, the preset rows an integer one. The control kind passed to bind
        // below makes the same choice, and the two must agree.
        ParameterMenu& menu = row == 0 ? makeChild<ParameterMenu>({x, y, 54, 21})
                                       : makeChild<ParameterIntMenu>({x, y, 54, 21});
        // Mode names are long: the small font keeps them inside the well.
        menu.setFont(getFont(row == 0 ? EditPageStyle::tinyFont : EditPageStyle::smallFont));
        menu.setTextColour(EditPageStyle::value);
        // The menu is 54 wide but the left arrow starts at 50, so the text keeps clear of those 4
        // pixels.
        menu.setRightClearance(4);
        // The lambda refers to the menu object itself, not to the loop's local name, so it works
        // for as long as the page keeps that child.
        makeImageButton({x + 50, y + 4, 10, 13}, ImageId::readoutArrowLeftOff, ImageId::readoutArrowLeftOn,
                        [&menu] { menu.pickPrevious(); });
        makeImageButton({x + 62, y + 4, 10, 13}, ImageId::readoutArrowRightOff, ImageId::readoutArrowRightOn,
                        [&menu] { menu.pickNext(); });
        bind(menu, menuParameter(row, columns[c]), row == 0 ? SettingsControl::Menu : SettingsControl::IntMenu,
             juce::String(caption) + " " + columns[c].caption);
    }
}

void FootswitchAssignComponent::buildGrid()
{
    for (int r = 0; r < blockRowCount; ++r)
    {
        const int y = firstBlockRowY + blockRowPitch * r;
        const int32_t id = blockRows[r].parameterId;
        makeCaption(blockRows[r].caption, {32, y, 107, 21}, -1);
        cells.emplace_back();
        for (int c = 0; c < columnCount; ++c)
        {
            auto& cell = makeChild<FootswitchCell>({cellX + columnPitch * c, y + cellOffsetY, 16, 16});
            cell.setTitle(juce::String(blockRows[r].caption) + " " + columns[c].caption);
            // Row and column are captured by value, as the loop variables are gone when a click
            // comes.
            cell.onClick = [this, r, c] { cellClicked(r, c); };
            cells.back().push_back(&cell);
            addControl({SettingsControl::AssignCell, id, blockRows[r].caption, &cell, double(columns[c].switchCode)});
        }
        // Comes after the row's cells are stored: showRow indexes every column of the row and
        // would read past the end of an unfilled one.
        follow(id, [this, r](double value) { showRow(r, value); });
    }
}

// One value serves the whole row: cellState picks out each column's state by its switch code, so a
// change to one switch redraws all cells.
void FootswitchAssignComponent::showRow(int row, double value)
{
    for (int c = 0; c < columnCount; ++c)
        cells[size_t(row)][size_t(c)]->setState(cellState(int(value), columns[c].switchCode));
}

void FootswitchAssignComponent::cellClicked(int row, int column)
{
    // From the value last asked for, so that quick clicks all count.
    const int32_t id = blockRows[row].parameterId;
    // The new value is built from the row's whole current value, so that the click on one switch
    // can carry the other switches' assignments along.
    model.setValue(id, double(valueAfterClick(int(model.getValue(id)), columns[column].switchCode)));
}
} // namespace Velorix

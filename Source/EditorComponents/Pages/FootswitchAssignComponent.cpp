/*
 * Builds the whole page once, in the constructor, and from then on only passes values. A parameter
 * change arrives through a follow callback in showRow, which sets the state of the row's cells. A
 * click travels the other way, through cellClicked into the model, and leaves the cell's own state
 * alone. The twelve cells of a row share one parameter, so a block can belong to one switch at
 * most.
 */
#include "FootswitchAssignComponent.h"

#include "EditPageStyle.h"
#include "FootswitchPageLayout.h"
#include "ImageIds.h"
#include "ParameterIntMenu.h"

namespace Velorix
{
using namespace FootswitchAssignment;
using namespace FootswitchPageLayout;

namespace
{
constexpr int modeRow = 0;

int32_t menuParameter(int row, const Column& column)
{
    // The row numbers follow the order of menuRows: mode, preset A, preset B. Any row after 1 ends
    // up at preset B, so a fourth menu row would need its own case here.
    return row == modeRow ? column.modeId : row == 1 ? column.presetAId : column.presetBId;
}
} // namespace

FootswitchAssignComponent::FootswitchAssignComponent(ParameterModel& parameterModel) : SettingsPage(parameterModel)
{
    buildCaptions();
    for (int row = 0; row < menuRowCount; ++row)
        buildMenuRow(row);
    buildGrid();
}

void FootswitchAssignComponent::buildCaptions()
{
    for (const auto state : {NotAssigned, Assigned, Inverted})
        makeCaption(FootswitchCell::stateName(state), legendBounds(state), -1);
    makeCaption("FOOTSWITCH", footswitchHeading, -1, true);
    for (int c = 0; c < columnCount; ++c)
        makeCaption(columns[c].caption, columnHeadingBounds(c), 0, true);
}

void FootswitchAssignComponent::buildMenuRow(int row)
{
    const juce::String caption = menuRows[row].caption;
    makeCaption(caption, menuCaptionBounds(row), -1);
    for (int c = 0; c < columnCount; ++c)
    {
        // Both branches give a ParameterMenu reference, so ParameterIntMenu has to derive from it
        // and the set-up below serves either kind.
        ParameterMenu& menu = row == modeRow ? makeChild<ParameterMenu>(menuBounds(row, c))
                                             : makeChild<ParameterIntMenu>(menuBounds(row, c));
        // Mode names are long: the small font keeps them inside the well.
        menu.setFont(getFont(row == modeRow ? EditPageStyle::tinyFont : EditPageStyle::smallFont));
        menu.setTextColour(EditPageStyle::value);
        menu.setRightClearance(4);
        // The lambda refers to the child itself, not to the loop's local name, so it stays usable
        // after the loop for as long as the menu lives.
        makeImageButton(previousArrowBounds(row, c), ImageId::readoutArrowLeftOff, ImageId::readoutArrowLeftOn,
                        [&menu] { menu.pickPrevious(); });
        makeImageButton(nextArrowBounds(row, c), ImageId::readoutArrowRightOff, ImageId::readoutArrowRightOn,
                        [&menu] { menu.pickNext(); });
        bind(menu, menuParameter(row, columns[c]), row == modeRow ? SettingsControl::Menu : SettingsControl::IntMenu,
             caption + " " + columns[c].caption);
    }
}

void FootswitchAssignComponent::buildGrid()
{
    for (int r = 0; r < blockRowCount; ++r)
    {
        const int32_t id = blockRows[r].parameterId;
        makeCaption(blockRows[r].caption, blockCaptionBounds(r), -1);
        cells.emplace_back();
        for (int c = 0; c < columnCount; ++c)
        {
            auto& cell = makeChild<FootswitchCell>(cellBounds(r, c));
            cell.setTitle(juce::String(blockRows[r].caption) + " " + columns[c].caption);
            cell.onClick = [this, r, c] { cellClicked(r, c); };
            cells.back().push_back(&cell);
            // The switch code, not the column index, goes into the control: DOWN is at index 11
            // but has code 5.
            addControl({SettingsControl::AssignCell, id, blockRows[r].caption, &cell, double(columns[c].switchCode)});
        }
        // This follows the inner loop because showRow indexes every column of the row; a value
        // delivered sooner would read past the end of the row's vector.
        follow(id, [this, r](double value) { showRow(r, value); });
    }
}

void FootswitchAssignComponent::showRow(int row, double value)
{
    for (int c = 0; c < columnCount; ++c)
        cells[size_t(row)][size_t(c)]->setState(cellState(int(value), columns[c].switchCode));
}

void FootswitchAssignComponent::cellClicked(int row, int column)
{
    // From the value last asked for, so that quick clicks all count.
    const int32_t id = blockRows[row].parameterId;
    // For example, column 3 has code 2: clicks on its cell take the value from -1 to 4, then 5,
    // then back to -1. With the value at 4, a click under DOWN gives 10, which frees column 3.
    model.setValue(id, double(valueAfterClick(int(model.getValue(id)), columns[column].switchCode)));
}
} // namespace Velorix

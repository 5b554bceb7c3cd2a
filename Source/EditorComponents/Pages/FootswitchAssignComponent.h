#pragma once

#include "FootswitchAssignment.h"
#include "FootswitchCell.h"
#include "ParameterMenu.h"
#include "SettingsPage.h"

#include <vector>

namespace Velorix
{
// The unit's twelve footswitches: each switch's mode and two preset choices
// (menus), and the grid of which effect block each switch turns on and off,
// normally or inverted: each grid row follows its block's footswitch
// parameter. Message thread only.
class FootswitchAssignComponent : public SettingsPage
{
public:
    explicit FootswitchAssignComponent(ParameterModel& model);

    FootswitchCell& getCell(int row, int column) { return *cells[size_t(row)][size_t(column)]; }

private:
    void buildCaptions();
    void buildMenuRow(int row);
    void buildGrid();
    void showRow(int row, double value);
    void cellClicked(int row, int column);

    std::vector<std::vector<FootswitchCell*>> cells; // [row][column]
};
} // namespace Velorix

#pragma once

#include "FootswitchAssignment.h"
#include "FootswitchCell.h"
#include "ParameterMenu.h"
#include "SettingsPage.h"

#include <juce_events/juce_events.h>

#include <set>
#include <vector>

namespace Velorix
{
// The unit's twelve footswitches: each switch's mode and two preset choices
// (menus bound through the edit page's registry), and the grid of which
// effect block each switch turns on and off, normally or inverted. The grid
// works on the blocks' footswitch parameters; its refresh is asynchronous
// and the edit page's update pass requests it. Message thread only.
class FootswitchAssignComponent : public SettingsPage, private juce::AsyncUpdater
{
public:
    // Builds the page and requests a first grid refresh.
    FootswitchAssignComponent(EditComponent& editPage, VelorixEditorService& service);
    ~FootswitchAssignComponent() override;

    // Whether the grid shows the parameter (one of the 19 footswitch parameters).
    bool showsParameter(int32_t id) const { return gridParameters.count(id) > 0; }
    // Requests a grid refresh on the message thread.
    void refreshGrid() { triggerAsyncUpdate(); }
    // Runs a requested refresh now (for tests).
    void flushGrid() { handleUpdateNowIfNeeded(); }

    FootswitchCell& getCell(int row, int column) { return *cells[size_t(row)][size_t(column)]; }

private:
    void buildCaptions();
    void buildMenuRow(int row, const char* caption);
    void buildGrid();
    // The row's footswitch parameter, -1 when it cannot be read.
    int readAssignment(int row) const;
    void cellClicked(int row, int column);

    void handleAsyncUpdate() override;

    std::set<int32_t> gridParameters;
    std::vector<std::vector<FootswitchCell*>> cells; // [row][column]
};
} // namespace Velorix

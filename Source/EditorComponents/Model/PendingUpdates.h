#pragma once

#include "VelorixData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Velorix
{
// What the parameter model's next update pass hands its listeners (the
// pages and the status) besides the parameters, which reach the controls
// through their attachments: collected from the service's notices on any
// thread, guarded by the model's lock.
struct PendingUpdates
{
    std::vector<int32_t> presetRows;
    std::vector<int32_t> cabinetRows;
    std::vector<std::function<void()>> messages;
    // Unsaved edits the unit dropped when the player changed preset on it.
    struct DiscardedEdits
    {
        int32_t slot = -1;
        VelorixData::Preset edits;
    };
    std::vector<DiscardedEdits> discardedEdits;
    // Errors of operations that failed while the unit stayed attached.
    std::vector<std::string> failures;

    bool statusChanged = false;
    bool currentIndexChanged = false;
    bool selectedBlockChanged = false;
    bool presetStateChanged = false;
    // Library mode started or ended.
    bool libraryModeChanged = false;

    double progress = -1.0;
    int32_t pendingPresetChange = -1;
    bool wasRefreshing = false;

    // Every row and every flag: the whole page is redrawn (the model
    // publishes every parameter along with it).
    void markAll(int presetRowCount, int cabinetRowCount);
    // Moves the lists, flags and pending preset change into the result and
    // resets them here; progress is copied and kept.
    PendingUpdates takeOver();
};
} // namespace Velorix

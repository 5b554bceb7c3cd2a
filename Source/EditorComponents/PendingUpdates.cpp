/*
 * Marks every row and flag as changed at once, or hands the collected marks to the caller and
 * starts again with none.
 */
#include "PendingUpdates.h"

#include <utility>

namespace Velorix
{
void PendingUpdates::markAll(int presetCount, int cabinetCount)
{
    for (int32_t index = 0; index < presetCount; ++index)
        presetRows.push_back(index);
    for (int32_t index = 0; index < cabinetCount; ++index)
        cabinetRows.push_back(index);
    statusChanged = withInfo = allParameters = currentIndexChanged = true;
    selectedBlockChanged = chainChanged = presetStateChanged = true;
}

PendingUpdates PendingUpdates::takeOver()
{
    PendingUpdates taken = std::move(*this);
    PendingUpdates& rest = *this;
    rest = PendingUpdates();
    // Progress outlives the handover, since the reset above would otherwise lose it.
    rest.progress = taken.progress;
    return taken;
}
} // namespace Velorix

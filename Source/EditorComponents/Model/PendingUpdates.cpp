#include "PendingUpdates.h"

#include <utility>

namespace Velorix
{
void PendingUpdates::markAll(int presetRowCount, int cabinetRowCount)
{
    for (int32_t index = 0; index < presetRowCount; ++index)
        presetRows.push_back(index);
    for (int32_t index = 0; index < cabinetRowCount; ++index)
        cabinetRows.push_back(index);
    statusChanged = currentIndexChanged = true;
    selectedBlockChanged = presetStateChanged = libraryModeChanged = true;
}

PendingUpdates PendingUpdates::takeOver()
{
    PendingUpdates taken = std::move(*this);
    PendingUpdates& rest = *this;
    rest = PendingUpdates();
    rest.progress = taken.progress;
    return taken;
}
} // namespace Velorix

/*
 * Reads each requested slot from the service and, if that succeeds, fills the list's row of the
 * same number.
 */
#include "PresetRows.h"

#include "SlotLook.h"

namespace Velorix
{
void showPresetRows(PresetList& list, const VelorixEditorService& service, const std::vector<int32_t>& rows)
{
    for (const int32_t slot : rows)
    {
        // A fresh entry for each slot keeps one read from leaking into the next.
        VelorixEditorService::SlotEntry entry;
        if (service.getPresetEntry(slot, entry).ok)
            list.setRow(slot, juce::String(service.formatPresetNumber(slot)), juce::String(entry.name),
                        slotLookOf(entry.state));
    }
}
} // namespace Velorix

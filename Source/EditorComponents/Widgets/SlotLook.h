#pragma once

#include "VelorixEditorService.h"

namespace Velorix
{
// How a preset slot is shown in the preset list and the preset manager: by
// its name, as being read, or as empty.
enum class SlotLook
{
    Empty = 0,
    Loading = 1,
    Named = 2
};

// The look of a slot in the service's state.
inline SlotLook slotLookOf(VelorixEditorService::EntryState state)
{
    switch (state)
    {
    case VelorixEditorService::EntryState::Loading:
        return SlotLook::Loading;
    case VelorixEditorService::EntryState::Valid:
        return SlotLook::Named;
    default:
        return SlotLook::Empty;
    }
}
} // namespace Velorix

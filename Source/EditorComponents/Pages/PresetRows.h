#pragma once

#include "PresetList.h"
#include "VelorixEditorService.h"

#include <cstdint>
#include <vector>

namespace Velorix
{
// Shows the unit's slots `rows` in a preset list as the service's mirror
// holds them: number, name and state. Rows the list does not have, and
// slots the mirror cannot give, are left alone.
void showPresetRows(PresetList& list, const VelorixEditorService& service, const std::vector<int32_t>& rows);
} // namespace Velorix

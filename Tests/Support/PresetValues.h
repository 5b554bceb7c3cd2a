#pragma once

#include "ParameterCatalogue.h"
#include "VelorixData.h"

#include <cstdint>

namespace Velorix::Testing
{
// The unit's parameter number of a catalogue id.
inline uint32_t slotOf(int32_t id)
{
    return uint32_t(ParameterCatalogue::storage(id)->slot);
}

// The unit's float a preset holds for a catalogue id, -1 when it holds none.
inline float valueIn(const VelorixData::Preset& preset, int32_t id)
{
    const auto found = preset.params.find(slotOf(id));
    return found == preset.params.end() ? -1.0f : found->second;
}
} // namespace Velorix::Testing

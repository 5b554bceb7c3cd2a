#pragma once

#include "ParameterSet.h"

#include <cstdint>

namespace Velorix
{
// Preset layout versions, packed as major * 2^16 + minor * 2^8 + patch.
constexpr uint32_t presetVersionSplitModulation = 0x20502; // 2.5.2
constexpr uint32_t presetVersionCurrent = 0x60000;         // 6.0.0
constexpr uint32_t presetVersionSlot = 238;

// Brings a preset read from a file to the current layout: presets older than
// 2.5.2 had one modulation block, whose settings are spread over the chorus,
// flanger, phaser and tremolo blocks; every preset then carries the current
// version. Never fails.
void upgradePresetParameters(ParameterSet& params);
} // namespace Velorix

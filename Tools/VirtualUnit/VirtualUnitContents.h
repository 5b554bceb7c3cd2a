#pragma once

#include "VelorixData.h"

#include <vector>

namespace Velorix
{
// Index of the working copy of the current preset among the preset slots.
constexpr int workingCopyIndex = presetCount;

// Everything the unit keeps: the stored presets plus the working copy at
// index 128, user cabinets, globals, amp-model slots, the cabinet in use and
// the current program.
struct VirtualUnitContents
{
    std::vector<VelorixData::Preset> presets = std::vector<VelorixData::Preset>(presetCount + 1);
    std::vector<VelorixData::Cabinet> userCabinets = std::vector<VelorixData::Cabinet>(userCabinetCount);
    ParameterSet globals;
    std::vector<AmpModel> amps = std::vector<AmpModel>(ampModelSlotCount);
    VelorixData::Cabinet currentCabinet;
    int currentProgram = 0;
};
} // namespace Velorix

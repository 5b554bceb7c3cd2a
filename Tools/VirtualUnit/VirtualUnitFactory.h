#pragma once

#include "VirtualUnitContents.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Velorix
{
// The unit's contents as it leaves the factory: named presets with
// plausible settings and their own cabinets, user cabinets holding
// decaying band-limited noise impulses, a few amp models and sensible
// globals. Deterministic: every call gives the same contents, so virtual
// units agree with each other and with archives generated from them.
class VirtualUnitFactory
{
public:
    static VirtualUnitContents contents();

    static std::vector<VelorixData::Cabinet> userCabinets();
    // Presets 0 to 127; each carries a copy of one of `cabinets`.
    static std::vector<VelorixData::Preset> presets(const std::vector<VelorixData::Cabinet>& cabinets);
    static ParameterSet globals();
    // All 256 slots; only the first few hold a model, the rest are empty
    // (amp id -1).
    static std::vector<AmpModel> ampModels(const std::vector<VelorixData::Cabinet>& cabinets);

    // Noise low-passed at `cutoffHz` (48 kHz), high-passed near 70 Hz, under
    // an exponential envelope with time constant `decayMs`, peak 0.9.
    static void makeImpulse(uint32_t seed, float cutoffHz, float decayMs, float* out, size_t count);
};
} // namespace Velorix

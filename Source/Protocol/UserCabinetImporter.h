#pragma once

#include "Result.h"
#include "VelorixData.h"

#include <array>
#include <string>

namespace Velorix
{
// Loads a WAV or AIFF impulse (whatever its extension) into a cabinet's
// samples: 48 kHz, 1,024 samples per channel, the first channel in the first
// half, the second (or the mono channel again) in the second half, zeros
// after the impulse ends. On failure, "Error loading impulse file", with a
// unit impulse on both channels in `samples`.
Result importCabinetImpulse(const std::string& path, std::array<float, cabinetSampleCount>& samples);
} // namespace Velorix

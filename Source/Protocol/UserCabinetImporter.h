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
// after the impulse ends. Samples keep their magnitude, but an impulse with
// a sample that is not a finite number (NaN, an infinity) is refused with
// "Impulse file holds a sample that is not a finite number". On any other
// failure, "Error loading impulse file". A failure leaves a unit impulse on
// both channels in `samples`.
Result importCabinetImpulse(const std::string& path, std::array<float, cabinetSampleCount>& samples);
} // namespace Velorix

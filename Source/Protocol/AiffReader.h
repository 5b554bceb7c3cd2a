#pragma once

#include "ImpulseAudio.h"

#include <string>

namespace Velorix
{
// Reads an AIFF impulse file (not AIFF-C); returns waveOk or the WaveError
// that stopped it.
int readAiffFile(const std::string& path, ImpulseAudio& audio);

// The rate held in an 80-bit IEEE extended number, rounded to the nearest
// integer; false when its exponent is outside the range a rate can have.
bool decodeAiffSampleRate(const uint8_t (&bytes)[10], double& rate);
} // namespace Velorix

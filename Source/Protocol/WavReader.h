#pragma once

#include "ImpulseAudio.h"

#include <string>

namespace Velorix
{
// Reads a RIFF WAVE impulse file; returns waveOk or the WaveError that stopped
// it. Chunks may come in any order; a later "data" chunk replaces an earlier one.
int readWavFile(const std::string& path, ImpulseAudio& audio);
} // namespace Velorix

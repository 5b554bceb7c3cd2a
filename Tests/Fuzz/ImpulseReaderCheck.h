#pragma once

// What a WAV or AIFF reader's result must satisfy.

#include "FuzzSupport.h"
#include "ImpulseAudio.h"

namespace Velorix::Fuzz
{
inline void checkImpulseRead(int code, const ImpulseAudio& audio, size_t inputSize)
{
    FUZZ_CHECK(code >= waveOk && code <= waveUnsupportedWidth);
    if (code != waveOk)
        return;
    FUZZ_CHECK(isSupportedImpulseRate(audio.sampleRate));
    // Only what can reach the unit's 1,024 samples is decoded, and only what
    // the file holds: at least one byte per frame.
    FUZZ_CHECK(audio.frames <= usefulImpulseFrames(audio.sampleRate));
    FUZZ_CHECK(audio.frames <= inputSize);
    for (const auto& channel : audio.channels)
        FUZZ_CHECK(channel.size() == audio.frames);
}
} // namespace Velorix::Fuzz

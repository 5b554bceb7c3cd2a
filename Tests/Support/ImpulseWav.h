#pragma once

#include <juce_core/juce_core.h>

namespace Velorix
{
// A 48 kHz mono 16-bit WAV of three samples: 0.5, -0.25 and almost 0.
inline juce::MemoryBlock threeSampleImpulseWav()
{
    juce::MemoryOutputStream wav;
    wav.write("RIFF", 4);
    wav.writeInt(4 + 24 + 8 + 6);
    wav.write("WAVEfmt ", 8);
    wav.writeInt(16);
    wav.writeShort(1);
    wav.writeShort(1);
    wav.writeInt(48000);
    wav.writeInt(96000);
    wav.writeShort(2);
    wav.writeShort(16);
    wav.write("data", 4);
    wav.writeInt(6);
    wav.writeShort(16384);
    wav.writeShort(-8192);
    wav.writeShort(1);
    return wav.getMemoryBlock();
}
} // namespace Velorix

/*
 * Turns the stored sample bytes of an impulse file into two channels of doubles and tells which
 * rates and widths are accepted. The layout picks the conversion for each sample; neither it nor
 * the data's length is checked while decoding, so callers must do that first.
 */
#include "ImpulseAudio.h"

#include <cstring>

namespace Velorix
{
namespace
{
constexpr int supportedRates[] = {44100, 48000, 88200, 96000, 176400, 192000};
constexpr int supportedWidths[] = {8, 16, 20, 24, 32};

// An integer of `bytes` bytes (1 to 4), sign-extended.
int32_t readSigned(const uint8_t* p, size_t bytes, bool bigEndian)
{
    uint32_t value = 0;
    for (size_t k = 0; k < bytes; ++k)
        value |= uint32_t(p[bigEndian ? bytes - 1 - k : k]) << (8 * k);
    // Moves the sample's sign bit up to bit 31, so the shift back down copies it: FF FF FE becomes
    // FFFFFE00, then -2. `bytes` must not be 0, which would shift by 32.
    const unsigned shift = unsigned(32 - 8 * bytes);
    return int32_t(value << shift) >> shift;
}

double decodeSample(const uint8_t* p, const SampleLayout& layout)
{
    if (layout.isFloat)
    {
        uint32_t bits = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return double(value);
    }
    switch (layout.bits)
    {
    case 8:
        return layout.unsignedBytes ? (double(p[0]) - 128.0) / 128.0 : double(int8_t(p[0])) / 128.0;
    case 16:
        return double(readSigned(p, 2, layout.bigEndian)) / 32768.0;
    // A 20-bit sample is taken to fill the top of its three bytes, so it shares the 24-bit scale.
    case 20:
    case 24:
        return double(readSigned(p, 3, layout.bigEndian)) / 8388608.0;
    default:
        return double(readSigned(p, 4, layout.bigEndian)) / 2147483648.0;
    }
}
} // namespace

size_t bytesPerSample(int bits)
{
    return size_t(bits + 7) / 8;
}

void decodeSamples(const std::vector<uint8_t>& data, size_t frames, const SampleLayout& layout, ImpulseAudio& audio)
{
    const size_t sampleBytes = bytesPerSample(layout.bits);
    for (auto& channel : audio.channels)
        channel.assign(frames, 0.0);
    for (size_t frame = 0; frame < frames; ++frame)
    {
        const uint8_t* p = data.data() + frame * layout.frameStride;
        // Channels after the second are skipped; the frame stride still steps over them.
        for (int c = 0; c < layout.channels && c < 2; ++c)
            audio.channels[c][frame] = decodeSample(p + size_t(c) * sampleBytes, layout);
    }
    if (layout.channels == 1)
        audio.channels[1] = audio.channels[0];
    audio.frames = frames;
}

// At 96000 Hz this is 2048 + 1024 = 3072 frames; a rate of zero or less leaves just the margin.
size_t usefulImpulseFrames(int sampleRate)
{
    // The unit's length at the file's rate plus a margin far wider than the
    // converter's filter at any supported rate.
    return size_t(1024) * size_t(sampleRate > 0 ? sampleRate : 0) / 48000 + 1024;
}

bool isSupportedImpulseRate(int sampleRate)
{
    for (int rate : supportedRates)
        if (rate == sampleRate)
            return true;
    return false;
}

bool isSupportedImpulseWidth(int bits)
{
    for (int width : supportedWidths)
        if (width == bits)
            return true;
    return false;
}
} // namespace Velorix

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Velorix
{
// Why an impulse file could not be read. The codes stay inside the importer;
// callers only see success or failure.
enum WaveError : int
{
    waveOk = 0,
    waveCannotOpen = 1,
    waveMalformed = 3,
    waveUnsupportedFormat = 4,
    waveUnsupportedChannels = 5,
    waveUnsupportedRate = 6,
    waveUnsupportedWidth = 7
};

// Samples of an impulse file as doubles, nominally -1 to 1. A mono file has
// its one channel in both entries of `channels`.
struct ImpulseAudio
{
    std::vector<double> channels[2];
    size_t frames = 0;
    int sampleRate = 0;
};

// How the samples of a file's data are stored.
struct SampleLayout
{
    int channels = 1;
    int bits = 16;          // 8, 16, 20, 24 or 32
    size_t frameStride = 2; // bytes from one frame to the next
    bool bigEndian = false;
    bool isFloat = false;       // 32-bit IEEE single precision
    bool unsignedBytes = false; // 8-bit samples stored with an offset of 128
};

// Bytes one stored sample takes: 20-bit samples take three.
size_t bytesPerSample(int bits);

// Decodes `frames` frames of `data` (which must hold them) into `audio`,
// copying a mono channel to the second channel too.
void decodeSamples(const std::vector<uint8_t>& data, size_t frames, const SampleLayout& layout, ImpulseAudio& audio);

// Frames of a file at `sampleRate` that can reach the 1,024 samples the
// unit keeps; frames beyond are not decoded (the converter would never get
// to them).
size_t usefulImpulseFrames(int sampleRate);

bool isSupportedImpulseRate(int sampleRate);
bool isSupportedImpulseWidth(int bits);
} // namespace Velorix

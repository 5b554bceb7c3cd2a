/*
 * Reads a RIFF/WAVE file into an ImpulseAudio. One walk over the chunks collects the format fields
 * and the sample bytes; they are checked together only afterwards, so the format and data chunks
 * may come in either order. A step that fails returns its own error code, which ends the read
 * before anything is decoded, leaving the caller's audio untouched.
 */
#include "WavReader.h"

#include "BinaryFileReader.h"

#include <algorithm>
#include <cstring>

namespace Velorix
{
namespace
{
constexpr uint16_t tagPcm = 1;
constexpr uint16_t tagFloat = 3;
constexpr uint16_t tagExtensible = 0xFFFE;

// Sample data beyond this is skipped, not kept; far more than the frames
// an import can use.
constexpr size_t maxKeptDataBytes = 64u * 1024u * 1024u;

struct WavFormat
{
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    uint16_t subFormat = 0; // first field of an extensible format's GUID
};

struct WavChunks
{
    WavFormat format;
    bool hasFormat = false;
    std::vector<uint8_t> data;
    // The size the chunk declares; `data` can hold less when the chunk exceeds maxKeptDataBytes.
    uint64_t dataSize = 0;
    bool hasData = false;
};

// The fixed 16 bytes, then, for an extensible format, the sub-format that
// says whether its samples are integers or floats.
int readFormatChunk(BinaryFileReader& in, uint32_t chunkSize, WavFormat& f)
{
    if (!in.readU16(f.tag, false) || !in.readU16(f.channels, false) || !in.readU32(f.rate, false) ||
        !in.readU32(f.byteRate, false) || !in.readU16(f.blockAlign, false) || !in.readU16(f.bits, false))
        return waveMalformed;
    const uint64_t size = paddedChunkSize(chunkSize);
    if (size < 16)
        return waveMalformed;
    uint64_t read = 16;
    if (f.tag == tagExtensible && size >= 40)
    {
        uint8_t extension[24];
        if (!in.read(extension, sizeof(extension)))
            return waveMalformed;
        // The GUID follows 2 bytes of extension size, 2 of valid bits and 4 of channel mask, so it
        // starts at offset 8.
        f.subFormat = uint16_t(extension[8] | (extension[9] << 8));
        read += sizeof(extension);
    }
    // Cannot wrap: the size is at least 16, and `read` reaches 40 only when the size does.
    in.skip(size - read);
    return waveOk;
}

int readDataChunk(BinaryFileReader& in, uint32_t size, WavChunks& chunks)
{
    if (size < 1 || !in.readBlock(size, maxKeptDataBytes, chunks.data))
        return waveMalformed;
    // Chunks are aligned to even offsets, so an odd size is followed by one pad byte.
    if (size % 2 != 0)
        in.skip(1);
    chunks.dataSize = size;
    chunks.hasData = true;
    return waveOk;
}

int readChunks(BinaryFileReader& in, int64_t remaining, WavChunks& chunks)
{
    return walkChunks(in, remaining, false, waveMalformed,
                      [&](const char(&id)[4], uint32_t size, int64_t& used)
                      {
                          if (isChunkId(id, "fmt "))
                          {
                              chunks.hasFormat = true;
                              used = int64_t(paddedChunkSize(size)) + 8;
                              return readFormatChunk(in, size, chunks.format);
                          }
                          if (isChunkId(id, "data"))
                          {
                              // Header and padding count too: a size of 5 uses 5 + 1 + 8 = 14
                              // bytes.
                              used = int64_t(size) + (size % 2 != 0 ? 9 : 8);
                              return readDataChunk(in, size, chunks);
                          }
                          in.skip(paddedChunkSize(size));
                          used = int64_t(paddedChunkSize(size)) + 8;
                          return int(waveOk);
                      });
}

bool isFloatFormat(const WavFormat& f)
{
    return f.tag == tagFloat || (f.tag == tagExtensible && f.subFormat == tagFloat);
}

// The order of the tests decides which error a file with several problems reports. The byte rate
// must equal rate times frame size: 44100 frames of 4 bytes need 176400.
int checkFormat(const WavChunks& chunks)
{
    const WavFormat& f = chunks.format;
    if (!chunks.hasFormat || !chunks.hasData)
        return waveMalformed;
    if (f.tag != tagPcm && f.tag != tagFloat && f.tag != tagExtensible)
        return waveUnsupportedFormat;
    // A sub-format of 0 is what remains when the extensible chunk was too short to hold one; it is
    // decoded as integers.
    if (f.tag == tagExtensible && f.subFormat != 0 && f.subFormat != tagPcm && f.subFormat != tagFloat)
        return waveUnsupportedFormat;
    if (f.channels != 1 && f.channels != 2)
        return waveUnsupportedChannels;
    if (!isSupportedImpulseRate(int(f.rate)))
        return waveUnsupportedRate;
    // Floats are accepted at 32 bits only, whatever other widths integers may have.
    if (!isSupportedImpulseWidth(f.bits) || (isFloatFormat(f) && f.bits != 32))
        return waveUnsupportedWidth;
    // A frame must hold every sample of every channel, or decoding would run
    // past the data.
    if (uint64_t(f.byteRate) != uint64_t(f.rate) * f.blockAlign || f.blockAlign == 0 ||
        f.blockAlign % f.channels != 0 || chunks.dataSize % f.blockAlign != 0 ||
        f.blockAlign < f.channels * bytesPerSample(f.bits))
        return waveMalformed;
    return waveOk;
}
} // namespace

int readWavFile(const std::string& path, ImpulseAudio& audio)
{
    BinaryFileReader in;
    if (!in.open(path))
        return waveCannotOpen;
    char id[4];
    uint32_t riffSize = 0;
    if (!in.readTag(id) || !isChunkId(id, "RIFF") || !in.readU32(riffSize, false) || !in.readTag(id) ||
        !isChunkId(id, "WAVE"))
        return waveMalformed;

    WavChunks chunks;
    // The RIFF size includes the WAVE tag just read, hence the 4. Signed arithmetic lets a size
    // below 4 go negative instead of wrapping.
    int error = readChunks(in, int64_t(riffSize) - 4, chunks);
    if (error == waveOk)
        error = checkFormat(chunks);
    if (error != waveOk)
        return error;

    const WavFormat& f = chunks.format;
    SampleLayout layout;
    layout.channels = f.channels;
    layout.bits = f.bits;
    // The stride comes from the file, as a frame may be wider than its samples.
    layout.frameStride = f.blockAlign;
    layout.isFloat = isFloatFormat(f);
    // WAV stores 8-bit samples unsigned, with silence at 128.
    layout.unsignedBytes = true;
    // The smallest limit wins: 80 MiB of 4-byte frames declares 20971520 frames, but the 64 MiB
    // kept hold 16777216, and the useful count for the rate may be lower still.
    const size_t frames = std::min(
        {size_t(chunks.dataSize / f.blockAlign), chunks.data.size() / f.blockAlign, usefulImpulseFrames(int(f.rate))});
    decodeSamples(chunks.data, frames, layout, audio);
    audio.sampleRate = int(f.rate);
    return waveOk;
}
} // namespace Velorix

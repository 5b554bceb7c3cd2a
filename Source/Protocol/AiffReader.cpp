/*
 * Loads an impulse from an AIFF file. readAiffFile checks the file header, lets readChunks collect
 * the format and sound data in an AiffChunks, and has checkFormat judge them together before
 * decodeSamples fills the caller's audio. Because that judgement waits for the end of the walk,
 * the two chunks may come in either order.
 */
#include "AiffReader.h"

#include "BinaryFileReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace Velorix
{
namespace
{
// Sound data past this limit is skipped rather than stored, while dataSize still records the full
// length.
constexpr size_t maxKeptDataBytes = 64u * 1024u * 1024u;

struct AiffChunks
{
    uint16_t channels = 0;
    uint32_t frames = 0;
    uint16_t bits = 0;
    int rate = 0;
    bool hasFormat = false;
    std::vector<uint8_t> data;
    uint64_t dataSize = 0;
    bool hasData = false;
};

int readCommonChunk(BinaryFileReader& in, uint32_t chunkSize, AiffChunks& chunks)
{
    uint8_t rateBytes[10];
    if (!in.readU16(chunks.channels, true) || !in.readU32(chunks.frames, true) || !in.readU16(chunks.bits, true) ||
        !in.read(rateBytes, sizeof(rateBytes)))
        return waveMalformed;
    double rate = 0.0;
    // The fields read above take 2 + 4 + 2 + 10 = 18 bytes; the rest of a longer chunk is skipped
    // so that the next header is read from the right place.
    const uint64_t size = paddedChunkSize(chunkSize);
    if (size < 18 || !decodeAiffSampleRate(rateBytes, rate))
        return waveMalformed;
    // Rates beyond the int range are simply not among the supported ones.
    chunks.rate = rate >= double(INT_MIN) && rate <= double(INT_MAX) ? int(rate) : 0;
    in.skip(size - 18);
    chunks.hasFormat = true;
    return waveOk;
}

int readSoundChunk(BinaryFileReader& in, uint32_t chunkSize, AiffChunks& chunks)
{
    uint32_t offset = 0;
    uint32_t blockSize = 0;
    // With both fields zero, the samples start right after these eight bytes, which is what the
    // block read below relies on.
    if (!in.readU32(offset, true) || !in.readU32(blockSize, true) || offset != 0 || blockSize != 0)
        return waveMalformed;
    if (chunkSize < 9)
        return waveMalformed;
    const uint64_t dataSize = uint64_t(chunkSize) - 8;
    if (!in.readBlock(dataSize, maxKeptDataBytes, chunks.data))
        return waveMalformed;
    if (dataSize % 2 != 0)
        in.skip(1);
    chunks.dataSize = dataSize;
    chunks.hasData = true;
    return waveOk;
}

int readChunks(BinaryFileReader& in, int64_t remaining, AiffChunks& chunks)
{
    return walkChunks(in, remaining, true, waveMalformed,
                      [&](const char(&id)[4], uint32_t size, int64_t& used)
                      {
                          if (isChunkId(id, "COMM"))
                          {
                              used = int64_t(paddedChunkSize(size)) + 8;
                              return readCommonChunk(in, size, chunks);
                          }
                          if (isChunkId(id, "SSND"))
                          {
                              // The 8 added here is the chunk's own id and size field, which also
                              // count against the form's length.
                              used = int64_t(size) + 8 + (size % 2 != 0 ? 1 : 0);
                              return readSoundChunk(in, size, chunks);
                          }
                          in.skip(paddedChunkSize(size));
                          used = int64_t(paddedChunkSize(size)) + 8;
                          return int(waveOk);
                      });
}

int checkFormat(const AiffChunks& chunks)
{
    // This test comes first, since a missing format chunk leaves channels at 0 and would otherwise
    // be reported as an unsupported channel count.
    if (!chunks.hasFormat || !chunks.hasData)
        return waveMalformed;
    if (chunks.channels != 1 && chunks.channels != 2)
        return waveUnsupportedChannels;
    if (!isSupportedImpulseRate(chunks.rate))
        return waveUnsupportedRate;
    if (!isSupportedImpulseWidth(chunks.bits))
        return waveUnsupportedWidth;
    // The frames the header promises must all be in the sound data.
    const uint64_t frameBytes = uint64_t(chunks.channels) * bytesPerSample(chunks.bits);
    // For 1000 frames of two channels at two bytes each, dataSize must be at least 4000. The full
    // size is compared, not the kept bytes, so a long file cut at the keep limit still passes.
    if (uint64_t(chunks.frames) * frameBytes > chunks.dataSize)
        return waveMalformed;
    return waveOk;
}
} // namespace

bool decodeAiffSampleRate(const uint8_t (&bytes)[10], double& rate)
{
    const int exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
    // Exponents 15360 to 17406 pass, which are powers of two from -1023 to 1023 once the bias of
    // 16383 is taken off.
    if (exponent == 0 || exponent == 0x7FFF || exponent >= 17407 || exponent <= 15359)
        return false;
    uint64_t mantissa = 0;
    for (int k = 2; k < 10; ++k)
        mantissa = (mantissa << 8) | bytes[k];
    // The divisor is 2^63. The mask drops the explicit integer bit, which the 1.0 below stands in
    // for: 44100 has exponent 16398 and fraction 11332 / 32768, so (1 + fraction) * 2^15 gives
    // 44100.
    const double fraction = double(mantissa & 0x7FFFFFFFFFFFFFFFull) / 9223372036854775808.0;
    double value = std::ldexp(1.0 + fraction, exponent - 16383);
    if (bytes[0] & 0x80)
        value = -value;
    rate = std::floor(value + 0.5);
    return true;
}

int readAiffFile(const std::string& path, ImpulseAudio& audio)
{
    BinaryFileReader in;
    if (!in.open(path))
        return waveCannotOpen;
    char id[4];
    uint32_t formSize = 0;
    if (!in.readTag(id) || !isChunkId(id, "FORM") || !in.readU32(formSize, true) || !in.readTag(id) ||
        !isChunkId(id, "AIFF"))
        return waveMalformed;

    AiffChunks chunks;
    // The form's size includes the four-byte "AIFF" id already read. A size below 4 goes negative,
    // so no chunk is walked and checkFormat reports a malformed file.
    int error = readChunks(in, int64_t(formSize) - 4, chunks);
    if (error == waveOk)
        error = checkFormat(chunks);
    if (error != waveOk)
        return error;

    SampleLayout layout;
    layout.channels = chunks.channels;
    layout.bits = chunks.bits;
    layout.frameStride = size_t(chunks.channels) * bytesPerSample(chunks.bits);
    layout.bigEndian = true;
    // The second limit counts whole frames in the kept bytes, which can be fewer than the header's
    // count when the data was cut.
    const size_t frames =
        std::min({size_t(chunks.frames), chunks.data.size() / layout.frameStride, usefulImpulseFrames(chunks.rate)});
    decodeSamples(chunks.data, frames, layout, audio);
    audio.sampleRate = chunks.rate;
    return waveOk;
}
} // namespace Velorix

/*
 * Checks the import of WAV and AIFF impulses with files that are assembled byte by byte in memory,
 * so that each header field can be given a wrong value on its own. The le and be helpers encode
 * numbers, chunk wraps them, and riff or aiff closes the container; importBytes then writes the
 * result to a temporary folder and hands its path to importCabinetImpulse. The output array holds
 * two channels of 1024 samples, one after the other. A refused file must leave a unit impulse in
 * that array together with a message. The last tests call the AIFF rate decoder and the resampler
 * directly.
 */
#include "UserCabinetImporter.h"

#include "AiffReader.h"
#include "ImpulseAudio.h"
#include "Resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Velorix;

namespace
{
using Bytes = std::string;
using Samples = std::array<float, cabinetSampleCount>;

constexpr double pi = 3.14159265358979323846;

// Emits the lowest byte first, so le(0x1234, 2) gives 34 12. At most four bytes may be asked for,
// since a larger count would shift a 32-bit value by 32 or more.
Bytes le(uint32_t value, int bytes)
{
    Bytes out;
    for (int k = 0; k < bytes; ++k)
        out.push_back(char((value >> (8 * k)) & 0xFF));
    return out;
}

Bytes be(uint32_t value, int bytes)
{
    Bytes out = le(value, bytes);
    return Bytes(out.rbegin(), out.rend());
}

// The size field counts the payload alone. An odd payload gets a zero byte after it that the size
// leaves out: "abc" is stored with size 3 but takes 12 bytes in all, header included. A reader
// that forgets the pad byte loses its place in everything that follows.
Bytes chunk(const char* id, const Bytes& payload, bool bigEndian = false)
{
    Bytes out = Bytes(id, 4) + (bigEndian ? be : le)(uint32_t(payload.size()), 4) + payload;
    if (payload.size() % 2 != 0)
        out.push_back('\0');
    return out;
}

// The RIFF size covers the four letters "WAVE" as well as the chunks, hence the 4 added.
Bytes riff(const Bytes& chunks)
{
    return "RIFF" + le(uint32_t(chunks.size() + 4), 4) + "WAVE" + chunks;
}

struct WavSpec
{
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 48000;
    uint16_t bits = 16;
    int blockAlign = -1; // -1: channels * bytes per sample
};

// Derives the frame size from the other fields unless the test sets one. Bits are rounded up to
// whole bytes, so 12-bit mono gives a frame of 2 bytes and 24-bit stereo one of 6. A blockAlign of
// 0 counts as set and reaches the file, which one of the broken cases relies on.
Bytes fmtChunk(const WavSpec& s)
{
    const uint32_t align = s.blockAlign >= 0 ? uint32_t(s.blockAlign) : s.channels * ((s.bits + 7u) / 8u);
    return chunk("fmt ", le(s.tag, 2) + le(s.channels, 2) + le(s.rate, 4) + le(s.rate * align, 4) + le(align, 2) +
                             le(s.bits, 2));
}

// 16-bit samples, frame by frame.
Bytes pcm16(const std::vector<int16_t>& samples)
{
    Bytes out;
    for (auto sample : samples)
        out += le(uint16_t(sample), 2);
    return out;
}

Bytes wav(const WavSpec& spec, const Bytes& data)
{
    return riff(fmtChunk(spec) + chunk("data", data));
}

// 80-bit extended encoding of an integer rate.
Bytes extendedRate(uint32_t rate)
{
    // Finds the highest set bit, so the rate must not be zero. For 48000 that is bit 15: the
    // biased exponent becomes 16398 (0x400E), and the shift by 48 moves the leading one to bit 63,
    // giving a mantissa of 0xBB80 followed by zeros. The extended format stores that leading one
    // explicitly.
    int exponent = 31;
    while (!(rate & (1u << exponent)))
        --exponent;
    const uint64_t mantissa = uint64_t(rate) << (63 - exponent);
    return be(uint32_t(16383 + exponent), 2) + be(uint32_t(mantissa >> 32), 4) + be(uint32_t(mantissa), 4);
}

Bytes aiff(uint16_t channels, uint32_t frames, uint16_t bits, uint32_t rate, const Bytes& data)
{
    const Bytes comm = chunk("COMM", be(channels, 2) + be(frames, 4) + be(bits, 2) + extendedRate(rate), true);
    // SSND opens with two 32-bit fields, offset and block size, both zero here, and the samples
    // start right after them.
    const Bytes ssnd = chunk("SSND", be(0, 4) + be(0, 4) + data, true);
    const Bytes body = "AIFF" + comm + ssnd;
    return "FORM" + be(uint32_t(body.size()), 4) + body;
}

// Owns a fresh folder for as long as the object lives and removes it with its contents afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        // create_directory returns false when the name is already taken, so the loop draws another
        // number until the folder is this object's own. Deleting it later therefore cannot touch
        // files of another run.
        do
            path = (base / ("velorix-impulses-" + std::to_string(random()))).string();
        while (!std::filesystem::create_directory(path));
    }
    // Read-only files included: Windows removes none until it may write it.
    ~TempFolder()
    {
        // The calls here take an error_code, so that a failed clean-up does not throw out of the
        // destructor.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(path, error))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path, error);
    }

    std::string file(const std::string& name, const Bytes& contents) const
    {
        const std::string full = path + "/" + name;
        // The stream is a temporary that ends with this statement. The contents are thus flushed
        // and the file closed before the caller gets the path to open.
        std::ofstream(full, std::ios::binary) << contents;
        return full;
    }
    std::string path;
};

Result importBytes(const Bytes& contents, Samples& samples, const std::string& name = "impulse.wav")
{
    // One folder serves every call and lasts until the program exits. Calls with the same name
    // overwrite the previous file, so a path must not be kept from one import to the next.
    static TempFolder folder;
    return importCabinetImpulse(folder.file(name, contents), samples);
}

// Expects exactly 1.0 at indices 0 and 1024, the first sample of either channel, and exactly zero
// elsewhere.
bool isUnitImpulse(const Samples& samples)
{
    for (size_t k = 0; k < samples.size(); ++k)
        if (samples[k] != ((k == 0 || k == 1024) ? 1.0f : 0.0f))
            return false;
    return true;
}

// Measures up to the last nonzero sample, so zeros in the middle do not shorten the result. The
// pointer must have 1024 samples behind it.
size_t nonZeroLength(const float* channel)
{
    size_t length = 0;
    for (size_t k = 0; k < 1024; ++k)
        if (channel[k] != 0.0f)
            length = k + 1;
    return length;
}
} // namespace

TEST(UserCabinetImporter, FortyEightKilohertzSamplesArePlacedUnchanged)
{
    // The ramp runs from -15000 to 14900 and covers both signs. Dividing a 16-bit integer by 32768
    // is exact in a float, which is why the comparison below allows no tolerance. A mono file
    // fills both channels.
    std::vector<int16_t> mono(300);
    for (size_t k = 0; k < mono.size(); ++k)
        mono[k] = int16_t(int(k) * 100 - 15000);
    Samples samples;
    ASSERT_TRUE(importBytes(wav({}, pcm16(mono)), samples).ok);
    for (size_t k = 0; k < 1024; ++k)
    {
        const float expected = k < 300 ? float(mono[k]) / 32768.0f : 0.0f;
        ASSERT_EQ(samples[k], expected) << k;
        ASSERT_EQ(samples[1024 + k], expected) << k;
    }

    std::vector<int16_t> stereo;
    // 5000 frames exceed the 1024 that fit, so the rest must be dropped. Opposite signs left and
    // right reveal swapped or mixed channels.
    for (int k = 0; k < 5000; ++k)
    {
        stereo.push_back(int16_t(k));
        stereo.push_back(int16_t(-k));
    }
    WavSpec spec;
    spec.channels = 2;
    ASSERT_TRUE(importBytes(wav(spec, pcm16(stereo)), samples).ok);
    EXPECT_EQ(samples[1023], 1023.0f / 32768.0f);
    EXPECT_EQ(samples[1024 + 1023], -1023.0f / 32768.0f);
}

TEST(UserCabinetImporter, OtherRatesAreResampledToTheUnitsLength)
{
    const std::pair<uint32_t, size_t> cases[] = {{96000, 2048}, {44100, 1000}, {192000, 400}};
    for (const auto& [rate, frames] : cases)
    {
        std::vector<int16_t> ones(frames, 16384);
        WavSpec spec;
        spec.rate = rate;
        Samples samples;
        ASSERT_TRUE(importBytes(wav(spec, pcm16(ones)), samples).ok) << rate;
        // The frame count scales with 48000 / rate and is capped at 1024. 400 frames at 192000
        // give 100, while 1000 frames at 44100 would give 1088 and are cut to 1024. The converter
        // may blur the end, hence the tolerance of two samples; the middle sample shows that the
        // level of 16384 / 32768 = 0.5 is kept.
        const size_t expected = std::min<size_t>(1024, size_t(double(frames) * 48000.0 / rate + 0.5));
        EXPECT_NEAR(double(nonZeroLength(samples.data())), double(expected), 2.0) << rate;
        EXPECT_NEAR(samples[expected / 2], 0.5f, 0.01f) << rate;
    }
}

TEST(UserCabinetImporter, UnsupportedOrBrokenFilesGiveAUnitImpulseAndTheMessage)
{
    // 64 samples of 16 bits make 128 bytes. The cases below count on this size: a block of 3 bytes
    // leaves a remainder of 2, and 65 AIFF frames would need 130 bytes.
    const Bytes data = pcm16(std::vector<int16_t>(64, 1000));
    auto withSpec = [&](auto change)
    {
        WavSpec spec;
        change(spec);
        return wav(spec, data);
    };
    const Bytes goodWav = wav({}, data);
    const Bytes goodAiff = aiff(1, 64, 16, 48000, Bytes(128, '\x10'));
    const Bytes cases[] = {
        withSpec([](WavSpec& s) { s.tag = 2; }),
        withSpec([](WavSpec& s) { s.rate = 22050; }),
        withSpec([](WavSpec& s) { s.bits = 12; }),
        withSpec([](WavSpec& s) { s.channels = 6; }),
        withSpec([](WavSpec& s) { s.tag = 3; }), // 16-bit float does not exist
        withSpec([](WavSpec& s) { s.blockAlign = 0; }),
        withSpec([](WavSpec& s) { s.blockAlign = 1; }), // smaller than one 16-bit sample
        withSpec(
            [](WavSpec& s)
            {
                s.channels = 2;
                s.blockAlign = 2;
            }),
        withSpec([](WavSpec& s) { s.blockAlign = 3; }), // data is not a whole number of blocks
        riff(fmtChunk({})),                             // no data
        riff(chunk("data", data)),                      // no format
        riff(fmtChunk({}) + chunk("data", "")),         // empty data
        riff(chunk("fmt ", le(1, 2) + le(1, 2) + le(48000, 4)) + chunk("data", data)),
        riff(fmtChunk({}) + "data" + le(0xFFFFFFF0u, 4) + data), // a data length that lies
        riff(fmtChunk({}) + "LIST" + le(0x7FFFFFFFu, 4) + chunk("data", data)),
        "RIFF" + le(0xFFFFFFFFu, 4) + "WAVE" + fmtChunk({}) + chunk("data", data),
        "RIFX" + goodWav.substr(4),
        aiff(1, 65, 16, 48000, Bytes(128, '\x10')), // frame count beyond the data
        aiff(1, 64, 16, 22050, Bytes(128, '\x10')),
        aiff(3, 10, 16, 48000, Bytes(128, '\x10')),
        aiff(1, 64, 12, 48000, Bytes(128, '\x10')),
        goodAiff.substr(0, goodAiff.size() - 3),
        "FORM" + be(100, 4) + "AIFC" + goodAiff.substr(12),
        "",
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        Samples samples;
        // Filling the array with another value first proves that the importer itself writes the
        // unit impulse on failure.
        samples.fill(0.3f);
        const auto result = importBytes(cases[i], samples);
        ASSERT_FALSE(result.ok) << i;
        EXPECT_STREQ(result.message, "Error loading impulse file") << i;
        EXPECT_TRUE(isUnitImpulse(samples)) << i;
    }
    Samples samples;
    // An empty path, a missing file and a folder all have to come back as failures too.
    EXPECT_FALSE(importCabinetImpulse("", samples).ok);
    EXPECT_FALSE(importCabinetImpulse("/nonexistent/impulse.wav", samples).ok);
    EXPECT_FALSE(importCabinetImpulse("/tmp", samples).ok);
}

namespace
{
// 32-bit IEEE float samples, frame by frame.
Bytes float32(const std::vector<float>& samples)
{
    Bytes out;
    for (float sample : samples)
    {
        uint32_t bits = 0;
        // Copies the bit pattern rather than the value: 1.0f becomes 0x3F800000 and is stored as
        // 00 00 80 3F.
        std::memcpy(&bits, &sample, sizeof(bits));
        out += le(bits, 4);
    }
    return out;
}

Bytes floatWav(uint32_t rate, uint16_t channels, const std::vector<float>& samples)
{
    WavSpec spec;
    spec.tag = 3;
    spec.bits = 32;
    spec.rate = rate;
    spec.channels = channels;
    return wav(spec, float32(samples));
}
} // namespace

// NaN or an infinity anywhere in the impulse would reach the unit's DSP (and
// the converter spreads one over the whole channel): the file is refused.
TEST(UserCabinetImporter, NonFiniteFloatSamplesAreRefused)
{
    const float bad[] = {std::nanf(""), INFINITY, -INFINITY};
    // 48000 takes the samples as they are, while 44100 sends them through the converter, so the
    // refusal has to hold on both paths.
    for (uint32_t rate : {48000u, 44100u})
        for (float value : bad)
            for (uint16_t channels : {uint16_t(1), uint16_t(2)})
            {
                std::vector<float> impulse(600 * channels, 0.01f);
                impulse.back() = value; // the last sample of the second (or only) channel
                Samples samples;
                samples.fill(0.3f);
                const auto result = importBytes(floatWav(rate, channels, impulse), samples);
                const std::string where = std::to_string(rate) + " Hz, " + std::to_string(channels) + " ch, " +
                                          std::to_string(value);
                ASSERT_FALSE(result.ok) << where;
                EXPECT_STREQ(result.message, "Impulse file holds a sample that is not a finite number") << where;
                EXPECT_TRUE(isUnitImpulse(samples)) << where;
            }

    // AIFF holds integer samples only; its floating-point variant (AIFC) is
    // not read at all.
    const Bytes goodAiff = aiff(1, 2, 32, 48000, be(0x7FC00000u, 4) + be(0x7F800000u, 4));
    Samples samples;
    // The general message is expected here, since the file is turned down by its form type before
    // any sample counts.
    const auto result = importBytes("FORM" + be(100, 4) + "AIFC" + goodAiff.substr(12), samples);
    ASSERT_FALSE(result.ok);
    EXPECT_STREQ(result.message, "Error loading impulse file");
}

// Finite samples are the user's impulse, however loud: they are kept as they
// are. Integer samples, the extremes of 32-bit AIFF included, are always
// finite.
TEST(UserCabinetImporter, LargeFiniteSamplesAreKept)
{
    Samples samples;
    ASSERT_TRUE(importBytes(floatWav(48000, 1, {1e30f, -3.5f, 1e-30f}), samples).ok);
    EXPECT_EQ(samples[0], 1e30f);
    EXPECT_EQ(samples[1], -3.5f);
    EXPECT_EQ(samples[2], 1e-30f);
    EXPECT_EQ(samples[1024], 1e30f);

    ASSERT_TRUE(importBytes(floatWav(44100, 1, std::vector<float>(500, 1e30f)), samples).ok);
    // Sample 200 lies well inside the 544 that 500 frames become at 48000, away from the edges
    // where the converter's filter rises and falls.
    EXPECT_NEAR(samples[200], 1e30f, 1e28f);

    ASSERT_TRUE(importBytes(aiff(1, 2, 32, 44100, be(0x80000000u, 4) + be(0x7FFFFFFFu, 4)), samples).ok);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float x) { return std::isfinite(x); }));
}

TEST(UserCabinetImporter, EveryTruncationOfAValidFileFailsCleanly)
{
    WavSpec spec;
    spec.channels = 2;
    const Bytes files[] = {wav(spec, pcm16(std::vector<int16_t>(40, 7))), aiff(2, 20, 24, 96000, Bytes(120, '\x01'))};
    for (const auto& file : files)
    {
        Samples samples;
        // The complete file has to import first. Otherwise the failures below could come from a
        // faulty file rather than from the missing bytes.
        ASSERT_TRUE(importBytes(file, samples).ok);
        for (size_t length = 0; length < file.size(); ++length)
            EXPECT_FALSE(importBytes(file.substr(0, length), samples).ok) << length;
    }
}

TEST(UserCabinetImporter, FileContentsDecideTheFormatAndChunksMayComeInAnyOrder)
{
    Samples samples;
    // AIFF under a WAV name, 8-bit signed.
    ASSERT_TRUE(importBytes(aiff(1, 4, 8, 48000, Bytes("\x40\xC0\x00\x7F", 4)), samples, "really.wav").ok);
    // 8-bit samples are divided by 128: 0x40 is 64 and gives 0.5, and 0xC0 is -64 as a signed
    // byte. The explicit length of 4 above keeps the zero byte, which would otherwise end the
    // string.
    EXPECT_EQ(samples[0], 0.5f);
    EXPECT_EQ(samples[1], -0.5f);
    EXPECT_EQ(samples[3], 127.0f / 128.0f);
    EXPECT_EQ(samples[1024 + 1], -0.5f);

    // Data before format, an odd-sized chunk between, a second data chunk
    // replacing the first.
    const Bytes body =
        chunk("data", pcm16({1, 2})) + chunk("junk", "abc") + fmtChunk({}) + chunk("data", pcm16({3, 4, 5}));
    ASSERT_TRUE(importBytes(riff(body), samples).ok);
    // A value of 3 here shows that the later data chunk replaces the earlier one; appending would
    // have left 1 in front.
    EXPECT_EQ(samples[0], 3.0f / 32768.0f);
    EXPECT_EQ(samples[2], 5.0f / 32768.0f);
    EXPECT_EQ(samples[3], 0.0f);

    // A frame wider than its samples (padding) keeps the channels apart.
    WavSpec padded;
    padded.channels = 2;
    padded.blockAlign = 6;
    // Each frame of 6 bytes holds left, right and one unused value of 99. Stepping by 4 bytes
    // instead would put 99 in the left channel.
    ASSERT_TRUE(importBytes(wav(padded, pcm16({10, 20, 99, 11, 21, 99})), samples).ok);
    EXPECT_EQ(samples[1], 11.0f / 32768.0f);
    EXPECT_EQ(samples[1024 + 1], 21.0f / 32768.0f);

    // A read-only file imports.
    TempFolder folder;
    const auto path = folder.file("locked.wav", wav({}, pcm16({100})));
    chmod(path.c_str(), 0444);
    EXPECT_TRUE(importCabinetImpulse(path, samples).ok);
}

TEST(UserCabinetImporter, AiffRateDecodingFollowsTheExtendedFormat)
{
    const std::pair<uint32_t, double> rates[] = {{44100, 44100}, {192000, 192000}, {1, 1}};
    for (const auto& [rate, expected] : rates)
    {
        const Bytes encoded = extendedRate(rate);
        uint8_t bytes[10];
        // The encoding is 10 bytes long: 2 for sign and exponent, 8 for the mantissa.
        std::memcpy(bytes, encoded.data(), 10);
        double decoded = 0;
        ASSERT_TRUE(decodeAiffSampleRate(bytes, decoded));
        EXPECT_EQ(decoded, expected);
    }
    uint8_t zero[10] = {};
    double decoded = 0;
    EXPECT_FALSE(decodeAiffSampleRate(zero, decoded));
    // 17407 - 16383 leaves a power of 1024, one more than a double can hold. The other end below
    // is 15359 - 16383 = -1024, under the smallest normal double.
    uint8_t huge[10] = {0x43, 0xFF, 0x80}; // exponent 17407
    EXPECT_FALSE(decodeAiffSampleRate(huge, decoded));
    uint8_t tiny[10] = {0x3B, 0xFF, 0x80}; // exponent 15359
    EXPECT_FALSE(decodeAiffSampleRate(tiny, decoded));
}

// Frames past those the converter can reach are not decoded; cutting them
// must not change a single output sample.
TEST(Resampler, InputBeyondTheUsefulFramesDoesNotChangeTheOutput)
{
    for (int rate : {44100, 88200, 192000})
    {
        // The sine decays slowly on purpose. At frame 4096, about as far as 1024 output samples
        // reach at 192000, it still has a quarter of its level, so a cut made too early would show
        // in the output.
        std::vector<float> input(40000);
        for (size_t k = 0; k < input.size(); ++k)
            input[k] = float(std::sin(double(k) * 0.05) * std::exp(-double(k) / 3000.0));
        Resampler resampler;
        std::vector<float> full(1024), cut(1024);
        const double factor = 48000.0 / rate;
        ASSERT_EQ(resampler.process(factor, input, full.data(), 1024), 1024);
        input.resize(usefulImpulseFrames(rate));
        // The same object converts twice, so equal output also shows that nothing of the first run
        // carries over into the second.
        ASSERT_EQ(resampler.process(factor, input, cut.data(), 1024), 1024);
        EXPECT_EQ(full, cut) << rate;
    }
    Resampler resampler;
    float out[4];
    // A factor of 13 is refused, and -1 takes the place of the sample count.
    EXPECT_EQ(resampler.process(13.0, std::vector<float>(10, 1.0f), out, 4), -1);
}

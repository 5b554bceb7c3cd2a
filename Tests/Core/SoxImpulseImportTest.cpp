// Impulse import checked on files written by sox, a tool this project did not
// write: every width, rate and channel layout the importer accepts.
#include "UserCabinetImporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Velorix;

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double leftFrequency = 1000.0;
// Different from the left frequency, so swapped or merged channels are noticed.
constexpr double rightFrequency = 3000.0;
constexpr double duration = 0.02; // 960 samples at 48 kHz: shorter than the unit's 1,024

double leftSample(double t)
{
    return 0.5 * std::sin(2 * pi * leftFrequency * t);
}

double rightSample(double t)
{
    // The phase of 0.3 and the lower amplitude set this channel further apart from the left one:
    // it starts at about 0.074, not at 0.
    return 0.25 * std::sin(2 * pi * rightFrequency * t + 0.3);
}

bool haveSox()
{
    // The shell's exit status is 0 only if it finds the command.
    return std::system("command -v sox >/dev/null 2>&1") == 0;
}

// One combination of file format and signal layout for sox to produce.
struct Fixture
{
    const char* container; // "wav" or "aiff"
    int bits;
    bool isFloat;
    int rate;
    int channels;
};

// Names the case in failure messages, as in "wav 32f 48000 Hz 2 ch".
std::string describe(const Fixture& f)
{
    return std::string(f.container) + " " + std::to_string(f.bits) + (f.isFloat ? "f" : "i") + " " +
           std::to_string(f.rate) + " Hz " + std::to_string(f.channels) + " ch";
}

// Frequency from the mean spacing of upward zero crossings.
double measuredFrequency(const float* samples, size_t count)
{
    // Positions in samples, with the fraction found by a straight line between the two neighbours:
    // from -0.25 to 0.75 the crossing lies 0.25 after the first sample.
    std::vector<double> crossings;
    for (size_t k = 1; k < count; ++k)
        if (samples[k - 1] < 0.0f && samples[k] >= 0.0f)
            crossings.push_back(double(k - 1) + double(-samples[k - 1]) / double(samples[k] - samples[k - 1]));
    // One crossing marks no period, so there is nothing to measure.
    if (crossings.size() < 2)
        return 0.0;
    // n crossings enclose n - 1 periods. At 1000 Hz they lie 48 samples apart, and 48000 / 48
    // gives 1000 again.
    return 48000.0 * double(crossings.size() - 1) / (crossings.back() - crossings.front());
}

class SoxImpulseImport : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here leaves out the test body, but TearDown still runs, which is why it checks
        // for an empty folder name.
        if (!haveSox())
            GTEST_SKIP() << "sox is not installed (apt-get install sox); the sox fixtures cannot be made";
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/velorix-sox-XXXXXX";
        folder = mkdtemp(pattern);
    }
    void TearDown() override
    {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    // Writes the reference signal as raw 32-bit floats and has sox convert it.
    std::string make(const Fixture& f)
    {
        const std::string raw = folder + "/source.f32";
        {
            // The inner braces close the stream, so the data is on disk before sox reads it.
            std::ofstream out(raw, std::ios::binary);
            // The duration is fixed, so the frame count follows the rate: 882 at 44.1 kHz, 3,840
            // at 192 kHz.
            const int frames = int(std::lround(duration * f.rate));
            for (int k = 0; k < frames; ++k)
            {
                const double t = double(k) / f.rate;
                const float values[2] = {float(leftSample(t)), float(rightSample(t))};
                // Writes the first value for mono and both, interleaved, for stereo.
                out.write(reinterpret_cast<const char*>(values), sizeof(float) * size_t(f.channels));
            }
        }
        const std::string target = folder + "/fixture." + f.container;
        // No encoding is named for 8 bits because the formats differ there: WAV stores 8-bit
        // samples unsigned, AIFF signed.
        const std::string encoding = f.isFloat ? "-e floating-point" : (f.bits == 8 ? "" : "-e signed-integer");
        // -D turns off dither, whose noise would spoil the comparison to one step. sox applies
        // options to the file name that follows them, so the raw format comes before the source
        // and the wanted one before the target.
        const std::string command = "sox -D -t raw -e floating-point -b 32 -c " + std::to_string(f.channels) + " -r " +
                                    std::to_string(f.rate) + " '" + raw + "' " + encoding + " -b " +
                                    std::to_string(f.bits) + " '" + target + "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return target;
    }

    std::string folder;
};
} // namespace

TEST_F(SoxImpulseImport, AtTheUnitsRateSamplesComeThroughToTheLastBit)
{
    for (const char* container : {"wav", "aiff"})
        for (int bits : {8, 16, 24, 32})
            for (bool isFloat : {false, true})
                for (int channels : {1, 2})
                {
                    // Floating point is tried just as 32-bit WAV.
                    if (isFloat && (bits != 32 || std::string(container) == "aiff"))
                        continue;
                    const Fixture f{container, bits, isFloat, 48000, channels};
                    std::array<float, cabinetSampleCount> samples;
                    ASSERT_TRUE(importCabinetImpulse(make(f), samples).ok) << describe(f);
                    // One step of the file's resolution; sox itself works in 32-bit
                    // integers, so float and 32-bit files are good to one float ulp.
                    const double step = std::max(std::ldexp(1.0, 1 - bits), 6e-8);
                    for (size_t k = 0; k < 1024; ++k)
                    {
                        const double t = double(k) / 48000.0;
                        // The signal fills 960 frames; the remaining 64 must be silence.
                        const bool inside = k < 960;
                        // The source holds 32-bit floats; compare with those.
                        const double left = inside ? double(float(leftSample(t))) : 0.0;
                        // A mono file has to appear in both halves, so its right side is compared
                        // with the left signal.
                        const double right = inside ? (channels == 2 ? double(float(rightSample(t))) : left) : 0.0;
                        ASSERT_NEAR(samples[k], left, step) << describe(f) << " frame " << k;
                        // The halves are stored one after the other, left from 0 and right from
                        // 1024, not interleaved.
                        ASSERT_NEAR(samples[1024 + k], right, step) << describe(f) << " frame " << k;
                    }
                }
}

TEST_F(SoxImpulseImport, OtherRatesKeepLengthChannelsAndFrequency)
{
    for (const char* container : {"wav", "aiff"})
        for (int rate : {44100, 96000, 192000})
            for (int bits : {8, 16, 24, 32})
                for (bool isFloat : {false, true})
                    for (int channels : {1, 2})
                    {
                        if (isFloat && (bits != 32 || std::string(container) == "aiff"))
                            continue;
                        const Fixture f{container, bits, isFloat, rate, channels};
                        std::array<float, cabinetSampleCount> samples;
                        ASSERT_TRUE(importCabinetImpulse(make(f), samples).ok) << describe(f);
                        const float* left = samples.data();
                        const float* right = samples.data() + 1024;
                        // One past the last left sample that is not zero. Whatever the file's
                        // rate, 0.02 s must become about 960 samples at 48 kHz; 3 samples of slack
                        // allow for the resampler's edges.
                        size_t length = 0;
                        for (size_t k = 0; k < 1024; ++k)
                            if (left[k] != 0.0f)
                                length = k + 1;
                        EXPECT_NEAR(double(length), 960.0, 3.0) << describe(f);
                        for (size_t k = length; k < 1024; ++k)
                            ASSERT_EQ(left[k], 0.0f) << describe(f);
                        // Away from the edges, where the filter rings.
                        const size_t from = 100, to = 860;
                        // The window of 760 samples holds almost 16 periods of 1000 Hz, enough for
                        // a steady mean. The tolerances, 5 and 15 Hz, are half a percent of the
                        // two frequencies.
                        EXPECT_NEAR(measuredFrequency(left + from, to - from), leftFrequency, 5.0) << describe(f);
                        const double expectedRight = channels == 2 ? rightFrequency : leftFrequency;
                        EXPECT_NEAR(measuredFrequency(right + from, to - from), expectedRight, 15.0) << describe(f);
                        for (size_t k = from; k < to; ++k)
                        {
                            const double t = double(k) / 48000.0;
                            // Checks timing as well as level: a shift of one sample would change
                            // the steepest part by about 0.065, more than the 0.02 allowed, while
                            // the 8-bit step of 0.0078 fits in.
                            ASSERT_NEAR(left[k], leftSample(t), 0.02) << describe(f) << " " << k;
                        }
                    }
}

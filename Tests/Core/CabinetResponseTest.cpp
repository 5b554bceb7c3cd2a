// Cabinet response curves: a unit impulse is flat, and an impulse that sox
// low-passed falls away above its corner.
#include "CabinetResponse.h"
#include "UserCabinetImporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Velorix;

namespace
{
// The second channel begins at impulseSampleCount, so both channels hold a single 1.0 at their
// start.
VelorixData::Cabinet unitImpulse()
{
    VelorixData::Cabinet cabinet;
    cabinet.samples[0] = 1.0f;
    cabinet.samples[impulseSampleCount] = 1.0f;
    return cabinet;
}

// Picks the closest frequency by ratio and not by difference, so 50 and 200 are equally far from
// 100; on a tie the earlier one stays. The response must not be empty and frequencies must be
// above zero.
double levelNear(const FrequencyResponse& response, double frequency)
{
    size_t best = 0;
    for (size_t i = 1; i < response.frequencies.size(); ++i)
        if (std::abs(std::log(response.frequencies[i] / frequency)) <
            std::abs(std::log(response.frequencies[best] / frequency)))
            best = i;
    return response.decibels[best];
}

TEST(CabinetResponseTest, UnitImpulseIsFlatAtZero)
{
    const auto response = CabinetResponse::of(unitImpulse(), FrequencyResponse::logFrequencies(240));
    EXPECT_NEAR(response.peakDecibels(), 0.0, 1e-6);
    EXPECT_NEAR(response.lowestDecibels(), 0.0, 1e-6);
}

TEST(CabinetResponseTest, IsNormalisedToItsPeakWhateverTheImpulsesLevel)
{
    auto cabinet = unitImpulse();
    // The second sample is half the first, so the curve's shape is that of 1 and 0.5 at any level.
    // At 20 kHz and 48000 samples per second the magnitude is 0.62 against a peak of 1.5, and 20
    // log10(0.62 / 1.5) is about -7.7 dB.
    cabinet.samples[0] = 0.01f;
    cabinet.samples[1] = 0.005f;
    cabinet.samples[impulseSampleCount] = 0.01f;
    cabinet.samples[impulseSampleCount + 1] = 0.005f;
    const auto response = CabinetResponse::of(cabinet, FrequencyResponse::logFrequencies(240));
    EXPECT_NEAR(response.peakDecibels(), 0.0, 1e-6);
    // 1 + z^-1 / 2: 1.5 at DC, 0.62 at 20 kHz.
    EXPECT_NEAR(levelNear(response, 20000.0), -7.7, 0.5);
}

TEST(CabinetResponseTest, SilentOrBrokenImpulsesStayAtTheFloor)
{
    VelorixData::Cabinet silent;
    // One NaN among zeros would spread through any sum it enters, so every level is checked to be
    // finite.
    silent.samples[4] = std::nanf("");
    const auto response = CabinetResponse::of(silent, FrequencyResponse::logFrequencies(20));
    for (const double level : response.decibels)
        EXPECT_TRUE(std::isfinite(level));
    // Highest equal to lowest means that the whole curve lies at one level.
    EXPECT_DOUBLE_EQ(response.peakDecibels(), response.lowestDecibels());
}

// sox and a POSIX temporary folder: not in the Windows build.
#ifndef _WIN32
TEST(CabinetResponseTest, SoxLowPassedImpulseFallsAboveItsCorner)
{
    if (std::system("command -v sox >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sox is not installed (apt-get install sox)";
    // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/velorix-cabresponse-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const std::string raw = folder + "/impulse.f32";
    const std::string wav = folder + "/lowpassed.wav";
    {
        std::vector<float> samples(1024, 0.0f);
        samples[0] = 0.5f;
        std::ofstream out(raw, std::ios::binary);
        // Plain floats without a header; the sox options have to state rate, format and channel
        // count to match.
        out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
    }
    // A two-pole Butterworth low pass at 1 kHz.
    const std::string command = "sox -t raw -r 48000 -e floating-point -b 32 -c 1 '" + raw + "' -b 24 '" + wav +
                                "' lowpass 1000 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    VelorixData::Cabinet cabinet;
    ASSERT_TRUE(importCabinetImpulse(wav, cabinet.samples).ok);
    // The samples are already in memory, so the files are no longer needed.
    std::filesystem::remove_all(folder);

    const auto response = CabinetResponse::of(cabinet, FrequencyResponse::logFrequencies(240));
    EXPECT_NEAR(levelNear(response, 100.0), 0.0, 0.5);
    EXPECT_NEAR(levelNear(response, 1000.0), -3.0, 1.5);
    // Two poles fall by about 12 dB per octave: two octaves above the corner the level is near -24
    // dB, and at 8 kHz near -36 dB.
    EXPECT_LT(levelNear(response, 4000.0), -20.0);
    EXPECT_LT(levelNear(response, 8000.0), levelNear(response, 4000.0));
}
#endif
} // namespace

// The EQ blocks' response curves against values known from the filter
// designs: a peak's gain at its centre, a shelf's far from its corner, a
// first-order low pass at its corner, and a flat graphic EQ.
#include "EqResponse.h"
#include "ParameterCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Velorix;

namespace
{
// A preset holding the given parameter values (by id), the rest at their
// defaults.
ParameterSet presetWith(std::initializer_list<std::pair<int32_t, double>> values)
{
    // Values go in by slot, not by id: freq1, id 113, lands in slot 65. Each id must be one the
    // catalogue stores, because the lookup result is dereferenced unchecked. The scope is not
    // looked at, and global slots are numbered apart from preset ones, so pass preset parameters
    // here.
    ParameterSet preset;
    for (const auto& [id, value] : values)
        preset[uint32_t(ParameterCatalogue::storage(id)->slot)] = float(value);
    return preset;
}

// The ids of PEQ 1: enable, type, level, freq, Q.
constexpr int32_t peq1 = 17;
// These are parameter ids, while peq1 above is a block number, the first argument of blockResponse
// and isEnabled. The ids are not consecutive: 111 lies between type and level.
constexpr int32_t enable1 = 109, type1 = 110, level1 = 112, freq1 = 113, q1 = 114;

// One row of the table below: the filter is evaluated at a single frequency and must come within
// tolerance of expectedDecibels.
struct KnownValue
{
    // Becomes the last part of the generated test name, so it must be unique and hold nothing but
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Filled in the order type, centre or corner frequency in Hz, Q, level in decibels.
    EqResponse::Filter filter;
    double frequency;
    double expectedDecibels;
    // Wide where a curve merely approaches its limit, as a shelf does far from its corner, and
    // 1e-9 where no filter takes part.
    double tolerance;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KnownValue. Without it a failing case would be printed as raw bytes.
void PrintTo(const KnownValue& value, std::ostream* out)
{
    *out << value.name;
}

class EqKnownValues : public testing::TestWithParam<KnownValue>
{
};

TEST_P(EqKnownValues, MatchTheDesign)
{
    const auto& c = GetParam();
    const auto response = EqResponse::filterResponse(c.filter, {c.frequency});
    EXPECT_NEAR(response.decibels[0], c.expectedDecibels, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, EqKnownValues,
    testing::Values(KnownValue{"PeakingGainAtCentreIsLevel", {EqResponse::Peaking, 1000, 2.0, 7.5}, 1000, 7.5, 0.01},
                    KnownValue{"PeakingCutAtCentreIsLevel", {EqResponse::Peaking, 250, 0.7, -9.0}, 250, -9.0, 0.01},
                    KnownValue{"PeakingFarAwayIsFlat", {EqResponse::Peaking, 1000, 2.0, 7.5}, 20, 0.0, 0.05},
                    KnownValue{"LowShelf2FarBelowCorner", {EqResponse::LowShelf2, 1000, 0.7071, 6.0}, 20, 6.0, 0.05},
                    KnownValue{"LowShelf2FarAbove", {EqResponse::LowShelf2, 1000, 0.7071, 6.0}, 18000, 0.0, 0.05},
                    KnownValue{"HighShelf2FarAboveCorner", {EqResponse::HighShelf2, 500, 0.7071, -8.0}, 15000, -8.0,
                               0.1},
                    KnownValue{"LowShelf1FarBelowCorner", {EqResponse::LowShelf1, 2000, 0.7071, 10.0}, 20, 10.0, 0.05},
                    KnownValue{"HighShelf1FarAboveCorner", {EqResponse::HighShelf1, 200, 0.7071, -6.0}, 19000, -6.0,
                               0.1},
                    KnownValue{"LowPass1IsDown3dBAtFreq", {EqResponse::LowPass1, 1000, 0.7071, 0.0}, 1000, -3.01, 0.05},
                    KnownValue{"HighPass1IsDown3dBAtFreq", {EqResponse::HighPass1, 300, 0.7071, 0.0}, 300, -3.01, 0.05},
                    KnownValue{"LowPass2ButterworthIsDown3dBAtFreq", {EqResponse::LowPass2, 2000, 0.7071, 0.0}, 2000,
                               -3.01, 0.05},
                    KnownValue{"BandPassPassesItsCentre", {EqResponse::BandPass, 800, 1.0, 0.0}, 800, 0.0, 0.05},
                    KnownValue{"NotchStopsItsCentre", {EqResponse::Notch, 800, 1.0, 0.0}, 800, -120.0, 0.5},
                    KnownValue{"GainOnlyIsLevelEverywhere", {EqResponse::GainOnly, 800, 1.0, -4.5}, 5000, -4.5, 1e-9},
                    KnownValue{"LevelIsTheOutputOfAPassFilter", {EqResponse::LowPass2, 5000, 0.7071, 3.0}, 50, 3.0,
                               0.05},
                    KnownValue{"NoFilterIsFlat", {EqResponse::NoFilter, 800, 1.0, 12.0}, 5000, 0.0, 1e-9}),
    [](const testing::TestParamInfo<KnownValue>& testInfo) { return std::string(testInfo.param.name); });

TEST(EqResponseTest, BlockReadsItsTypeAndKnobsFromThePreset)
{
    const auto preset = presetWith({{enable1, 1}, {type1, EqResponse::Peaking}, {level1, 6}, {freq1, 2500}, {q1, 1.5}});
    // Levels come back in the order of the frequencies asked for: first the centre, then 20 Hz,
    // about seven octaves below, where the peak has died away.
    const auto response = EqResponse::blockResponse(peq1, preset, {2500.0, 20.0});
    EXPECT_NEAR(response.decibels[0], 6.0, 0.01);
    EXPECT_NEAR(response.decibels[1], 0.0, 0.05);
    EXPECT_TRUE(EqResponse::isEnabled(peq1, preset));
    // Block 18 is PEQ 2, which this preset does not switch on.
    EXPECT_FALSE(EqResponse::isEnabled(18, preset));
}

TEST(EqResponseTest, GraphicEqIsFlatWithEveryBandAtZeroAndPeaksAtABandsCaption)
{
    const auto frequencies = FrequencyResponse::logFrequencies(200);
    const auto flat = EqResponse::blockResponse(15, presetWith({{93, 1}}), frequencies);
    // Highest and lowest are both checked, so a ripple in either direction would show.
    EXPECT_NEAR(flat.peakDecibels(), 0.0, 1e-9);
    EXPECT_NEAR(flat.lowestDecibels(), 0.0, 1e-9);

    // The 640 Hz band alone, and the block's level on top of it.
    const auto boosted = EqResponse::blockResponse(15, presetWith({{99, 9}, {95, -3}}), {640.0, 20.0});
    // The band's 9 dB and the block's -3 dB add up to 6 at 640 Hz. At 20 Hz the band has faded and
    // the block's level remains.
    EXPECT_NEAR(boosted.decibels[0], 6.0, 0.2);
    EXPECT_NEAR(boosted.decibels[1], -3.0, 0.05);
}

TEST(EqResponseTest, PreEqLowCutTakesAwayTheBass)
{
    // GainOnly at level 0 contributes nothing, so whatever the curve shows comes from the low cut
    // at 200 Hz.
    const auto preset = presetWith({{103, 1}, {104, EqResponse::GainOnly}, {105, 0}, {108, 200}});
    const auto response = EqResponse::blockResponse(16, preset, {200.0, 20.0, 5000.0});
    EXPECT_NEAR(response.decibels[0], -3.01, 0.05);
    // 20 Hz is a decade below the corner, where a first-order cut would be down by about 20 dB;
    // the limit of -30 asks for a steeper slope.
    EXPECT_LT(response.decibels[1], -30.0);
    EXPECT_NEAR(response.decibels[2], 0.0, 0.05);
}

TEST(EqResponseTest, ChainSumsOnlyTheEnabledBlocks)
{
    const auto preset = presetWith({{enable1, 1}, {type1, EqResponse::GainOnly}, {level1, 4},
                                    {115, 1}, {116, EqResponse::GainOnly}, {118, 2},
                                    {121, 0}, {122, EqResponse::GainOnly}, {124, 12}});
    const auto response = EqResponse::chainResponse(preset, {1000.0});
    // 4 + 2 = 6 from the two enabled blocks. Counting the disabled third one would give 18.
    EXPECT_NEAR(response.decibels[0], 6.0, 1e-6);
    // Nothing enabled: flat.
    EXPECT_NEAR(EqResponse::chainResponse({}, {1000.0}).decibels[0], 0.0, 1e-9);
}

TEST(EqResponseTest, OutOfRangeAndNonFiniteValuesStayDrawable)
{
    auto preset = presetWith({{enable1, 1}, {type1, EqResponse::Peaking}, {level1, 500}, {freq1, 1e9}, {q1, 0}});
    // Overwrites the slot that held 500, so the block is evaluated with a NaN level, together with
    // a frequency of 1e9 Hz and a Q of 0.
    preset[uint32_t(ParameterCatalogue::storage(level1)->slot)] = std::nanf("");
    const auto response = EqResponse::blockResponse(peq1, preset, FrequencyResponse::logFrequencies(50));
    for (const double level : response.decibels)
        EXPECT_TRUE(std::isfinite(level));
}

TEST(EqResponseTest, BlocksAreFoundByTheirShortNames)
{
    EXPECT_EQ(EqResponse::blockNamed("PreEQ"), 16);
    EXPECT_EQ(EqResponse::blockNamed("peq 2"), 18);
    EXPECT_EQ(EqResponse::blockNamed("GEQ"), 15);
    // A name that is no EQ block gives an empty optional, not some default block.
    EXPECT_EQ(EqResponse::blockNamed("Amp"), std::nullopt);
}

TEST(EqResponseTest, LogFrequenciesRunFrom20HzTo20kHz)
{
    const auto frequencies = FrequencyResponse::logFrequencies(31);
    ASSERT_EQ(frequencies.size(), 31u);
    EXPECT_DOUBLE_EQ(frequencies.front(), 20.0);
    EXPECT_DOUBLE_EQ(frequencies.back(), 20000.0);
    // 31 points make 30 equal ratios over three decades, so index 15 is halfway: 20 * 10^1.5,
    // about 632.5 Hz. Linear spacing would put 10010 Hz there.
    EXPECT_NEAR(frequencies[15], std::sqrt(20.0 * 20000.0), 1e-9); // the middle, on a log scale
}
} // namespace

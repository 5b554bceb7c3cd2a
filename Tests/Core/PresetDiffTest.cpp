/*
 * Checks how two presets are compared: which changes are reported, in what words and order, and
 * which count as no change. Test values are given as the panel shows them, and set() turns them
 * into the numbers a unit stores. Apart from the test of missing parameters, each test starts from
 * playedPreset(), changes a copy and compares the two. diffTexts() reduces the result to its
 * lines, using a shared name map that knows no amp models.
 */
#include "PresetDiff.h"

#include "BlockLayouts.h"
#include "ParameterIds.h"
#include "VelorixParamMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Velorix
{
namespace
{
using namespace ParameterId;

// Built on first use and then shared. It is const, so no test can give it amp names that would
// change what another one reads.
const VelorixParamMap& catalogueNames()
{
    static const VelorixParamMap map;
    return map;
}

// Stores `shown` (display units) as the unit would for parameter `id`.
void set(VelorixData::Preset& preset, int32_t id, double shown)
{
    // The result is dereferenced unchecked, so id must be one the catalogue knows.
    const auto& info = *catalogueNames().findInfo(id);
    float unitValue = 0.0f;
    fromParameterValue({info.kind, shown}, info.kind, info.scale, unitValue);
    // Values are keyed by slot, not by id; the amp's gain, for instance, is in slot 2.
    preset.params[uint32_t(info.slot)] = unitValue;
}

// Sets a single sample, which is enough to make two impulses differ.
VelorixData::Cabinet cabinet(const std::string& name, float firstSample)
{
    VelorixData::Cabinet made;
    made.name = name;
    made.samples[0] = firstSample;
    return made;
}

// A preset that plays its own cabinet, with a few values away from their defaults.
VelorixData::Preset playedPreset()
{
    // Parameters not set here stay out of the preset and are compared by their defaults, which is
    // why a case can start from Boost's SCREAMER.
    VelorixData::Preset preset;
    preset.name = "Crunch";
    set(preset, ampGain, 5.2);
    set(preset, ampEnable, 1);
    set(preset, chorusEnable, 1);
    set(preset, chorusInsert, 0);
    set(preset, echoLevel, -16);
    set(preset, cabinetChoice, VelorixParamMap::ownCabinetValue);
    // Its name appears in a difference because the cabinet choice above is the preset's own; with
    // the matched choice the text reads MATCHED instead.
    preset.cabinet = cabinet("1x12 Open Back", 0.5f);
    return preset;
}

// Keeps the order of the entries, so comparing the lists checks the order too.
std::vector<std::string> textsOf(const std::vector<PresetDifference>& differences)
{
    std::vector<std::string> texts;
    for (const auto& difference : differences)
        texts.push_back(difference.text());
    return texts;
}

std::vector<std::string> diffTexts(const VelorixData::Preset& a, const VelorixData::Preset& b)
{
    return textsOf(PresetDiff::between(a, b, catalogueNames()));
}

TEST(PresetDiffTest, APresetHasNoDifferenceFromItself)
{
    const auto preset = playedPreset();
    EXPECT_TRUE(PresetDiff::between(preset, preset, catalogueNames()).empty());
    EXPECT_TRUE(PresetDiff::same(preset, preset, catalogueNames()));
    auto renamed = preset;
    renamed.name = "Other name";
    EXPECT_TRUE(PresetDiff::same(preset, renamed, catalogueNames())) << "the name is no part of the sound";
}

TEST(PresetDiffTest, EachKindOfChangeIsFoundInThePlayersWords)
{
    struct Case
    {
        const char* what;
        std::function<void(VelorixData::Preset&)> change;
        std::string text;
    };
    // The number of decimals follows the pair: 5.2 to 7.5 needs one, but 5.2 to 5.201 is written
    // with three on both sides, or the two would read alike.
    const std::vector<Case> cases = {
        {"a knob", [](auto& p) { set(p, ampGain, 7.5); }, "Amp: Gain 5.2 -> 7.5"},
        {"a knob with a unit", [](auto& p) { set(p, echoLevel, -10.5); }, "Echo: Level -16.0 dB -> -10.5 dB"},
        {"a block switch", [](auto& p) { set(p, chorusEnable, 0); }, "Chorus: on -> off"},
        {"a routing row", [](auto& p) { set(p, chorusInsert, 1); }, "Chorus: Routing PRE -> POST"},
        {"a chain place", [](auto& p) { set(p, boostInsert, 2); }, "Boost: Routing BOOST>FX>EQ -> FX>EQ>BOOST"},
        {"a menu by its panel caption", [](auto& p) { set(p, boostMode, 3); }, "Boost: Type SCREAMER -> FUZZ"},
        {"a fixed cabinet choice", [](auto& p) { set(p, cabinetChoice, VelorixParamMap::matchedCabinetValue); },
         "Cabinet: 1x12 Open Back -> MATCHED"},
        {"another cabinet", [](auto& p) { p.cabinet = cabinet("Desk Room", 0.25f); },
         "Cabinet: 1x12 Open Back -> Desk Room"},
        {"another impulse of the same name", [](auto& p) { p.cabinet->samples[7] = 0.1f; },
         "Cabinet: 1x12 Open Back -> 1x12 Open Back (other impulse)"},
        {"a value close to the first", [](auto& p) { set(p, ampGain, 5.201); }, "Amp: Gain 5.200 -> 5.201"},
        {"a value just below zero", [](auto& p) { set(p, ampLevel, -0.01); }, "Amp: Level 0.00 dB -> -0.01 dB"},
    };
    for (const auto& entry : cases)
    {
        const auto a = playedPreset();
        auto b = a;
        entry.change(b);
        // Comparing with a list of one also shows that the change brings no second entry with it.
        EXPECT_EQ(diffTexts(a, b), std::vector<std::string>{entry.text}) << entry.what;
        EXPECT_FALSE(PresetDiff::same(a, b, catalogueNames())) << entry.what;
    }
}

TEST(PresetDiffTest, TheEntriesCarryTheValuesAndTheUnit)
{
    const auto a = playedPreset();
    auto b = a;
    set(b, echoLevel, -10.5);
    set(b, chorusEnable, 0);
    const auto differences = PresetDiff::between(a, b, catalogueNames());
    // The entries are indexed below, so a wrong count must stop the test. Chorus comes first
    // although the echo was changed first.
    ASSERT_EQ(differences.size(), 2u);
    const auto& chorus = differences[0];
    EXPECT_EQ(chorus.kind, PresetDifference::Kind::Parameter);
    EXPECT_EQ(chorus.block, ChorusBlock);
    EXPECT_EQ(chorus.blockName, "Chorus");
    EXPECT_EQ(chorus.parameterId, chorusEnable);
    EXPECT_EQ(chorus.parameter, "Enable");
    // The entry holds display values, not stored ones, and a switch reads as 1 or 0.
    EXPECT_EQ(chorus.a, 1.0);
    EXPECT_EQ(chorus.b, 0.0);
    const auto& echo = differences[1];
    EXPECT_EQ(echo.parameter, "Level");
    EXPECT_EQ(echo.unit, "dB");
    EXPECT_EQ(echo.a, -16.0);
    EXPECT_EQ(echo.b, -10.5);
    EXPECT_EQ(echo.aText, "-16.0 dB");
    EXPECT_EQ(echo.bText, "-10.5 dB");
}

TEST(PresetDiffTest, ValuesThatReadTheSameAreNoDifference)
{
    const auto a = playedPreset();
    auto b = a;
    // Contrast with the step from 5.2 to 5.201 above, which is reported: this one is too small to
    // show.
    b.params[2] = a.params.at(2) + 1e-7f; // the gain, a float's step away
    EXPECT_TRUE(PresetDiff::same(a, b, catalogueNames()));
    b = a;
    b.params[1] = 0.9999f; // the amp's switch, still on
    EXPECT_TRUE(PresetDiff::same(a, b, catalogueNames()));
}

// Feeds in values far beyond a parameter's range and one that is not a number. The comparison must
// still return, give a text for the amp model and leave the readable side, 5.2, as it was.
TEST(PresetDiffTest, NumbersNoParameterHoldsReadWithoutHarm)
{
    const auto a = playedPreset();
    auto b = a;
    for (const int32_t id : {ampModel, loopAssignA, cabinetChoice, ampGain})
        b.params[uint32_t(catalogueNames().findInfo(id)->slot)] = 1.0e30f;
    b.params[uint32_t(catalogueNames().findInfo(ampBass)->slot)] = std::numeric_limits<float>::quiet_NaN();
    const auto differences = PresetDiff::between(a, b, catalogueNames());
    const auto entryOf = [&](int32_t id)
    {
        return std::find_if(differences.begin(), differences.end(),
                            [id](const PresetDifference& difference) { return difference.parameterId == id; });
    };
    // A search that finds nothing returns the end, which must not be dereferenced, hence the
    // ASSERT before each text is read.
    ASSERT_NE(entryOf(ampGain), differences.end());
    EXPECT_EQ(entryOf(ampGain)->aText, "5.2");
    ASSERT_NE(entryOf(ampModel), differences.end());
    EXPECT_EQ(entryOf(ampModel)->text(), "Amp: Model NONE -> Amp model 0");
    EXPECT_NE(entryOf(loopAssignA), differences.end());
    EXPECT_EQ(entryOf(cabinetChoice), differences.end()) << "any choice but the fixed three is the preset's own";
}

TEST(PresetDiffTest, BlocksComeInChainOrderAndParametersInPanelOrder)
{
    const auto a = playedPreset();
    auto b = a;
    set(b, reverbEnable, 1);
    set(b, ampMaster, 9);
    set(b, ampGain, 6);
    set(b, chorusInsert, 1);
    set(b, chorusMix, 80);
    set(b, chorusEnable, 0);
    set(b, gateEnable, 1);
    // The changes above are made out of order on purpose, so the expected list can only come from
    // sorting: Gate before Chorus, and within Chorus the switch, Mix, then Routing. The cabinet
    // comes last.
    b.cabinet = cabinet("Desk Room", 0.25f);
    EXPECT_EQ(diffTexts(a, b), (std::vector<std::string>{
                                   "Gate: off -> on",
                                   "Chorus: on -> off",
                                   "Chorus: Mix 50 % -> 80 %",
                                   "Chorus: Routing PRE -> POST",
                                   "Amp: Gain 5.2 -> 6.0",
                                   "Amp: Master 5.0 -> 9.0",
                                   "Reverb: off -> on",
                                   "Cabinet: 1x12 Open Back -> Desk Room",
                               }));
}

TEST(PresetDiffTest, AMissingParameterCountsAsItsDefault)
{
    // Both presets start empty, so a value on one side meets a gap on the other. A gain of 5.0
    // against a gap is no difference, while 6.0 reads as 5.0 -> 6.0, and the other way round when
    // swapped.
    VelorixData::Preset a;
    VelorixData::Preset b;
    set(b, ampGain, 5.0); // the default
    set(b, echoLevel, -16);
    EXPECT_TRUE(PresetDiff::same(a, b, catalogueNames()));
    set(b, ampGain, 6.0);
    EXPECT_EQ(diffTexts(a, b), std::vector<std::string>{"Amp: Gain 5.0 -> 6.0"});
    EXPECT_EQ(diffTexts(b, a), std::vector<std::string>{"Amp: Gain 6.0 -> 5.0"});
}

TEST(PresetDiffTest, TheAmpModelReadsTheUnitsNames)
{
    // A map of its own, since naming the models changes it. The presets hold just the numbers 3
    // and 8; the same pair reads "Plexi -> Tweed" with this map and falls back to "Amp model 3"
    // and "Amp model 8" with the shared one.
    VelorixParamMap names;
    names.setAmpList({{3, "Plexi"}, {8, "Tweed"}});
    auto a = playedPreset();
    set(a, ampModel, 3);
    auto b = a;
    set(b, ampModel, 8);
    EXPECT_EQ(textsOf(PresetDiff::between(a, b, names)), std::vector<std::string>{"Amp: Model Plexi -> Tweed"});
    EXPECT_EQ(diffTexts(a, b), std::vector<std::string>{"Amp: Model Amp model 3 -> Amp model 8"})
        << "without the unit's names";
}
} // namespace
} // namespace Velorix

/*
 * Checks how the parameter map turns catalogue rows into descriptions, and how those descriptions
 * change when the map learns more about the unit. Tests look descriptions up by id through the
 * fixture, compare them with expected numbers, and in the stateful cases call a setter or
 * updateAssignmentRange and look them up again. Ids, counts and labels are written out as
 * literals, so a change to the catalogue can require a matching change here.
 */
#include "VelorixParamMap.h"

#include "ParameterCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Velorix
{
namespace
{
// Keeps the choices' own order, so comparing the result with a list also checks the order in which
// choices are offered.
std::vector<std::string> labelsOf(const ParameterInfo& info)
{
    std::vector<std::string> labels;
    for (const Choice& choice : info.choices)
        labels.push_back(choice.label);
    return labels;
}

// A choice of the wrong kind is reported but still collected, so the caller's comparison runs as
// well. The numbers come back as double because that is how a value is held even when its kind is
// Integer.
std::vector<double> valuesOf(const ParameterInfo& info)
{
    std::vector<double> values;
    for (const Choice& choice : info.choices)
    {
        EXPECT_EQ(choice.value.kind, ParameterValue::Integer);
        values.push_back(choice.value.value);
    }
    return values;
}

ParameterValue real(double value)
{
    return {ParameterValue::Real, value};
}

class VelorixParamMapTest : public testing::Test
{
protected:
    // A missing id records a failure naming it and yields an empty description, so the test goes
    // on without dereferencing null. EXPECT is needed here because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    const ParameterInfo& info(int32_t id) const
    {
        const ParameterInfo* found = map.findInfo(id);
        EXPECT_NE(found, nullptr) << id;
        // Static, so the returned reference stays valid after the call.
        static const ParameterInfo none;
        return found != nullptr ? *found : none;
    }

    // gtest builds a new fixture for each test, so amp lists, names and ranges set in one test do
    // not reach the next.
    VelorixParamMap map;
};

TEST_F(VelorixParamMapTest, RowsWithoutPositionHaveNoDescription)
{
    for (const int32_t id : {0, 11, 26, 89, 141, 281, 52, 398})
        EXPECT_EQ(map.findInfo(id), nullptr) << id;

    size_t shown = 0;
    // A negative position marks a row the map leaves out; position 0 still counts as shown.
    for (const CatalogueRow& row : ParameterCatalogue::rows())
        shown += row.position >= 0 ? 1 : 0;
    EXPECT_EQ(map.allInfos().size(), shown);
    EXPECT_EQ(shown, 370u);
}

// EXPECT_EQ compares doubles exactly. Scaled expectations are therefore written as products such
// as 0.01 * 10, since a decimal literal might differ in the last bit.
TEST_F(VelorixParamMapTest, DescriptionsHoldScaledValues)
{
    const ParameterInfo& gain = info(3);
    EXPECT_EQ(gain.name, "Gain");
    EXPECT_EQ(gain.kind, ParameterValue::Real);
    EXPECT_EQ(gain.minimum, real(0.0));
    EXPECT_EQ(gain.maximum, real(10.0));
    EXPECT_EQ(gain.defaultValue, real(5.0));
    EXPECT_EQ(gain.step, 0.01 * 10);
    EXPECT_EQ(gain.scale, 10.0);
    EXPECT_EQ(gain.decimals, 1);
    EXPECT_TRUE(gain.choices.empty());

    // Scaling down: 1000 to 20000 at a factor of 0.001 is described as 1 to 20 kHz, in steps of
    // 0.1.
    const ParameterInfo& rolloff = info(15);
    EXPECT_EQ(rolloff.minimum.value, 1000 * 0.001);
    EXPECT_EQ(rolloff.maximum.value, 20000 * 0.001);
    EXPECT_EQ(rolloff.step, 100 * 0.001);
    EXPECT_EQ(rolloff.unit, UnitKiloHertz);

    // Scaling up: 0.425 at a factor of 1000 becomes 425, and the step becomes 1.
    const ParameterInfo& time = info(39);
    EXPECT_EQ(time.defaultValue.value, 0.425 * 1000);
    EXPECT_EQ(time.step, 0.001 * 1000);

    const ParameterInfo& enable = info(14);
    EXPECT_EQ(enable.slot, 0);
    EXPECT_EQ(enable.shortId, 14);
    EXPECT_EQ(enable.block, 2);
    EXPECT_EQ(enable.scope, ScopeGlobal);
    EXPECT_EQ(enable.position, 1);
    EXPECT_EQ(enable.style, StyleList);
    EXPECT_EQ(enable.defaultValue, (ParameterValue{ParameterValue::Integer, 3.0}));
}

// Choice values run upwards one by one from the minimum, so the last is minimum + count - 1: 25
// choices from -1 end at 23, and 49 from -24 end at 24.
TEST_F(VelorixParamMapTest, ChoicesCountFromTheRoundedMinimum)
{
    EXPECT_EQ(valuesOf(info(2)), (std::vector<double>{0, 1}));
    EXPECT_EQ(labelsOf(info(2)), (std::vector<std::string>{"  BYPASSED", "   ACTIVE"}));

    const std::vector<double> buttons = valuesOf(info(263));
    // Stops the test on a wrong count, because front() and back() are undefined on an empty
    // vector.
    ASSERT_EQ(buttons.size(), 25u);
    EXPECT_EQ(buttons.front(), -1);
    EXPECT_EQ(buttons.back(), 23);

    const std::vector<double> shifts = valuesOf(info(378));
    ASSERT_EQ(shifts.size(), 49u);
    EXPECT_EQ(shifts.front(), -24);
    EXPECT_EQ(shifts.back(), 24);

    EXPECT_EQ(valuesOf(info(148)).front(), 1); // contrast starts at level 1
}

TEST_F(VelorixParamMapTest, AmpListFeedsModelAndCabinetChoices)
{
    // Before the unit is read: the catalogue's place-holders.
    EXPECT_EQ(labelsOf(info(1)).size(), 5u);

    // An empty list still replaces the place-holders, leaving just the fixed entries. Note that -1
    // stands for "NONE" in parameter 1 but for "MATCHED" in parameter 13.
    map.setAmpList({});
    EXPECT_EQ(labelsOf(info(1)), std::vector<std::string>{"NONE"});
    EXPECT_EQ(valuesOf(info(1)), std::vector<double>{-1});
    EXPECT_EQ(labelsOf(info(13)), (std::vector<std::string>{"NONE", "FILTER ONLY", "MATCHED"}));
    EXPECT_EQ(valuesOf(info(13)), (std::vector<double>{-3, -2, -1}));

    // Ids with a gap show that an amp choice carries the amp's own id, 7 or 42, and not its place
    // in the list.
    map.setAmpList({{7, "Plexi"}, {42, "Clean"}});
    EXPECT_EQ(labelsOf(info(1)), (std::vector<std::string>{"NONE", "Plexi", "Clean"}));
    EXPECT_EQ(valuesOf(info(1)), (std::vector<double>{-1, 7, 42}));
    EXPECT_EQ(labelsOf(info(13)), (std::vector<std::string>{"NONE", "FILTER ONLY", "MATCHED", "Plexi", "Clean"}));
    EXPECT_EQ(map.ampList().size(), 2u);
}

TEST_F(VelorixParamMapTest, UserCabinetsFollowTheAmpModels)
{
    std::vector<std::string> names;
    for (int i = 0; i < userCabinetCount; ++i)
        names.push_back("Cab " + std::to_string(i));

    map.setUserCabinetNames(names);
    EXPECT_EQ(info(13).choices.size(), 3u + 32u);

    // Setting the amps after the names checks that rebuilding the choices keeps the cabinets:
    // three fixed entries, then amps, then cabinets. Cabinet i has the value 10000 + i, so its
    // value does not depend on how many amps come before it.
    map.setAmpList({{3, "Tweed"}});
    const ParameterInfo& cabinet = info(13);
    ASSERT_EQ(cabinet.choices.size(), 3u + 1u + 32u);
    EXPECT_EQ(cabinet.choices[3].label, "Tweed");
    EXPECT_EQ(cabinet.choices[3].value.value, 3);
    EXPECT_EQ(cabinet.choices[4].label, "Cab 0");
    EXPECT_EQ(cabinet.choices[4].value.value, 10000);
    EXPECT_EQ(cabinet.choices.back().label, "Cab 31");
    EXPECT_EQ(cabinet.choices.back().value.value, 10031);
    EXPECT_EQ(map.userCabinetNames(), names);
}

// Only the label moves with the offset; the value stays zero-based. With offset 1, the preset of
// value 127 is labelled "128". "LAST USED" comes on top of the 128 presets, which makes 129
// choices.
TEST_F(VelorixParamMapTest, PresetNumberOffsetRelabelsDefaultPreset)
{
    for (const int32_t offset : {0, 1})
    {
        map.setPresetNumberOffset(offset);
        const ParameterInfo& defaultPreset = info(368);
        ASSERT_EQ(defaultPreset.choices.size(), 129u);
        EXPECT_EQ(defaultPreset.choices[0].label, "LAST USED");
        EXPECT_EQ(defaultPreset.choices[0].value.value, -1);
        EXPECT_EQ(defaultPreset.choices[1].label, std::to_string(offset));
        EXPECT_EQ(defaultPreset.choices[1].value.value, 0);
        EXPECT_EQ(defaultPreset.choices[128].label, std::to_string(127 + offset));
        EXPECT_EQ(defaultPreset.choices[128].value.value, 127);
    }
}

TEST_F(VelorixParamMapTest, AssignmentTargetsArePresetRealParameters)
{
    const ParameterInfo& assignA = info(83);
    ASSERT_FALSE(assignA.choices.empty());
    EXPECT_EQ(assignA.choices.front().label, "NONE");
    EXPECT_EQ(assignA.choices.front().value.value, -1);
    EXPECT_EQ(assignA.choices, info(86).choices);

    // Real preset parameters that are still not offered as targets. Among them are 84, 85, 87 and
    // 88, the range ends that updateAssignmentRange rewrites.
    const std::set<int32_t> excluded{81, 82, 84, 85, 87, 88};
    std::set<int32_t> targets;
    // Starts at 1 because the first choice is "NONE", whose -1 has no description to look up.
    for (size_t i = 1; i < assignA.choices.size(); ++i)
    {
        const auto id = int32_t(assignA.choices[i].value.value);
        const ParameterInfo& target = info(id);
        EXPECT_EQ(target.scope, ScopePreset) << id;
        EXPECT_EQ(target.kind, ParameterValue::Real) << id;
        EXPECT_EQ(excluded.count(id), 0u) << id;
        targets.insert(id);
    }

    // Counts the eligible parameters independently. The set drops duplicates, so matching both its
    // size and the list's size shows that none is missing or listed twice.
    size_t expected = 0;
    for (const auto& [id, parameter] : map.allInfos())
        expected += parameter.scope == ScopePreset && parameter.kind == ParameterValue::Real && !excluded.count(id);
    EXPECT_EQ(targets.size(), expected);
    EXPECT_EQ(assignA.choices.size(), expected + 1);

    // Catalogue order and block short names.
    EXPECT_EQ(assignA.choices[1].label, "Amp: Gain");
    EXPECT_EQ(assignA.choices[1].value.value, 3);
    EXPECT_EQ(assignA.choices[2].label, "Amp: Bass");
    // Searched by value, as the place of id 194 in the list is not fixed here. Its label joins the
    // block's short name and the parameter's name.
    const auto mix = std::find_if(assignA.choices.begin(), assignA.choices.end(),
                                  [](const Choice& choice) { return choice.value.value == 194; });
    ASSERT_NE(mix, assignA.choices.end());
    EXPECT_EQ(mix->label, "Echo: 1 Mix");
}

TEST_F(VelorixParamMapTest, AssignmentRangeFollowsTheTarget)
{
    // A copy, not a reference, so that it keeps the state from before the update.
    const ParameterInfo before = info(84);

    map.updateAssignmentRange(83, 17); // "Bottom", -12 to 12 dB
    for (const int32_t id : {84, 85})
    {
        const ParameterInfo& range = info(id);
        EXPECT_EQ(range.kind, ParameterValue::Real);
        EXPECT_EQ(range.minimum, real(-12));
        EXPECT_EQ(range.maximum, real(12));
        EXPECT_EQ(range.unit, UnitDecibel);
        EXPECT_EQ(range.step, 0.5);
        EXPECT_EQ(range.decimals, 1);
        EXPECT_EQ(range.style, StyleRange);
    }
    // The two ends start at the target's own limits, so a new assignment covers its whole range.
    EXPECT_EQ(info(84).defaultValue, real(-12));
    EXPECT_EQ(info(85).defaultValue, real(12));

    // The range parameters keep who they are.
    EXPECT_EQ(info(84).name, before.name);
    EXPECT_EQ(info(84).slot, before.slot);
    EXPECT_EQ(info(84).position, before.position);
    EXPECT_EQ(info(84).block, before.block);

    // Assignment B is untouched.
    EXPECT_EQ(info(87).minimum, real(0));
    EXPECT_EQ(info(87).maximum, real(1));
    EXPECT_EQ(info(87).decimals, 2);
}

TEST_F(VelorixParamMapTest, AssignmentWithoutTargetGetsUnitRange)
{
    // Gives the ends a -12 to 12 range first, so the "NONE" pass has to put the unit range back
    // and cannot pass on the initial values.
    map.updateAssignmentRange(86, 17);
    for (const int32_t target : {-1, 11, 9999}) // "NONE", a row not in the map, an unknown id
    {
        SCOPED_TRACE(target);
        map.updateAssignmentRange(86, target);
        for (const int32_t id : {87, 88})
        {
            const ParameterInfo& range = info(id);
            EXPECT_EQ(range.kind, ParameterValue::Real);
            EXPECT_EQ(range.minimum, real(0));
            EXPECT_EQ(range.maximum, real(1));
            // Without a target both ends default to the middle, 0.5, instead of to opposite
            // limits.
            EXPECT_EQ(range.defaultValue, real(0.5));
            EXPECT_EQ(range.decimals, 1);
            EXPECT_EQ(range.scale, 1.0);
            EXPECT_EQ(range.step, 0.1);
            EXPECT_EQ(range.style, StyleRange);
            EXPECT_EQ(range.unit, UnitNone);
        }
    }
}

TEST_F(VelorixParamMapTest, OtherAssignmentIdsChangeNothing)
{
    // Plain auto copies the whole container, so later changes in the map cannot alter what is
    // compared against.
    const auto before = map.allInfos();
    // 85 is itself a range end and 0 has no description; neither is an assignment such as 83 or
    // 86, so both calls must be ignored.
    map.updateAssignmentRange(85, 17);
    map.updateAssignmentRange(0, -1);
    EXPECT_EQ(map.allInfos().size(), before.size());
    for (const int32_t id : {84, 85, 87, 88})
    {
        EXPECT_EQ(info(id).minimum, before.at(id).minimum);
        EXPECT_EQ(info(id).maximum, before.at(id).maximum);
        EXPECT_EQ(info(id).defaultValue, before.at(id).defaultValue);
    }
}

// Ids are listed by position within the block, not by number: 37 comes before 36 in block 4.
// Blocks 0 and 24 give an empty list.
TEST_F(VelorixParamMapTest, BlockParameterIdsFollowPositions)
{
    EXPECT_EQ(map.blockParameterIds(1), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 263}));
    // Scope-0 pedals and the hidden heel/toe settings are left out.
    EXPECT_EQ(map.blockParameterIds(12), (std::vector<int32_t>{77, 78, 310, 375, 79, 80, 83, 84, 85, 86, 87, 88, 280}));
    const std::vector<int32_t> echo = map.blockParameterIds(4);
    // Guards the begin() + 4 below, which needs at least four ids.
    ASSERT_EQ(echo.size(), 43u);
    EXPECT_EQ((std::vector<int32_t>(echo.begin(), echo.begin() + 4)), (std::vector<int32_t>{35, 37, 36, 191}));
    EXPECT_EQ(echo.back(), 265);
    EXPECT_TRUE(map.blockParameterIds(0).empty());
    EXPECT_TRUE(map.blockParameterIds(24).empty());
    EXPECT_EQ(map.blockParameterIds(20).size(), 38u);
}

// A block without a short name gives an empty optional, not an empty string.
TEST_F(VelorixParamMapTest, BlockShortNames)
{
    EXPECT_EQ(map.blockShortName(4), std::optional<std::string>("Echo"));
    EXPECT_EQ(map.blockShortName(23), std::optional<std::string>("Psh"));
    EXPECT_FALSE(map.blockShortName(21).has_value());
    EXPECT_FALSE(map.blockShortName(0).has_value());
}
} // namespace
} // namespace Velorix

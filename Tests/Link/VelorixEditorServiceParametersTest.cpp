// Parameter access: reading from the mirror, live changes and their
// follow-ups, copying and pasting a block.
#include "ParameterCatalogue.h"
#include "ServiceTestRig.h"

#include <gtest/gtest.h>

using namespace Velorix;
using namespace Velorix::Testing;
using State = VelorixEditorService::State;

namespace
{
// The id is what the service and the messages use, while params is keyed by slot, one lower here:
// id 3 is slot 2. The shown value is ten times the stored one, so 2.5 is kept and sent as 0.25.
constexpr int32_t ampGain = 3;  // preset, slot 2, shown 0 to 10
// Unlike the gain, the level is stored as shown: -6 dB is kept as -6.0 in slot 8.
constexpr int32_t ampLevel = 9; // preset, slot 8, -24 to 24 dB
constexpr int32_t ampBlock = 1;
// Copying this block also brings the cabinet's samples and name along; copying the amp block does
// not.
constexpr int32_t cabinetBlock = 2;

ParameterValue real(double value)
{
    return {ParameterValue::Real, value};
}

// Takes a double because the value field holds one for either kind. It serves parameters that pick
// something, such as a target's id, or -1 for no target.
ParameterValue integer(double value)
{
    return {ParameterValue::Integer, value};
}

// Returns true only if the call was accepted and its callback came, so the unit's log and the
// mirror can be checked straight afterwards.
bool setAndWait(ServiceTestRig& rig, int32_t id, ParameterValue value)
{
    DoneFlag done;
    return rig.service.setParameterValue(id, value, done.callback()).ok && done.wait();
}

// The unit's parameter ids of the SET_PARAMETER messages it received.
std::vector<uint32_t> liveIds(ServiceTestRig& rig)
{
    // The order of arrival and any repeats are kept, so comparing the whole vector also checks the
    // order of sending and that nothing extra went out.
    std::vector<uint32_t> ids;
    for (const auto& [id, value] : rig.link.unit->setParameterLog())
        ids.push_back(id);
    return ids;
}
} // namespace

// The unit's preset is prepared before attaching, because the refresh is what fills the mirror
// that these reads come from.
TEST(VelorixEditorServiceParametersTest, ReadsComeFromTheMirrorOrTheDefault)
{
    ServiceTestRig rig;
    auto& unit = *rig.link.unit;
    auto preset = unit.preset(0);
    // Slot 2 is the gain: 0.75 stored reads back as 7.5.
    preset.params[2] = 0.75f;
    // With slot 8 missing, the level has no stored value, and the read must fall back to the
    // default instead of failing.
    preset.params.erase(8);
    unit.setPreset(0, preset);
    unit.setCurrentProgram(0);
    ASSERT_TRUE(rig.attachAndRefresh());

    ParameterValue value;
    ASSERT_TRUE(rig.service.getParameterValue(ampGain, value).ok);
    EXPECT_EQ(value.kind, ParameterValue::Real);
    EXPECT_NEAR(value.value, 7.5, 1e-6);
    ASSERT_TRUE(rig.service.getParameterValue(ampLevel, value).ok);
    EXPECT_EQ(value.value, 0.0); // the default, scaled

    // The pedal is a known parameter that can be sent, but it belongs to neither the preset nor
    // the globals. Reading it fails with the same message as an id that does not exist.
    EXPECT_STREQ(rig.service.getParameterValue(ParameterId::loopPedalA, value).message, "No scope for parameter");
    EXPECT_STREQ(rig.service.getParameterValue(99999, value).message, "No scope for parameter");
    ParameterInfo info;
    EXPECT_STREQ(rig.service.getParameterInfo(99999, info).message, "Parameter info not found");
    // A parameter that is not shown is reported just like an unknown id.
    EXPECT_STREQ(rig.service.getParameterInfo(11, info).message, "Parameter info not found"); // "Sag"
}

TEST(VelorixEditorServiceParametersTest, ChangeSendsLiveValueAndUpdatesMirror)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    rig.listener.clear();

    ASSERT_TRUE(setAndWait(rig, ampGain, real(2.5)));
    // Exactly one message: a plain value has no follow-ups, unlike an assignment target.
    ASSERT_EQ(rig.link.unit->setParameterLog().size(), 1u);
    EXPECT_EQ(rig.link.unit->setParameterLog()[0].first, uint32_t(ampGain));
    EXPECT_FLOAT_EQ(rig.link.unit->setParameterLog()[0].second, 0.25f);
    EXPECT_FLOAT_EQ(rig.service.getCurrentPreset().params.at(2), 0.25f);
    // The same stored value has to be in the service's mirror and in the unit's working copy.
    EXPECT_FLOAT_EQ(rig.link.unit->preset(workingCopyIndex).params.at(2), 0.25f);
    EXPECT_TRUE(rig.service.isCurrentPresetModified());
    EXPECT_EQ(rig.listener.count("parameter"), 1);
    // A changed value alone alters no ranges or labels, so listeners are not told to reload
    // everything.
    EXPECT_EQ(rig.listener.count("allData"), 0);
}

// The value goes out live but has no place in the mirror. Whole presets and globals are compared,
// so a write to any wrong slot would be noticed too.
TEST(VelorixEditorServiceParametersTest, ScopeNoneParameterChangesNoMirror)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    const auto before = rig.service.getCurrentPreset();
    const auto globalsBefore = rig.service.getGlobals();

    ASSERT_TRUE(setAndWait(rig, ParameterId::loopPedalA, real(40)));
    EXPECT_EQ(liveIds(rig), std::vector<uint32_t>{ParameterId::loopPedalA});
    EXPECT_EQ(rig.service.getCurrentPreset(), before);
    EXPECT_EQ(rig.service.getGlobals(), globalsBefore);
    EXPECT_FALSE(rig.service.isCurrentPresetModified());
}

// A new target changes what the two range ends mean, so setting it sends three messages in order:
// the assignment, the minimum and the maximum.
TEST(VelorixEditorServiceParametersTest, NewAssignmentTargetSendsItsRange)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    rig.listener.clear();

    // The value of an assignment is the id of its target, here 9 for the level, whose range of -24
    // to 24 dB then turns up in the two follow-ups.
    ASSERT_TRUE(setAndWait(rig, ParameterId::loopAssignA, integer(ampLevel)));
    const auto log = rig.link.unit->setParameterLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].first, uint32_t(ParameterId::loopAssignA));
    EXPECT_EQ(log[1].first, uint32_t(ParameterId::loopMinA));
    EXPECT_FLOAT_EQ(log[1].second, -24.0f);
    EXPECT_EQ(log[2].first, uint32_t(ParameterId::loopMaxA));
    EXPECT_FLOAT_EQ(log[2].second, 24.0f);
    EXPECT_EQ(rig.listener.count("parameter"), 1);
    // One full reload is announced besides the single parameter change, since the descriptions of
    // the range ends have changed as well.
    EXPECT_EQ(rig.listener.count("allData"), 1);
    ParameterInfo minimum;
    // The description follows the target: the minimum now carries the level's unit.
    ASSERT_TRUE(rig.service.getParameterInfo(ParameterId::loopMinA, minimum).ok);
    EXPECT_EQ(minimum.unit, UnitDecibel);

    // Back to "NONE": both ends at 0.5.
    ASSERT_TRUE(setAndWait(rig, ParameterId::loopAssignA, integer(-1)));
    const auto none = rig.link.unit->setParameterLog();
    // The log keeps growing, so the second change adds entries 3 to 5: the assignment at 3, then
    // the two ends at 4 and 5.
    ASSERT_EQ(none.size(), 6u);
    EXPECT_FLOAT_EQ(none[4].second, 0.5f);
    EXPECT_FLOAT_EQ(none[5].second, 0.5f);
}

TEST(VelorixEditorServiceParametersTest, PresetNumberOffsetRelabelsAndNumbers)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    // The offset is set to 0 first, so that the later change to 1 is a real one whatever the unit
    // started with.
    ASSERT_TRUE(setAndWait(rig, ParameterId::globalPresetIndex, integer(0)));
    EXPECT_EQ(rig.service.formatPresetNumber(0), "000");
    EXPECT_EQ(rig.service.formatPresetNumber(127), "127");

    rig.listener.clear();
    ASSERT_TRUE(setAndWait(rig, ParameterId::globalPresetIndex, integer(1)));
    EXPECT_EQ(rig.listener.count("allData"), 1);
    // The offset is added to the index for display only: index 0 becomes 001 and index 127 becomes
    // 128.
    EXPECT_EQ(rig.service.formatPresetNumber(0), "001");
    EXPECT_EQ(rig.service.formatPresetNumber(127), "128");
    ParameterInfo defaultPreset;
    ASSERT_TRUE(rig.service.getParameterInfo(ParameterId::globalDefaultPreset, defaultPreset).ok);
    // The list has 128 presets and one entry ahead of them, so a preset's place is its index plus
    // one: index 0 is at place 1 and index 127 at place 128.
    ASSERT_EQ(defaultPreset.choices.size(), 129u);
    EXPECT_EQ(defaultPreset.choices[1].label, "1");
    EXPECT_EQ(defaultPreset.choices[128].label, "128");
}

TEST(VelorixEditorServiceParametersTest, RefusedLiveMessageLeavesMirrorAndListenersAlone)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    const auto before = rig.service.getCurrentPreset();
    rig.listener.clear();
    rig.link.unit->unplug();
    // The test goes on only after the link has noticed the loss, so the change meets a closed link
    // and not one that is still closing.
    ASSERT_TRUE(eventually([&] { return rig.link.protocol->getState() != LinkState::Open; }));

    DoneFlag done;
    // Neither result is checked, because the change may be refused at once or fail later. What
    // matters is that mirror and listeners stay untouched either way.
    rig.service.setParameterValue(ampGain, real(9), done.callback());
    done.wait();
    EXPECT_EQ(rig.service.getCurrentPreset(), before);
    EXPECT_EQ(rig.listener.count("parameter"), 0);
    EXPECT_TRUE(rig.settledAfterFault());
}

TEST(VelorixEditorServiceParametersTest, CopyCollectsTheBlockAndTheCabinet)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    std::mutex mutex;
    std::optional<VelorixEditorService::CopiedParameterData> copied;
    // The callback captures locals by reference and fills them under the mutex; waiting for idle
    // after each copy ensures it has run before they are read.
    auto keep = [&](VelorixEditorService::CopiedParameterData data)
    {
        std::lock_guard<std::mutex> lock(mutex);
        copied = std::move(data);
    };

    ASSERT_TRUE(rig.service.copyBlockParameters(ampBlock, keep).ok);
    ASSERT_TRUE(rig.waitIdle());
    {
        // The lock is held in a block of its own and released before the next copy; otherwise that
        // copy's callback would block on the mutex and the service could not become idle.
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_TRUE(copied.has_value());
        EXPECT_FALSE(copied->cabinet.has_value());
        ParameterValue gain;
        rig.service.getParameterValue(ampGain, gain);
        EXPECT_EQ(copied->values.at(ampGain), gain);
        EXPECT_EQ(copied->values.count(11), 0u); // "Sag" is not shown
        // Emptied so that the second half cannot pass on the result of the first copy.
        copied.reset();
    }

    ASSERT_TRUE(rig.service.copyBlockParameters(cabinetBlock, keep).ok);
    ASSERT_TRUE(rig.waitIdle());
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_TRUE(copied.has_value());
    ASSERT_TRUE(copied->cabinet.has_value());
    EXPECT_EQ(copied->cabinet->samples, rig.link.unit->currentCabinet().samples);
    EXPECT_EQ(copied->cabinet->name, rig.link.unit->currentCabinet().name);
    // The cabinet travels as data, so the choice that selects one is left out of the copied
    // values.
    EXPECT_EQ(copied->values.count(ParameterId::cabinetChoice), 0u);
}

TEST(VelorixEditorServiceParametersTest, CopyOfABlockWithoutStoredValuesIsEmpty)
{
    ServiceTestRig rig;
    auto preset = rig.link.unit->preset(0);
    preset.params.clear();
    rig.link.unit->setPreset(0, preset);
    rig.link.unit->setCurrentProgram(0);
    ASSERT_TRUE(rig.attachAndRefresh());
    std::atomic<bool> called{false};
    // The start value cannot be mistaken for the expected 1, and the separate flag shows that the
    // callback ran at all.
    std::atomic<size_t> size{99};
    // The amp block's one global parameter ("PowerAmp") still has its value.
    ASSERT_TRUE(rig.service
                    .copyBlockParameters(ampBlock,
                                         [&](VelorixEditorService::CopiedParameterData data)
                                         {
                                             size = data.values.size();
                                             called = true;
                                         })
                    .ok);
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_TRUE(called);
    EXPECT_EQ(size.load(), 1u);
}

// Values go out by ascending id with a pause for each one sent, and the listener hears of the
// paste once as a whole, not once per value.
TEST(VelorixEditorServiceParametersTest, PasteSendsEveryValuePacedAndMarksModified)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    rig.listener.clear();
    VelorixEditorService::CopiedParameterData data;
    data.values[ampGain] = real(1);
    data.values[ampLevel] = real(-6);
    data.values[77777] = real(1); // no description: skipped
    // The clock's total is read beforehand, so only the pauses of the paste itself are counted.
    const auto sleptBefore = rig.clock.sleptMs.load();

    ASSERT_TRUE(rig.service.pasteParameters(data).ok);
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(liveIds(rig), (std::vector<uint32_t>{ampGain, ampLevel}));
    // Two values sent give 200 ms, or 100 ms each; the skipped id adds no pause.
    EXPECT_EQ(rig.clock.sleptMs.load() - sleptBefore, 200);
    EXPECT_FLOAT_EQ(rig.service.getCurrentPreset().params.at(8), -6.0f);
    EXPECT_TRUE(rig.service.isCurrentPresetModified());
    EXPECT_EQ(rig.listener.count("parameter"), 0);
    EXPECT_EQ(rig.listener.count("currentPreset"), 1);
}

TEST(VelorixEditorServiceParametersTest, PasteStopsAtTheFirstRefusedValue)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    const auto before = rig.service.getCurrentPreset().params;
    VelorixEditorService::CopiedParameterData data;
    data.values[ampGain] = real(1);
    // Ids 4 and 5 are slots 3 and 4, which are checked below for being unchanged.
    data.values[4] = real(2);
    data.values[5] = real(3);
    // The unit leaves after the first value has gone out.
    rig.clock.setOnSleep(
        [&]
        {
            // The hook runs at every pause, so later ones must return early once the unit is gone.
            if (!rig.link.unit->isOnBus())
                return;
            rig.link.unit->unplug();
            // Waiting inside the pause holds the paste back until the link is down, so the second
            // value is certain to be refused.
            eventually([&] { return rig.link.protocol->getState() != LinkState::Open; });
        });

    // The call itself succeeds because the paste is only accepted here; the refusal comes later,
    // while the values are being sent.
    ASSERT_TRUE(rig.service.pasteParameters(data).ok);
    ASSERT_TRUE(rig.waitIdle());
    // The hook is removed once it has done its work, so pauses during the recovery below do not
    // run it.
    rig.clock.setOnSleep({});
    EXPECT_EQ(liveIds(rig), std::vector<uint32_t>{ampGain});
    const auto after = rig.service.getCurrentPreset().params;
    // What went out before the failure stays in the mirror: a gain of 1 is stored as 0.1. Nothing
    // is rolled back, and nothing after the refused value is applied.
    EXPECT_FLOAT_EQ(after.at(2), 0.1f);
    EXPECT_EQ(after.at(3), before.at(3));
    EXPECT_EQ(after.at(4), before.at(4));
    EXPECT_TRUE(rig.settledAfterFault());
}

TEST(VelorixEditorServiceParametersTest, PasteWithCabinetSendsItToTheCurrentPreset)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    VelorixEditorService::CopiedParameterData data;
    data.cabinet = rig.link.unit->userCabinet(3);
    // The name is longer than the unit keeps: its first 15 characters remain, including the space
    // after "cabinet".
    data.cabinet->name = "Pasted cabinet name";

    ASSERT_TRUE(rig.service.pasteParameters(data).ok);
    // Sending a cabinet takes the service through more than one step, so the test waits until it
    // is both free and Ready before looking at the unit.
    ASSERT_TRUE(eventually([&] { return !rig.service.isBusy() && rig.service.getState() == State::Ready; }));
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(rig.link.unit->currentCabinet().samples, data.cabinet->samples);
    EXPECT_EQ(rig.link.unit->currentCabinet().name, "Pasted cabinet ");
    ParameterValue choice;
    ASSERT_TRUE(rig.service.getParameterValue(ParameterId::cabinetChoice, choice).ok);
    EXPECT_EQ(choice.value, -4.0);
    // The mirror must show the shortened name too, as the unit holds it, and not the one that was
    // pasted.
    EXPECT_EQ(rig.service.getCurrentPreset().cabinet->name, "Pasted cabinet ");
}

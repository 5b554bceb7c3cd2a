// The service follows the unit: a preset changed or a knob turned on the
// unit itself reaches the mirror, a failed quick exchange brings the link
// back, and the state always names the task that runs.
#include "ParameterCatalogue.h"
#include "ServiceTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Velorix;
using namespace Velorix::Testing;
using State = VelorixEditorService::State;

namespace
{
constexpr int32_t gainId = 3;
// Slow enough that a burst of knob reports lands inside the settling time.
constexpr int followClockSpeedup = 4;

// Looks the parameter up by its storage slot and returns the raw value the unit keeps, not the
// shown one. A preset without that slot gives -1, which cannot pass for a gain here, as those run
// from 0 to 1. The id must have a storage entry in the catalogue.
float unitValueOf(const VelorixData::Preset& preset, int32_t id)
{
    const auto storage = ParameterCatalogue::storage(id);
    const auto found = preset.params.find(uint32_t(storage->slot));
    return found == preset.params.end() ? -1.0f : found->second;
}

struct FollowRig : ServiceTestRig
{
    FollowRig() : ServiceTestRig({}, std::nullopt, followClockSpeedup)
    {
        // Eight slots get their own name and gain, 0.0 for slot 0 up to 0.7 for slot 7, so a test
        // can tell from the mirror which preset was read. This comes before attaching, so that the
        // first refresh already finds these contents.
        for (int slot = 0; slot < 8; ++slot)
        {
            auto preset = link.unit->preset(slot);
            preset.name = "Slot " + std::to_string(slot);
            preset.params[uint32_t(ParameterCatalogue::storage(gainId)->slot)] = 0.1f * float(slot);
            link.unit->setPreset(slot, preset);
        }
        service.setFollowUnit(true);
    }

    float mirrorGain() const { return unitValueOf(service.getCurrentPreset(), gainId); }
};
} // namespace

TEST(VelorixEditorServiceFollowTest, AFootswitchOnTheUnitIsFollowedAndTheDroppedEditsAreHandedOver)
{
    FollowRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    ASSERT_EQ(rig.service.getCurrentPresetIndex(), 0);
    DoneFlag edited;
    ASSERT_TRUE(rig.service.setParameterValue(gainId, {ParameterValue::Real, 7.5}, edited.callback()).ok);
    ASSERT_TRUE(edited.wait());
    // Taken from the mirror once the edit is done: 7.5 on the shown scale is 0.75 in the unit's,
    // against 0.0 stored in slot 0. The preset handed over later must carry this value.
    const float editedGain = rig.mirrorGain();
    ASSERT_TRUE(rig.service.isCurrentPresetModified());

    // Changes the program on the unit itself, past the service, which has to find out on its own.
    rig.link.unit->setCurrentProgram(5);

    ASSERT_TRUE(eventually([&] { return rig.service.getCurrentPresetIndex() == 5; }));
    // Waited for separately, since the new index may be visible before the listener has been told.
    ASSERT_TRUE(eventually([&] { return rig.listener.count("editsDiscarded") == 1; }));
    EXPECT_EQ(rig.service.getCurrentPreset().name, "Slot 5");
    EXPECT_FLOAT_EQ(rig.mirrorGain(), unitValueOf(rig.link.unit->preset(5), gainId));
    EXPECT_FALSE(rig.service.isCurrentPresetModified());
    const auto discarded = rig.listener.discardedEdits();
    ASSERT_EQ(discarded.size(), 1u);
    EXPECT_EQ(discarded[0].name, "Slot 0");
    EXPECT_FLOAT_EQ(unitValueOf(discarded[0], gainId), editedGain);
    EXPECT_EQ(rig.service.getState(), State::Ready);
}

TEST(VelorixEditorServiceFollowTest, AKnobSweptOnTheUnitIsReadOnceAfterItSettles)
{
    FollowRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    ASSERT_TRUE(rig.waitIdle());
    // Drops the reads of the first refresh, so the count below covers the knob alone.
    rig.link.unit->clearHostMessages();

    for (float value : {0.2f, 0.4f, 0.6f, 0.8f})
        ASSERT_TRUE(rig.link.unit->turnKnob(gainId, value));

    ASSERT_TRUE(eventually([&] { return rig.mirrorGain() == 0.8f && rig.service.isCurrentPresetModified(); }));
    EXPECT_EQ(rig.readsOf(DataBlockType::PresetData), 1);
    EXPECT_EQ(rig.service.getCurrentPresetIndex(), 0);
    EXPECT_EQ(rig.listener.count("editsDiscarded"), 0);
}

TEST(VelorixEditorServiceFollowTest, AnIdleServiceOnlyAsksWhichPresetPlays)
{
    FollowRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    ASSERT_TRUE(rig.waitIdle());
    rig.link.unit->clearHostMessages();
    rig.listener.clear();
    // Three program requests mean the service has gone round several times while idle, so other
    // traffic it sends on the way would be in the log.
    ASSERT_TRUE(eventually([&] { return rig.messagesOfType(PROGRAM_REQUEST) >= 3; }));
    for (const auto& message : rig.link.unit->hostMessages())
        EXPECT_EQ(message[0], PROGRAM_REQUEST);
    // The answers named the same preset each time, which is no news for the listener.
    EXPECT_EQ(rig.listener.count("currentIndex"), 0);
}

TEST(VelorixEditorServiceFollowTest, ARefusedProgramChangeLeavesTheLinkWorking)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    rig.link.unit->nackNth(PROGRAM_CHANGE, 1);

    ASSERT_TRUE(rig.service.requestChangePreset(5).ok);
    ASSERT_TRUE(rig.waitIdle());
    // A refusal is still an answer: neither the service nor the protocol may end up in an error
    // state over it.
    EXPECT_EQ(rig.service.getState(), State::Ready);
    EXPECT_NE(rig.link.protocol->getState(), LinkState::Failed);

    ASSERT_TRUE(rig.service.requestChangePreset(6).ok);
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(rig.service.getCurrentPresetIndex(), 6);
    EXPECT_EQ(rig.link.unit->currentProgram(), 6);
    EXPECT_EQ(rig.service.getState(), State::Ready);
}

TEST(VelorixEditorServiceFollowTest, AUnitThatStopsAnsweringIsShownSoUntilItAnswersAgain)
{
    for (const bool follow : {false, true})
    {
        SCOPED_TRACE(follow ? "following the unit" : "not following");
        FollowRig rig;
        // The rig's constructor has turned following on, so the first pass must turn it off again
        // before attaching.
        rig.service.setFollowUnit(follow);
        ASSERT_TRUE(rig.attachAndRefresh());
        ASSERT_TRUE(rig.waitIdle());
        // Refusing the change sends the service into recovery, and refusing as many pings as
        // recovery tries makes that fail too. Later pings are answered again.
        rig.link.unit->nackNth(PROGRAM_CHANGE, 1);
        for (int n = 1; n <= VelorixEditorService::recoveryPings; ++n)
            rig.link.unit->nackNth(PING, n);

        ASSERT_TRUE(rig.service.requestChangePreset(5).ok);
        ASSERT_TRUE(eventually([&] { return rig.listener.count("state") > 0 && !rig.service.isBusy(); }));
        // The history is searched rather than the current state, because a following service may
        // already have left Error by now.
        const auto states = rig.listener.stateHistory();
        EXPECT_NE(std::find(states.begin(), states.end(), State::Error), states.end());
        EXPECT_EQ(rig.service.getErrorMessage(), VelorixEditorService::unitDoesNotAnswer);
        if (!follow)
        {
            EXPECT_EQ(rig.service.getState(), State::Error);
            continue;
        }
        // Following, the service looks again and takes the unit back.
        ASSERT_TRUE(eventually([&] { return rig.service.getState() == State::Ready; }));
        ASSERT_TRUE(rig.service.requestChangePreset(6).ok);
        ASSERT_TRUE(eventually([&] { return rig.service.getCurrentPresetIndex() == 6; }));
        EXPECT_EQ(rig.link.unit->currentProgram(), 6);
    }
}

TEST(VelorixEditorServiceFollowTest, AQuickCabinetChoiceLeavesTheStateToTheLongTaskBehindIt)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    ASSERT_TRUE(rig.waitIdle());
    // The choice reads the cabinet's name: held up long enough for the save
    // to be queued behind it.
    rig.link.unit->delayReplyNth(READ_REQUEST, 1, 100);
    rig.listener.clear();

    ASSERT_TRUE(rig.service.setCurrentCabinetByID(-2).ok);
    DoneFlag saved;
    // Writes slot 3 back with its own contents: what counts is that a long task waits behind the
    // quick one.
    ASSERT_TRUE(rig.service.setPreset(3, rig.link.unit->preset(3), saved.callback()).ok);
    ASSERT_TRUE(saved.wait());

    // Compared whole and in order. A Ready set by the quick choice while the save was running
    // would show up as an extra entry.
    EXPECT_EQ(rig.listener.stateHistory(), (std::vector<State>{State::Ready, State::Saving, State::Ready}));
}

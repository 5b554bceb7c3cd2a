// Comparing two presets on the unit: each switch plays the other one on the
// working copy with only the values that differ, both keep their unsaved
// edits, and nothing is stored until a Save.
#include "ParameterCatalogue.h"
#include "ParameterIds.h"
#include "PresetValues.h"
#include "ServiceTestRig.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

using namespace Velorix;
using namespace Velorix::Testing;
using Held = VelorixEditorService::HeldPreset;

namespace
{
constexpr int workingCopy = VelorixEditorService::workingCopyPresetIndex;

// True once the change was accepted and its done callback ran. The && skips the wait when the
// service refuses the call. The callback itself does not prove success, so the tests check the
// resulting values.
bool setValue(VelorixEditorService& service, int32_t id, double value)
{
    DoneFlag done;
    return service.setParameterValue(id, {ParameterValue::Real, value}, done.callback()).ok && done.wait();
}

bool play(VelorixEditorService& service, const Held& held)
{
    DoneFlag done;
    return service.playPreset(held, done.callback()).ok && done.wait();
}

// Gives nothing when the service refuses the read, does not go idle in time or never delivers the
// preset. The wait has to come before the locals go away, because the callback writes to them by
// reference.
std::optional<VelorixData::Preset> readSlot(ServiceTestRig& rig, int slot)
{
    std::mutex lock;
    std::optional<VelorixData::Preset> read;
    if (!rig.service
             .getPreset(slot,
                        [&](const VelorixData::Preset& preset)
                        {
                            // The lock covers a callback that runs on another thread than the
                            // test; the final read takes it too.
                            std::lock_guard<std::mutex> guard(lock);
                            read = preset;
                        })
             .ok ||
        !rig.waitIdle())
        return std::nullopt;
    std::lock_guard<std::mutex> guard(lock);
    return read;
}
} // namespace

TEST(VelorixEditorServiceCompareTest, FiveSwitchesSendOnlyTheDifferencesKeepBothEditsAndStoreNothingUntilASave)
{
    ServiceTestRig rig;
    // Slot 1 is slot 0 with three amp knobs elsewhere.
    auto other = rig.link.unit->preset(0);
    other.name = "Other";
    other.params[slotOf(ParameterId::ampGain)] = 0.25f;
    other.params[slotOf(ParameterId::ampBass)] = 0.75f;
    other.params[slotOf(ParameterId::ampTreble)] = 0.5f;
    rig.link.unit->setPreset(1, other);
    ASSERT_TRUE(rig.attachAndRefresh());
    ASSERT_EQ(rig.service.getCurrentPresetIndex(), 0);
    const auto storedA = rig.link.unit->preset(0);
    const auto storedB = rig.link.unit->preset(1);

    // The samples of the current cabinet are read before A is held, so that each switch can tell
    // that both cabinets are the same and send parameters only.
    DoneFlag samplesRead;
    ASSERT_TRUE(rig.service
                    .startQuickTask([&](VelorixEditorService::Task&)
                                    { return rig.service.readCurrentCabinetSamples(); },
                                    samplesRead.callback())
                    .ok);
    ASSERT_TRUE(samplesRead.wait());
    ASSERT_TRUE(setValue(rig.service, ParameterId::ampGain, 9.0));
    auto a = rig.service.holdCurrentPreset();
    ASSERT_TRUE(a.modified);
    // The edit is given as the real value 9.0 but the preset holds it on its own scale, so the
    // expected number is taken from the held preset.
    const float editedGain = valueIn(a.preset, ParameterId::ampGain);
    const auto readB = readSlot(rig, 1);
    ASSERT_TRUE(readB.has_value());
    Held b{*readB, false, false, true};
    // Gain, bass, treble, and the cabinet choice: a stored preset read back
    // names the cabinet it holds (-4) where the working copy names its source.
    constexpr int differences = 4;

    for (int round = 0; round < 5; ++round)
    {
        rig.link.unit->clearHostMessages();
        ASSERT_TRUE(play(rig.service, b));
        EXPECT_EQ(rig.messagesOfType(SET_PARAMETER), differences) << "round " << round;
        EXPECT_EQ(rig.service.getLastPlayExchanges(), differences) << "the cabinets' samples are the same";
        EXPECT_EQ(rig.link.unit->preset(workingCopy).params, b.preset.params);
        EXPECT_EQ(rig.service.getCurrentPreset().name, "Other");
        EXPECT_EQ(rig.service.getCurrentPresetIndex(), 0) << "the slot stays";
        // Bass already differs between A and B, so this edit changes its value but not the number
        // of differences, which stays four in the later rounds.
        if (round == 0)
        {
            // An edit of B while it plays stays B's.
            ASSERT_TRUE(setValue(rig.service, ParameterId::ampBass, 2.0));
        }
        // B must be held again before A plays: playing overwrites the working copy, and with the
        // old held copy the next round would lose the edit of the bass.
        b = rig.service.holdCurrentPreset();

        rig.link.unit->clearHostMessages();
        ASSERT_TRUE(play(rig.service, a));
        EXPECT_EQ(rig.messagesOfType(SET_PARAMETER), differences);
        EXPECT_EQ(rig.link.unit->preset(workingCopy).params, a.preset.params);
        a = rig.service.holdCurrentPreset();
        EXPECT_EQ(rig.writesOf(DataBlockType::PresetData), 0);
    }
    EXPECT_FLOAT_EQ(valueIn(rig.service.getCurrentPreset(), ParameterId::ampGain), editedGain);
    EXPECT_TRUE(rig.service.isCurrentPresetModified()) << "A's edit is still unsaved";
    EXPECT_TRUE(rig.service.isComparing());
    EXPECT_TRUE(b.modified);
    // The edit was made in round 0 only, so by now it has come through being held and played again
    // four more times.
    EXPECT_NE(valueIn(b.preset, ParameterId::ampBass), valueIn(storedB, ParameterId::ampBass));
    EXPECT_EQ(rig.link.unit->preset(0).params, storedA.params) << "nothing stored yet";
    EXPECT_EQ(rig.link.unit->preset(1).params, storedB.params);

    DoneFlag saved;
    // The current slot stayed 0 throughout, so saving the working copy writes A to slot 0 and
    // leaves B's edit unsaved.
    ASSERT_TRUE(rig.service.saveCurrentPreset(saved.callback()).ok);
    ASSERT_TRUE(saved.wait());
    EXPECT_FLOAT_EQ(valueIn(rig.link.unit->preset(0), ParameterId::ampGain), editedGain);
    EXPECT_EQ(rig.link.unit->preset(0).name, storedA.name);
    EXPECT_EQ(rig.link.unit->preset(1).params, storedB.params) << "B's slot is left as it was";
    EXPECT_FALSE(rig.service.isCurrentPresetModified());
}

TEST(VelorixEditorServiceCompareTest, ADifferentCabinetGoesAlongAndLibraryModeRefusesToCompare)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    auto a = rig.service.holdCurrentPreset();
    // B starts as a copy of A, so only the cabinet and its choice can differ.
    auto b = a;
    VelorixData::Cabinet cabinet;
    cabinet.samples.fill(0.25f);
    cabinet.name = "Desk Room";
    b.preset.cabinet = cabinet;
    b.cabinetRead = true;
    b.preset.params[slotOf(ParameterId::cabinetChoice)] = -4.0f;

    rig.link.unit->clearHostMessages();
    ASSERT_TRUE(play(rig.service, b));
    EXPECT_GE(rig.writesOf(DataBlockType::CurrentCabinetData), 1) << "B's own cabinet plays";
    // Each parameter sent is one exchange and the cabinet takes two more: with one parameter sent,
    // the total is 3.
    const int expected = rig.messagesOfType(SET_PARAMETER) + 2;
    EXPECT_EQ(rig.service.getLastPlayExchanges(), expected);

    rig.service.endComparing();
    ASSERT_TRUE(rig.service.openLibraryPreset(a.preset).ok);
    ASSERT_TRUE(rig.waitIdle());
    // Calls the service directly, since play() would not tell a refusal from a wait that ran out.
    EXPECT_FALSE(rig.service.playPreset(b).ok);
}

TEST(VelorixEditorServiceCompareTest, AKnobOnTheUnitEditsThePresetThatPlaysAndAFootswitchEndsComparing)
{
    ServiceTestRig rig({}, std::nullopt, 4);
    rig.service.setFollowUnit(true);
    ASSERT_TRUE(rig.attachAndRefresh());
    const auto readB = readSlot(rig, 3);
    ASSERT_TRUE(readB.has_value());
    ASSERT_TRUE(play(rig.service, {*readB, false, false, true}));
    const auto name = readB->name;

    ASSERT_TRUE(rig.link.unit->turnKnob(ParameterId::ampGain, 0.9f));
    // A knob on the unit gives the test no callback to wait for, so the state is polled. The exact
    // comparison needs the value to arrive unrounded.
    ASSERT_TRUE(eventually([&] { return valueIn(rig.service.getCurrentPreset(), ParameterId::ampGain) == 0.9f; }));
    EXPECT_TRUE(rig.service.isComparing());
    EXPECT_TRUE(rig.service.isCurrentPresetModified());
    EXPECT_EQ(rig.service.getCurrentPreset().name, name) << "still B, not the slot's own preset";

    rig.link.unit->setCurrentProgram(4);
    ASSERT_TRUE(eventually([&] { return rig.service.getCurrentPresetIndex() == 4; }));
    EXPECT_FALSE(rig.service.isComparing());
    // Moving to slot 4 replaces B and its unsaved knob edit with that slot's own parameters.
    EXPECT_EQ(rig.service.getCurrentPreset().params, rig.link.unit->preset(4).params);
}

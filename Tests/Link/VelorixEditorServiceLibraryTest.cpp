// Library mode: a preset file's preset edited with no unit attached, played
// on the unit's working copy when one is, and left for the unit's own preset
// again; the unit stores nothing meanwhile.
#include "ParameterCatalogue.h"
#include "BlockLayouts.h"
#include "ParameterIds.h"
#include "PresetValues.h"
#include "ServiceTestRig.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

using namespace Velorix;
using namespace Velorix::Testing;
using State = VelorixEditorService::State;

namespace
{
// The working copy is addressed like a slot but under its own index, so the tests can compare what
// the unit plays with what slot 0 has stored.
constexpr int workingCopy = VelorixEditorService::workingCopyPresetIndex;

// Slot 0 of the virtual unit with three values changed and another name.
VelorixData::Preset libraryPresetFrom(const VelorixData::Preset& unitPreset)
{
    // A copy is changed, so the caller's preset stays as the reference to compare with. The second
    // test counts one message for each changed value, so it relies on slot 0 not already holding
    // any of these three.
    auto preset = unitPreset;
    preset.name = "From the library";
    // These are stored values, not shown ones: the gain is shown from 0 to 10, so 0.25 reads as
    // 2.5.
    preset.params[slotOf(ParameterId::ampGain)] = 0.25f;
    preset.params[slotOf(ParameterId::ampBass)] = 0.75f;
    preset.params[slotOf(ParameterId::ampTreble)] = 0.5f;
    return preset;
}

// Takes the gain as shown, so 7.5 is stored as 0.75. A refused call returns false at once, because
// && skips the wait for a callback that may not come.
bool setGain(VelorixEditorService& service, double value)
{
    DoneFlag done;
    return service.setParameterValue(ParameterId::ampGain, {ParameterValue::Real, value}, done.callback()).ok &&
           done.wait();
}
} // namespace

// Nothing is attached in this test, so every read and edit has to be answered from the mirror
// alone. The listener is never cleared either, which makes its count at the end cover the whole
// test.
TEST(VelorixEditorServiceLibraryTest, WithNoUnitThePresetIsEditedCopiedAndLeftInTheMirror)
{
    ServiceTestRig rig;
    auto preset = libraryPresetFrom(rig.link.unit->preset(0));
    VelorixData::Cabinet cabinet;
    // The samples and the name are set here, so the copy further down can be traced back to the
    // file's cabinet and not to one of the unit's.
    cabinet.samples.fill(0.5f);
    cabinet.name = "File cab";
    preset.cabinet = cabinet;
    // No callback is passed and nothing is waited for: with no unit attached, the preset has to be
    // in the mirror by the time the call returns.
    ASSERT_TRUE(rig.service.openLibraryPreset(preset).ok);
    EXPECT_TRUE(rig.service.isLibraryMode());
    EXPECT_EQ(rig.service.getState(), State::Disconnected);
    EXPECT_EQ(rig.service.getCurrentPreset().name, "From the library");
    EXPECT_FALSE(rig.service.isCurrentPresetModified());

    // The preset was opened with a gain shown as 2.5, so 7.5 is a real change and must set the
    // modified flag.
    ASSERT_TRUE(setGain(rig.service, 7.5));
    ParameterValue gain;
    ASSERT_TRUE(rig.service.getParameterValue(ParameterId::ampGain, gain).ok);
    EXPECT_DOUBLE_EQ(gain.value, 7.5);
    EXPECT_TRUE(rig.service.isCurrentPresetModified());
    EXPECT_EQ(rig.service.getState(), State::Disconnected) << "an offline edit changes no state";

    // Copying a block takes the file's cabinet along.
    std::mutex copiedLock;
    std::optional<VelorixEditorService::CopiedParameterData> copied;
    ASSERT_TRUE(rig.service
                    .copyBlockParameters(CabinetBlock,
                                         [&](VelorixEditorService::CopiedParameterData data)
                                         {
                                             std::lock_guard<std::mutex> lock(copiedLock);
                                             copied = data;
                                         })
                    .ok);
    // The copy is delivered through a callback, so the result is read only once the service is
    // idle, and under the same mutex that the callback takes.
    ASSERT_TRUE(rig.waitIdle());
    std::lock_guard<std::mutex> lock(copiedLock);
    ASSERT_TRUE(copied.has_value());
    ASSERT_TRUE(copied->cabinet.has_value());
    EXPECT_EQ(copied->cabinet->name, "File cab");

    // Saving clears the modified flag without closing the preset; leaving is a separate step.
    rig.service.markLibraryPresetSaved();
    EXPECT_FALSE(rig.service.isCurrentPresetModified());
    ASSERT_TRUE(rig.service.leaveLibraryPreset().ok);
    EXPECT_FALSE(rig.service.isLibraryMode());
    // With no unit there is no preset of its own to go back to, so the mirror ends up empty.
    EXPECT_TRUE(rig.service.getCurrentPreset().params.empty());
    // The one notification comes from the gain edit; opening, copying, saving and leaving add none
    // of this kind.
    EXPECT_EQ(rig.listener.count("parameter"), 1);
    EXPECT_FALSE(rig.service.setParameterValue(ParameterId::ampGain, {ParameterValue::Real, 1.0}, {}).ok)
        << "out of library mode nothing is taken without a unit";
}

TEST(VelorixEditorServiceLibraryTest, TheUnitPlaysTheLibraryPresetWithOnlyTheDifferencesSentAndStoresNothing)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    // Taken before the library preset is opened, this snapshot shows later that playing and
    // editing left the slot alone.
    const auto stored = rig.link.unit->preset(0);
    // The refresh has its own traffic, so the log is emptied to let the counts below cover only
    // the library preset.
    rig.link.unit->clearHostMessages();

    DoneFlag played;
    ASSERT_TRUE(rig.service.openLibraryPreset(libraryPresetFrom(stored), played.callback()).ok);
    ASSERT_TRUE(played.wait());
    EXPECT_EQ(rig.messagesOfType(SET_PARAMETER), 3) << "only the three values that differ";
    EXPECT_EQ(rig.link.unit->preset(workingCopy).params, libraryPresetFrom(stored).params);

    // 9.0 is stored as 0.9. The check compares the stored values on both sides, so the edit must
    // have reached both the unit's working copy and the mirror.
    ASSERT_TRUE(setGain(rig.service, 9.0));
    EXPECT_FLOAT_EQ(valueIn(rig.link.unit->preset(workingCopy), ParameterId::ampGain),
                    valueIn(rig.service.getCurrentPreset(), ParameterId::ampGain));
    EXPECT_EQ(rig.link.unit->preset(0).params, stored.params) << "the slot stores nothing";
    EXPECT_EQ(rig.link.unit->preset(0).name, stored.name);
    EXPECT_EQ(rig.writesOf(DataBlockType::PresetData), 0);

    // Storing it into the slot that plays saves nothing to its file.
    DoneFlag kept;
    // An explicit store is the one way the slot changes here. It writes the current preset with
    // the gain edit included, and neither ends library mode nor counts as saving the file.
    ASSERT_TRUE(rig.service.setPreset(0, rig.service.getCurrentPreset(), kept.callback()).ok);
    ASSERT_TRUE(kept.wait());
    EXPECT_EQ(rig.link.unit->preset(0).name, "From the library");
    EXPECT_TRUE(rig.service.isLibraryMode());
    EXPECT_TRUE(rig.service.isCurrentPresetModified()) << "the file's edits are still unsaved";

    DoneFlag left;
    ASSERT_TRUE(rig.service.leaveLibraryPreset(left.callback()).ok);
    ASSERT_TRUE(left.wait());
    EXPECT_FALSE(rig.service.isLibraryMode());
    // The slot is read again because it now holds the library preset; the earlier snapshot no
    // longer says what leaving should bring back.
    const auto now = rig.link.unit->preset(0);
    EXPECT_EQ(rig.link.unit->preset(workingCopy).params, now.params);
    EXPECT_EQ(rig.service.getCurrentPreset().params, now.params);
    EXPECT_EQ(rig.service.getCurrentPreset().name, now.name);
    EXPECT_FALSE(rig.service.isCurrentPresetModified());
    EXPECT_EQ(rig.service.getState(), State::Ready);
}

// Changes made on the unit itself reach the service without a call from the test, so each one is
// polled for before its effects are checked.
TEST(VelorixEditorServiceLibraryTest, TheUnitIsFollowedAKnobEditsTheLibraryPresetAndAFootswitchEndsIt)
{
    ServiceTestRig rig({}, std::nullopt, 4);
    // Following is switched on before attaching, so it already applies when the knob is turned and
    // the program changes.
    rig.service.setFollowUnit(true);
    ASSERT_TRUE(rig.attachAndRefresh());
    DoneFlag played;
    ASSERT_TRUE(rig.service.openLibraryPreset(libraryPresetFrom(rig.link.unit->preset(0)), played.callback()).ok);
    ASSERT_TRUE(played.wait());

    // The knob takes the stored value, so 0.9 here is a gain shown as 9. It arrives unscaled,
    // which is why the exact comparison below holds.
    ASSERT_TRUE(rig.link.unit->turnKnob(ParameterId::ampGain, 0.9f));
    ASSERT_TRUE(eventually([&] { return valueIn(rig.service.getCurrentPreset(), ParameterId::ampGain) == 0.9f; }));
    EXPECT_TRUE(rig.service.isLibraryMode());
    EXPECT_TRUE(rig.service.isCurrentPresetModified());
    EXPECT_EQ(rig.service.getCurrentPreset().name, "From the library");

    rig.link.unit->setCurrentProgram(4);
    ASSERT_TRUE(eventually([&] { return rig.service.getCurrentPresetIndex() == 4; }));
    // The new index and the notice of the dropped edits are awaited separately, as one being
    // visible does not prove that the other has arrived.
    ASSERT_TRUE(eventually([&] { return rig.listener.count("editsDiscarded") == 1; }));
    EXPECT_FALSE(rig.service.isLibraryMode());
    EXPECT_EQ(rig.service.getCurrentPreset().params, rig.link.unit->preset(4).params);
    // The knob turn left the library preset modified, so the program change hands it to the
    // listener instead of dropping it silently. The name shows that it is the library preset and
    // not one of the unit's.
    const auto discarded = rig.listener.discardedEdits();
    ASSERT_EQ(discarded.size(), 1u);
    EXPECT_EQ(discarded[0].name, "From the library");
}

TEST(VelorixEditorServiceLibraryTest, AUnitAttachedWhileOfflinePlaysTheLibraryPresetAfterItsRefresh)
{
    ServiceTestRig rig;
    const auto preset = libraryPresetFrom(rig.link.unit->preset(0));
    ASSERT_TRUE(rig.service.openLibraryPreset(preset).ok);
    ASSERT_TRUE(setGain(rig.service, 3.0));
    // The snapshot holds the three library values with the gain moved from 0.25 to 0.3, so a
    // refresh that replaced the mirror with the unit's preset would show up below.
    const auto edited = rig.service.getCurrentPreset();

    ASSERT_TRUE(rig.attachAndRefresh());
    EXPECT_TRUE(rig.service.isLibraryMode());
    EXPECT_EQ(rig.service.getCurrentPreset().params, edited.params) << "the edits made offline stay";
    EXPECT_TRUE(rig.service.isCurrentPresetModified());
    // There is no further wait, so the working copy must already hold the edited preset when the
    // attach and refresh helper returns.
    EXPECT_EQ(rig.link.unit->preset(workingCopy).params, edited.params);
}

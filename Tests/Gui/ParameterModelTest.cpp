/*
 * Checks the parameter model that stands between the controls and the editor service, on a rig
 * with a virtual unit. A change made through the model is shown to followers at once and sent to
 * the unit; what the service confirms reaches them when flushUpdates runs a pass. Tests therefore
 * call settle(), which waits for the service and runs that pass, before they compare the screen
 * with the unit. A slow unit holds the service in the middle of a save for the cases that need it.
 * Undo and redo are checked by what the unit ends up with.
 */
#include "ParameterAttachment.h"
#include "ParameterKnob.h"
#include "ParameterModel.h"
#include "ServiceTestRig.h"
#include "SyntheticMouse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Velorix;
using namespace Velorix::Testing;
using State = VelorixEditorService::State;

namespace
{
// Parameter ids as the model and the service take them. The unit's log uses short ids instead,
// which gainsSent() looks up.
constexpr int32_t gainId = 3;
constexpr int32_t bassId = 4;

// Every value a subscriber of one id was shown.
struct ShownValues
{
    std::vector<double> values;
    std::unique_ptr<ParameterAttachment> attachment;

    void follow(ParameterModel& model, int32_t id)
    {
        attachment =
            std::make_unique<ParameterAttachment>(model, id, [this](double value) { values.push_back(value); });
    }
    // Gives -1 when nothing has been shown, so a missing first value fails a comparison instead of
    // reading an empty list.
    double last() const { return values.empty() ? -1.0 : values.back(); }
};

// The model is made after the unit is attached, and the first pass clears what attaching queued,
// so a test starts with nothing pending.
struct ParameterModelFixture : ::testing::Test
{
    explicit ParameterModelFixture(VirtualUnitConfig config = {}) : rig(std::move(config)) {}

    void SetUp() override
    {
        ASSERT_TRUE(rig.attachAndRefresh());
        model = std::make_unique<ParameterModel>(rig.service);
        model->flushUpdates();
    }

    void TearDown() override
    {
        // Lets the service finish its tasks while the model still exists; only then is the model
        // destroyed, and the rig after it.
        rig.waitIdle();
        model.reset();
    }

    // Waits until the service's tasks are done, then runs the pass.
    void settle()
    {
        ASSERT_TRUE(rig.waitIdle());
        model->flushUpdates();
    }

    // The gain values the unit was sent, oldest first, in the unit's own scale: a value of the
    // model divided by the parameter's scale. The count matters as much as the values, as it shows
    // changes lost or sent twice.
    std::vector<float> gainsSent() const
    {
        ParameterInfo info;
        rig.service.getParameterInfo(gainId, info);
        std::vector<float> sent;
        for (const auto& entry : rig.link.unit->setParameterLog())
            if (entry.first == uint32_t(info.shortId))
                sent.push_back(entry.second);
        return sent;
    }

    // What the service holds for the unit, which leaves out a change the model is still keeping
    // back. Comparing it with a follower's last value tells the two apart.
    double unitGain() const { return unitValue(gainId); }
    double unitValue(int32_t id) const
    {
        ParameterValue value;
        rig.service.getParameterValue(id, value);
        return value.value;
    }

    ServiceTestRig rig;
    std::unique_ptr<ParameterModel> model;
};

// A unit slow enough that a save is still running when the next line runs.
struct SlowUnitModelFixture : ParameterModelFixture
{
    // The base builds the rig in its constructor, so the configuration must be ready before it; a
    // static function can supply it at that point.
    SlowUnitModelFixture() : ParameterModelFixture(slowUnit()) {}
    static VirtualUnitConfig slowUnit()
    {
        VirtualUnitConfig config;
        config.latencyUs = 300;
        return config;
    }

    // Starts a save; the service is Saving when this returns.
    DoneFlag startSaving()
    {
        DoneFlag saved;
        EXPECT_TRUE(rig.service.saveCurrentPreset(saved.callback()).ok);
        EXPECT_EQ(rig.service.getState(), State::Saving);
        return saved;
    }
};
} // namespace

TEST_F(ParameterModelFixture, AFollowerIsShownTheValueAtOnceAndEachConfirmedChange)
{
    ShownValues gain;
    gain.follow(*model, gainId);
    // Following alone delivers the first value, with no pass needed.
    ASSERT_EQ(gain.values.size(), 1u);
    EXPECT_EQ(gain.last(), unitGain());

    model->setValue(gainId, 7.5);
    // Checked before settle(), so this is the value asked for and not yet one confirmed by the
    // unit.
    EXPECT_EQ(gain.last(), 7.5) << "the change on its way is shown";
    settle();
    ASSERT_EQ(gainsSent().size(), 1u);
    // The value goes to the unit as a float in its own scale and back, so it is compared with a
    // tolerance. The check above needs none, since nothing had been converted yet.
    EXPECT_NEAR(unitGain(), 7.5, 1e-4);
    EXPECT_NEAR(gain.last(), 7.5, 1e-4);
    EXPECT_FALSE(model->hasUnconfirmedChange(gainId));

    // The count is taken after the attachment has ended, so any later value would show as growth.
    gain.attachment.reset();
    const auto shown = gain.values.size();
    model->setValue(gainId, 2.0);
    settle();
    EXPECT_EQ(gain.values.size(), shown) << "an ended attachment is told nothing";
}

TEST_F(ParameterModelFixture, AConfirmationDuringADragDoesNotMoveTheControl)
{
    ShownValues gain;
    gain.follow(*model, gainId);
    model->beginGesture(gainId);
    model->setValue(gainId, 4.0);
    // The unit's value changes from elsewhere while the user still drags.
    ASSERT_TRUE(rig.service.setParameterValue(gainId, {ParameterValue::Real, 9.0}, {}).ok);
    settle();
    EXPECT_EQ(gain.last(), 4.0) << "the knob under the mouse stays where the user put it";
    EXPECT_EQ(model->getValue(gainId), 4.0);

    // No pass is run between this and the next check: ending the gesture must itself show the
    // value that was held back.
    model->endGesture(gainId);
    EXPECT_EQ(gain.last(), unitGain()) << "the unit's value once the drag ends";
    EXPECT_NEAR(unitGain(), 9.0, 1e-4);
}

TEST_F(ParameterModelFixture, AKnobDragIsOneGestureThatNoConfirmationInterrupts)
{
    ParameterKnob knob;
    knob.setSize(40, 40);
    // Declared after the knob, so it is destroyed first and does not outlive the control it is
    // tied to.
    ParameterAttachment attachment(*model, knob, gainId);
    SyntheticMouse mouse(knob);
    const double before = knob.getValue();
    mouse.press({20, 30});
    // Moving up raises the value: from y 30 to y 10. The button stays down, so the gesture is
    // still open when the unit's value changes below.
    mouse.moveTo({20, 10});
    ASSERT_TRUE(model->isInGesture(gainId));
    const double dragged = knob.getValue();
    ASSERT_GT(dragged, before);

    ASSERT_TRUE(rig.service.setParameterValue(gainId, {ParameterValue::Real, 9.0}, {}).ok);
    settle();
    EXPECT_EQ(knob.getValue(), dragged) << "the knob under the mouse stays put";

    mouse.release({20, 10});
    EXPECT_FALSE(model->isInGesture(gainId));
    settle();
    EXPECT_NEAR(knob.getValue(), 9.0, 1e-4) << "the unit's value once the drag is over";
}

TEST_F(ParameterModelFixture, QuickStepsAllCount)
{
    ParameterInfo info;
    ASSERT_TRUE(model->getInfo(gainId, info));
    const double step = info.step;
    ASSERT_GT(step, 0.0);
    model->setValue(gainId, 2.0);
    settle();
    ShownValues gain;
    gain.follow(*model, gainId);
    for (int i = 0; i < 5; ++i)
        model->stepValue(gainId, 1);
    // Each step starts from the value still on its way, so with a step s the five calls give 2 +
    // 5s. Starting from the confirmed value they would all ask for 2 + s. Nothing has been through
    // the unit yet, hence the tight tolerance.
    EXPECT_NEAR(gain.last(), 2.0 + 5 * step, 1e-9) << "each step from the one asked for before";
    settle();
    const auto sent = gainsSent();
    // The first setValue and five steps, each sent by itself and none merged. Neighbouring sends
    // differ by one step in the unit's scale.
    ASSERT_EQ(sent.size(), 6u);
    for (size_t i = 1; i < sent.size(); ++i)
        EXPECT_NEAR(sent[i] - sent[i - 1], step / info.scale, 1e-5) << "send " << i;
    EXPECT_NEAR(unitGain(), 2.0 + 5 * step, 1e-4);

    // Steps stop at the parameter's ends.
    model->stepValue(gainId, 100000);
    settle();
    EXPECT_NEAR(unitGain(), info.maximum.value, 1e-4);
    EXPECT_NEAR(gain.last(), info.maximum.value, 1e-4);
}

TEST_F(SlowUnitModelFixture, AChangeMadeWhileSavingReachesTheUnitOnceReady)
{
    ShownValues gain;
    gain.follow(*model, gainId);
    const auto saved = startSaving();
    model->setValue(gainId, 6.5);
    EXPECT_EQ(gain.last(), 6.5) << "the kept change is shown, not dropped";
    EXPECT_TRUE(model->hasUnconfirmedChange(gainId));
    // Nothing may be sent while the save runs; the model keeps the change and reports it as
    // unconfirmed.
    EXPECT_TRUE(gainsSent().empty());

    ASSERT_TRUE(saved.wait());
    // The end of the save does not confirm the change. The passes have to go on running until the
    // kept value has been sent and confirmed, so the flush is inside the wait.
    ASSERT_TRUE(eventually([&] {
        model->flushUpdates();
        return !model->hasUnconfirmedChange(gainId);
    }));
    settle();
    // One send: the repeated passes must not send the kept change again.
    ASSERT_EQ(gainsSent().size(), 1u);
    EXPECT_NEAR(unitGain(), 6.5, 1e-4);
    EXPECT_NEAR(gain.last(), 6.5, 1e-4);
}

TEST_F(SlowUnitModelFixture, AChangeMadeWhileTheUnitLeavesShowsTheUnitsValue)
{
    ShownValues gain;
    gain.follow(*model, gainId);
    const double before = unitGain();
    startSaving();
    // Picks a value sure to differ from the unit's, or the check that the screen changed would
    // prove nothing.
    model->setValue(gainId, before == 1.0 ? 2.0 : 1.0);
    EXPECT_NE(gain.last(), before);

    rig.service.disconnect();
    // The followers go back to the unit's last known value in this pass, and the kept change is
    // dropped instead of waiting for another unit.
    model->flushUpdates();
    EXPECT_EQ(gain.last(), before) << "nothing unsent stays on screen";
    EXPECT_FALSE(model->hasUnconfirmedChange(gainId));
    EXPECT_TRUE(gainsSent().empty());

    // With no unit, a change is not kept either.
    model->setValue(gainId, 5.0);
    EXPECT_EQ(gain.last(), before);
    EXPECT_FALSE(model->hasUnconfirmedChange(gainId));
}

TEST_F(ParameterModelFixture, ListenersAreToldOfTheRestOfThePassAfterTheValues)
{
    struct Recorder : ParameterModel::Listener
    {
        explicit Recorder(ParameterModel& owner) : model(owner) {}
        void modelUpdated(const PendingUpdates& changes) override
        {
            ++passes;
            rows += int(changes.presetRows.size());
            // The follower below notes the number of the pass in which it saw the new gain.
            // Finding the same number here means that the value was delivered earlier in this same
            // pass, which is the order listeners may count on.
            if (model.getUpdatePassCount() == gainPass)
                gainShownFirst = true;
        }
        ParameterModel& model;
        int passes = 0;
        int rows = 0;
        // The pass that showed the new gain.
        int gainPass = -1;
        bool gainShownFirst = false;
    } recorder(*model);

    ParameterAttachment gain(*model, gainId,
                             [&](double value)
                             {
                                 // The follower is also called with the present gain on attaching,
                                 // so only the new value counts, and only the first time it is
                                 // seen.
                                 if (std::abs(value - 3.5) < 1e-4 && recorder.gainPass < 0)
                                     recorder.gainPass = model->getUpdatePassCount();
                             });
    model->addListener(&recorder);
    ASSERT_TRUE(rig.service.setParameterValue(gainId, {ParameterValue::Real, 3.5}, {}).ok);
    DoneFlag renamed;
    ASSERT_TRUE(rig.service.setPresetName(4, "NEW NAME", renamed.callback()).ok);
    ASSERT_TRUE(renamed.wait());
    settle();
    EXPECT_GE(recorder.passes, 1);
    // The rename of slot 4 has to arrive as at least one changed preset row.
    EXPECT_GE(recorder.rows, 1);
    EXPECT_TRUE(recorder.gainShownFirst);

    // The recorder is a local that ends before the model does, so it must be removed. The change
    // recorded by hand below gives the next pass something to report, and the count must still
    // stand.
    model->removeListener(&recorder);
    const int passes = recorder.passes;
    model->record([](PendingUpdates& updates) { updates.statusChanged = true; });
    model->flushUpdates();
    EXPECT_EQ(recorder.passes, passes);
}

// --- Undo and redo ---

TEST_F(ParameterModelFixture, UndoOfACabinetChoicePutsBackWhatTheUnitPlayed)
{
    auto& unit = *rig.link.unit;
    const auto own = unit.currentCabinet();
    const auto user = unit.userCabinet(2);
    // With equal impulses the checks below would pass whether or not the cabinet changed.
    ASSERT_NE(own.samples, user.samples);

    ASSERT_TRUE(model->chooseCabinet(VelorixParamMap::firstUserCabinetValue + 2));
    settle();
    EXPECT_EQ(unit.currentCabinet().samples, user.samples);
    ASSERT_TRUE(model->undo());
    settle();
    EXPECT_EQ(unit.currentCabinet().samples, own.samples) << "the preset's own impulse, read before the choice";
    EXPECT_EQ(unit.currentCabinet().name, own.name);
    ASSERT_TRUE(model->redo());
    settle();
    EXPECT_EQ(unit.currentCabinet().samples, user.samples);

    // Undone after a fixed choice, the unit plays the impulse put back.
    ParameterInfo info;
    ASSERT_TRUE(rig.service.getParameterInfo(ParameterId::cabinetChoice, info).ok);
    // Reads the choice from the unit's own data and not from the service. Preset 128 shows a
    // choice that has not been saved to a slot.
    const auto unitChoice = [&] { return int32_t(unit.preset(128).params.at(uint32_t(info.slot))); };
    ASSERT_TRUE(model->chooseCabinet(VelorixParamMap::noCabinetValue));
    settle();
    EXPECT_EQ(unitChoice(), VelorixParamMap::noCabinetValue);
    ASSERT_TRUE(model->undo());
    settle();
    // A fixed choice left in place would keep the unit from playing the impulse put back, so the
    // undo has to change the choice as well as the samples.
    EXPECT_FALSE(VelorixParamMap::isFixedCabinetChoice(unitChoice())) << unitChoice();
    EXPECT_EQ(unit.currentCabinet().samples, user.samples);

    // A fixed choice is chosen again.
    ASSERT_TRUE(model->chooseCabinet(VelorixParamMap::noCabinetValue));
    settle();
    ASSERT_TRUE(model->chooseCabinet(VelorixParamMap::firstUserCabinetValue + 5));
    settle();
    EXPECT_EQ(unit.currentCabinet().samples, unit.userCabinet(5).samples);
    // Here the earlier state was a fixed choice with no impulse to send back, so the undo must
    // choose it again, and the unit and the service must agree on it.
    ASSERT_TRUE(model->undo());
    settle();
    EXPECT_EQ(unitChoice(), VelorixParamMap::noCabinetValue);
    EXPECT_EQ(unitValue(ParameterId::cabinetChoice), double(VelorixParamMap::noCabinetValue));
    EXPECT_TRUE(rig.listener.failureList().empty());
}

TEST_F(ParameterModelFixture, ADragIsOneStepAndUndoSendsTheEarlierValueToTheUnit)
{
    model->setValue(gainId, 2.0);
    settle();
    const double start = unitValue(gainId);

    ParameterKnob knob;
    knob.setSize(40, 40);
    ParameterAttachment attachment(*model, knob, gainId);
    SyntheticMouse mouse(knob);
    mouse.press({20, 30});
    // Two moves within one press: they may give several changes on the way, but the history must
    // hold a single step for them.
    mouse.moveTo({20, 20});
    mouse.moveTo({20, 10});
    mouse.release({20, 10});
    settle();
    const double dragged = unitValue(gainId);
    ASSERT_GT(dragged, start);

    ASSERT_TRUE(model->undo());
    settle();
    EXPECT_NEAR(unitValue(gainId), start, 1e-4) << "the whole drag goes back in one step";
    EXPECT_TRUE(rig.service.isCurrentPresetModified()) << "an undo is a change like any other";
    EXPECT_NEAR(knob.getValue(), start, 1e-4);

    ASSERT_TRUE(model->redo());
    settle();
    EXPECT_NEAR(unitValue(gainId), dragged, 1e-4);

    // Two undos with no wait between them: the first takes back the drag just redone, the second
    // the setValue at the top. The history is then empty.
    ASSERT_TRUE(model->undo());
    ASSERT_TRUE(model->undo()) << "the first change is a step too";
    settle();
    EXPECT_FALSE(model->canUndo());
}

TEST_F(ParameterModelFixture, APasteIsOneStepAndAnotherPresetClearsTheHistory)
{
    const double gain = unitValue(gainId), bass = unitValue(bassId);
    // Only the new values are given, so this must come before the paste, while the model still has
    // the old ones to go back to. Both parameters are in one call and so form one step.
    model->recordStep({{gainId, gain + 1.0}, {bassId, bass + 1.0}});
    VelorixEditorService::CopiedParameterData pasted;
    pasted.values[gainId] = {ParameterValue::Real, gain + 1.0};
    pasted.values[bassId] = {ParameterValue::Real, bass + 1.0};
    // The paste goes straight to the service and not through setValue, so the step recorded above
    // is what undo has to work with.
    ASSERT_TRUE(rig.service.pasteParameters(pasted).ok);
    settle();
    ASSERT_TRUE(model->undo());
    settle();
    EXPECT_NEAR(unitValue(gainId), gain, 1e-4);
    EXPECT_NEAR(unitValue(bassId), bass, 1e-4);

    model->setValue(gainId, gain + 2.0);
    settle();
    // Makes sure that there is a step to lose before the preset changes; otherwise an empty
    // history afterwards would show nothing.
    ASSERT_TRUE(model->canUndo());
    ASSERT_TRUE(rig.service.requestChangePreset(5).ok);
    settle();
    EXPECT_FALSE(model->canUndo()) << "another preset's edits are not this one's";
    EXPECT_FALSE(model->canRedo());
}

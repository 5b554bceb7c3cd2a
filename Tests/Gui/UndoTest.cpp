/*
 * Checks undo at two levels and then the table of keyboard shortcuts. The first tests drive
 * UndoHistory alone, where changes recorded between beginStep and endStep form one step that undo
 * and redo hand back to the caller. The fixture tests put a ParameterModel on a rigged service, so
 * a change travels from knob or model to the unit and is read back from there. Those tests call
 * settle after a change, because unit and model agree only once the service is idle and the
 * model's updates are flushed.
 */
#include "EditorShortcuts.h"
#include "ParameterAttachment.h"
#include "ParameterKnob.h"
#include "ParameterModel.h"
#include "PresetCommands.h"
#include "ServiceTestRig.h"
#include "SyntheticMouse.h"
#include "UndoHistory.h"

#include <gtest/gtest.h>

#include <set>

using namespace Velorix;
using namespace Velorix::Testing;

namespace
{
constexpr int32_t gainId = 3;
constexpr int32_t bassId = 4;

// Keeps the order of the changes, so comparing with a list also checks that a step holds its ids
// in the order they were recorded.
std::vector<int32_t> idsOf(const UndoHistory::Step& step)
{
    std::vector<int32_t> ids;
    for (const auto& change : step)
        ids.push_back(change.id);
    return ids;
}
} // namespace

TEST(UndoHistoryTest, StepsGroupUndoRedoAndANewStepClearsRedo)
{
    UndoHistory history;
    EXPECT_FALSE(history.undo());

    // A drag: one step, the first value before and the last after.
    history.beginStep();
    // Both records name the same id inside one bracket, so they merge: before comes from the first
    // (1.0) and after from the last (3.0), and the 2.0 between them is lost.
    history.record(gainId, 1.0, 2.0);
    history.record(gainId, 2.0, 3.0);
    history.endStep();
    // A paste: several ids, one step; a nested bracket does not close it.
    history.beginStep();
    history.beginStep();
    history.record(gainId, 3.0, 5.0);
    history.endStep();
    // Still inside the outer bracket, so this joins the gain change in one step. If the inner
    // endStep had closed it, the first undo below would return bass alone.
    history.record(bassId, 0.0, 1.0);
    history.endStep();
    // A change back to where it started is no step.
    history.beginStep();
    // The two records merge to 1.0 before and 1.0 after, which leaves nothing to undo. That is why
    // the first undo below returns the paste and not this bracket.
    history.record(bassId, 1.0, 4.0);
    history.record(bassId, 4.0, 1.0);
    history.endStep();

    auto paste = history.undo();
    ASSERT_TRUE(paste);
    EXPECT_EQ(idsOf(*paste), (std::vector<int32_t>{gainId, bassId}));
    auto drag = history.undo();
    ASSERT_TRUE(drag);
    ASSERT_EQ(drag->size(), 1u);
    EXPECT_EQ(drag->front().before, 1.0);
    EXPECT_EQ(drag->front().after, 3.0);
    EXPECT_FALSE(history.canUndo());

    // Redo starts with the step undone last, the drag. The paste is still waiting behind it, so
    // canRedo stays true.
    auto again = history.redo();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->front().after, 3.0);
    EXPECT_TRUE(history.canRedo());
    // Recorded outside a bracket, a change is a step of its own, and that is enough to drop the
    // paste from redo.
    history.record(bassId, 0.0, 2.0);
    EXPECT_FALSE(history.canRedo()) << "a new step drops what was undone";

    history.clear();
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

TEST(UndoHistoryTest, KeepsOnlyTheNewestSteps)
{
    UndoHistory history;
    // Each record without a bracket is its own step, even though the id stays the same. With five
    // steps too many, those starting at 0.0 to 4.0 fall out, and the oldest one left starts at
    // 5.0.
    for (size_t i = 0; i < UndoHistory::maximumSteps + 5; ++i)
        history.record(gainId, double(i), double(i + 1));
    size_t steps = 0;
    std::optional<UndoHistory::Step> last;
    while (auto step = history.undo())
    {
        last = step;
        ++steps;
    }
    EXPECT_EQ(steps, UndoHistory::maximumSteps);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->front().before, 5.0);
}

namespace
{
struct ModelUndoFixture : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(rig.attachAndRefresh());
        model = std::make_unique<ParameterModel>(rig.service);
        model->flushUpdates();
    }
    void TearDown() override
    {
        // Waits while the model still exists, so that work under way in the service ends before
        // the model goes. The model is built on rig.service and must go before the rig.
        rig.waitIdle();
        model.reset();
    }
    void settle()
    {
        // The order matters: flushing before the service is idle could miss changes still on their
        // way. A failed ASSERT here leaves this helper but not the test that called it.
        ASSERT_TRUE(rig.waitIdle());
        model->flushUpdates();
    }
    double unitValue(int32_t id) const
    {
        ParameterValue value;
        rig.service.getParameterValue(id, value);
        return value.value;
    }

    ServiceTestRig rig;
    std::unique_ptr<ParameterModel> model;
};
} // namespace

TEST_F(ModelUndoFixture, ADragIsOneStepAndUndoSendsTheEarlierValueToTheUnit)
{
    // This is recorded as a step too, which is why two undos are needed at the end to empty the
    // history.
    model->setValue(gainId, 2.0);
    settle();
    const double start = unitValue(gainId);

    ParameterKnob knob;
    knob.setSize(40, 40);
    ParameterAttachment attachment(*model, knob, gainId);
    SyntheticMouse mouse(knob);
    mouse.press({20, 30});
    // Two moves give the knob two chances to change its value between press and release, yet a
    // single undo has to take both back.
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

    ASSERT_TRUE(model->undo());
    ASSERT_TRUE(model->undo()) << "the first change is a step too";
    settle();
    EXPECT_FALSE(model->canUndo());
}

TEST_F(ModelUndoFixture, APasteIsOneStepAndAnotherPresetClearsTheHistory)
{
    const double gain = unitValue(gainId), bass = unitValue(bassId);
    // The step lists just the new values, so it is recorded before the paste, while the model
    // still holds the old ones that undo must return to.
    model->recordStep({{gainId, gain + 1.0}, {bassId, bass + 1.0}});
    VelorixEditorService::CopiedParameterData pasted;
    pasted.values[gainId] = {ParameterValue::Real, gain + 1.0};
    pasted.values[bassId] = {ParameterValue::Real, bass + 1.0};
    ASSERT_TRUE(rig.service.pasteParameters(pasted).ok);
    settle();
    ASSERT_TRUE(model->undo());
    settle();
    EXPECT_NEAR(unitValue(gainId), gain, 1e-4);
    EXPECT_NEAR(unitValue(bassId), bass, 1e-4);

    // Puts a step in the history, so that the empty history after the preset change is the
    // preset's doing.
    model->setValue(gainId, gain + 2.0);
    settle();
    ASSERT_TRUE(model->canUndo());
    ASSERT_TRUE(rig.service.requestChangePreset(5).ok);
    settle();
    EXPECT_FALSE(model->canUndo()) << "another preset's edits are not this one's";
    EXPECT_FALSE(model->canRedo());
}

TEST(ShortcutTableTest, EveryCommandHasItsOwnKeysAndThePresetItemsAreCovered)
{
    std::set<juce::CommandID> commands;
    std::set<juce::String> keys;
    for (const auto& entry : EditorShortcuts::table())
    {
        EXPECT_TRUE(commands.insert(entry.command).second) << entry.name;
        EXPECT_FALSE(entry.keys.empty()) << entry.name;
        // The set of keys is shared by all entries, so a key fails the test whether it is repeated
        // within one command or used by two.
        for (const auto& key : entry.keys)
            EXPECT_TRUE(keys.insert(key.getTextDescription()).second) << key.getTextDescription() << " twice";
    }
    // Walks the menu ids as one unbroken range, so an item added between these two needs a
    // shortcut entry as well.
    for (int item = PresetCommands::renameItem; item <= PresetCommands::pasteItem; ++item)
        EXPECT_NE(EditorShortcuts::forPresetItem(item), nullptr) << "menu item " << item;
    // A JUCE popup menu returns 0 when it is dismissed without a choice, so 0 must not lead to a
    // command.
    EXPECT_EQ(EditorShortcuts::forPresetItem(0), nullptr);

    struct Case
    {
        juce::CommandID command;
        const char* text;
    };
    // Pages count from zero in the command ids but from one on the keyboard, so firstPage + 5 is
    // Ctrl+6. Redo has two keys, and keyText shows the first one named here.
    for (const auto& c : {Case{EditorShortcuts::save, "Ctrl+S"}, Case{EditorShortcuts::saveAs, "Ctrl+Shift+S"},
                          Case{EditorShortcuts::rename, "F2"}, Case{EditorShortcuts::redo, "Ctrl+Shift+Z"},
                          Case{EditorShortcuts::firstPage + 5, "Ctrl+6"}})
    {
        const auto* entry = EditorShortcuts::find(c.command);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(EditorShortcuts::keyText(*entry), c.text);
    }
    ASSERT_EQ(EditorShortcuts::find(EditorShortcuts::redo)->keys.size(), 2u) << "Ctrl+Shift+Z and Ctrl+Y";
}

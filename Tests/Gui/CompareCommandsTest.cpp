// Comparing two presets through the window's commands: the A/B key switches
// what the virtual unit plays with both sides' edits kept, a Save stores A
// into its slot with A playing, and leaving plays A as it was.
#include "EditorCommands.h"
#include "IOUtils.h"
#include "ParameterCatalogue.h"
#include "ParameterIds.h"
#include "RecordingCommandHost.h"
#include "ScriptedFileSteps.h"
#include "PresetValues.h"
#include "ServiceTestRig.h"
#include "SettleCommands.h"
#include "VelorixDataFile.h"

#include <gtest/gtest.h>

using namespace Velorix;
using namespace Velorix::Testing;
using Side = CompareCommands::Side;

namespace
{
// The slot index at which the tests read what the unit is playing, as opposed to the stored slots
// 0 and 1.
constexpr int workingCopy = VelorixEditorService::workingCopyPresetIndex;

// A stored preset read back names the cabinet it holds (-4) where the
// unit's slot names the cabinet's source; the two play the same.
ParameterSet soundOf(ParameterSet params)
{
    // The set came in by value, so the caller's preset keeps its cabinet entry. Both sides of a
    // comparison have to go through here, or one would still hold the entry and the sets would
    // differ.
    params.erase(slotOf(ParameterId::cabinetChoice));
    return params;
}

// Fixture with a virtual unit whose slot 0 is A's stored preset and slot 1 is B's. Tests act
// through the commands or the model, settle, then look at the unit, the service and the comparison
// separately, as each could hold a different state.
struct CompareCommandsTest : ::testing::Test
{
    void SetUp() override
    {
        // Slot 1 starts as a copy of slot 0, so the two differ by name, gain and treble alone. It
        // is written before the service attaches, so the refresh finds it in place.
        auto other = rig.link.unit->preset(0);
        other.name = "Other";
        other.params[slotOf(ParameterId::ampGain)] = 0.25f;
        other.params[slotOf(ParameterId::ampTreble)] = 0.5f;
        rig.link.unit->setPreset(1, other);
        ASSERT_TRUE(rig.attachAndRefresh());
        settle();
        // Taken once everything has settled and before a test edits anything. Later checks that a
        // slot was left alone compare against these two.
        storedA = rig.link.unit->preset(0);
        storedB = rig.link.unit->preset(1);
    }

    CompareCommands& compare() { return commands.compare(); }
    // Called after each action and before its effects are checked; a check made earlier could see
    // the state from before the action.
    void settle() { settleCommands(rig, model, host); }
    // A is the current preset with its gain stepped up, B slot 1.
    void startWithEditedA()
    {
        // The ASSERT macros need a function returning void, so the edited gain is handed to the
        // test through the member.
        model.stepValue(ParameterId::ampGain, 1);
        settle();
        ASSERT_TRUE(rig.service.isCurrentPresetModified());
        editedGain = valueIn(rig.service.getCurrentPreset(), ParameterId::ampGain);
        // If the step left the gain where it was, say because it already stood at its limit, the
        // later checks for the edited gain would pass without proving that an edit was kept.
        ASSERT_NE(editedGain, valueIn(storedA, ParameterId::ampGain));
        compare().start(CompareCommands::Source::current(), CompareCommands::Source::ofSlot(1));
        settle();
        ASSERT_TRUE(compare().comparing());
        ASSERT_EQ(compare().playing(), Side::A);
    }

    ServiceTestRig rig;
    ParameterModel model{rig.service};
    RecordingCommandHost host;
    ScriptedFileSteps files{nullptr};
    // Built from the model, files and host, and the model from the rig's service. Members are
    // constructed in the order they are declared, so this one has to stay below them.
    EditorCommands commands{model, files, host};
    VelorixData::Preset storedA, storedB;
    // Set by startWithEditedA; a test that does not call it sees 0.
    float editedGain = 0.0f;
};
} // namespace

TEST_F(CompareCommandsTest, FiveSwitchesThenSaveStoresAWithItsEditAndLeavesBsSlotAsItWas)
{
    startWithEditedA();
    // The text is the side's letter, the preset's name and a star for as long as that side has
    // unsaved edits.
    EXPECT_EQ(compare().statusText(), juce::String("A: ") + juce::String(storedA.name) + " *");

    ASSERT_TRUE(commands.invoke(CommandIds::switchCompared));
    settle();
    ASSERT_EQ(compare().playing(), Side::B);
    EXPECT_EQ(soundOf(rig.link.unit->preset(workingCopy).params), soundOf(storedB.params));
    EXPECT_FALSE(model.canUndo()) << "A's edit is not B's to undo";
    model.stepValue(ParameterId::ampBass, 2);
    settle();
    const float bBass = valueIn(rig.service.getCurrentPreset(), ParameterId::ampBass);
    EXPECT_NE(bBass, valueIn(storedB, ParameterId::ampBass));

    // The first press went to B, so these four go A, B, A, B. B's bass edit has to survive being
    // put away and brought back twice, and A's gain edit is put away each time B returns.
    for (int press = 0; press < 4; ++press)
    {
        ASSERT_TRUE(commands.invoke(CommandIds::switchCompared));
        settle();
    }
    ASSERT_EQ(compare().playing(), Side::B) << "five presses end on B";
    EXPECT_EQ(compare().statusText(), "B: Other *");
    EXPECT_FLOAT_EQ(valueIn(rig.link.unit->preset(workingCopy), ParameterId::ampBass), bBass);
    // A is not playing here, so its edit is found in the comparison's held copy and not in the
    // unit's working copy.
    EXPECT_FLOAT_EQ(valueIn(compare().presetOf(Side::A), ParameterId::ampGain), editedGain);
    EXPECT_TRUE(compare().isModified(Side::A));
    EXPECT_EQ(rig.link.unit->preset(0).params, storedA.params) << "nothing is stored before the Save";
    EXPECT_EQ(rig.link.unit->preset(1).params, storedB.params);

    // Invoked while B plays. The Save has to bring A back first and store that; storing whatever
    // is playing would put B's sound into slot 0.
    ASSERT_TRUE(commands.invoke(CommandIds::savePreset));
    settle();
    EXPECT_TRUE(host.getErrors().isEmpty()) << host.getErrors().joinIntoString("; ");
    EXPECT_EQ(compare().playing(), Side::A) << "A plays to be saved";
    EXPECT_FLOAT_EQ(valueIn(rig.link.unit->preset(0), ParameterId::ampGain), editedGain);
    EXPECT_EQ(rig.link.unit->preset(0).name, storedA.name);
    EXPECT_EQ(rig.link.unit->preset(1).params, storedB.params) << "B's slot is unchanged";
    EXPECT_FALSE(compare().isModified(Side::A));

    // The Save left A playing, so a single press is enough to reach B.
    ASSERT_TRUE(commands.invoke(CommandIds::switchCompared));
    settle();
    EXPECT_FLOAT_EQ(valueIn(rig.link.unit->preset(workingCopy), ParameterId::ampBass), bBass)
        << "B keeps its edit over the Save";
    // Left from B, so the unit has to change back to A. A was saved and not edited since, which is
    // why the working copy must equal slot 0 exactly.
    ASSERT_TRUE(commands.invoke(CommandIds::leaveCompare));
    settle();
    EXPECT_FALSE(compare().comparing());
    EXPECT_EQ(rig.link.unit->preset(workingCopy).params, rig.link.unit->preset(0).params);
    EXPECT_EQ(rig.service.getCurrentPreset().params, rig.link.unit->preset(0).params);
    EXPECT_FALSE(commands.invoke(CommandIds::switchCompared)) << "A/B needs a comparison";
}

TEST_F(CompareCommandsTest, LeavingPlaysAWithItsEditsAndCopiesGoToEitherSide)
{
    startWithEditedA();
    // A is playing, so the current preset is A with its stepped gain. This is the state that
    // leaving must bring back.
    const auto editedA = rig.service.getCurrentPreset();

    // Into B while A plays: B's held copy changes, the unit does not.
    compare().copyParameters(Side::A, Side::B, {ParameterId::ampGain});
    settle();
    // Only the gain was named in the copy. B's held gain goes from the 0.25 of its slot to A's
    // edited value.
    EXPECT_FLOAT_EQ(valueIn(compare().presetOf(Side::B), ParameterId::ampGain), editedGain);
    EXPECT_EQ(rig.link.unit->preset(workingCopy).params, editedA.params);

    compare().play(Side::B);
    settle();
    EXPECT_FLOAT_EQ(valueIn(rig.link.unit->preset(workingCopy), ParameterId::ampGain), editedGain);
    // Into B while it plays: to the unit, one step of the history.
    compare().copyParameters(Side::A, Side::B, {ParameterId::ampTreble});
    settle();
    EXPECT_FLOAT_EQ(valueIn(rig.link.unit->preset(workingCopy), ParameterId::ampTreble),
                    valueIn(editedA, ParameterId::ampTreble));
    // The undo takes back the treble copy alone: B's treble returns to the 0.5 of its slot.
    ASSERT_TRUE(model.canUndo());
    model.undo();
    settle();
    EXPECT_FLOAT_EQ(valueIn(rig.link.unit->preset(workingCopy), ParameterId::ampTreble),
                    valueIn(storedB, ParameterId::ampTreble));
    // The earlier gain copy was made while B was not playing, so it is no step of B's history and
    // nothing is left to undo.
    EXPECT_FALSE(model.canUndo());

    // B is playing and carries a copied gain of its own. None of that may reach A or either slot.
    compare().leave();
    settle();
    EXPECT_FALSE(compare().comparing());
    EXPECT_EQ(rig.service.getCurrentPreset().params, editedA.params) << "A as it was, with its edit";
    EXPECT_EQ(rig.link.unit->preset(workingCopy).params, editedA.params);
    EXPECT_TRUE(rig.service.isCurrentPresetModified());
    EXPECT_EQ(rig.link.unit->preset(0).params, storedA.params);
    EXPECT_EQ(rig.link.unit->preset(1).params, storedB.params);
    EXPECT_TRUE(host.getErrors().isEmpty()) << host.getErrors().joinIntoString("; ");
}

TEST_F(CompareCommandsTest, AFileAsAIsSavedToItsFileAndLeftAsAnUnsavedEditOfTheSlot)
{
    // Slot 0's preset with another name and treble, so a check can tell the file's sound from the
    // slot's.
    auto fromFile = storedA;
    fromFile.name = "From a file";
    fromFile.params[slotOf(ParameterId::ampTreble)] = 0.125f;
    const auto file = juce::File::createTempFile(".pre");
    {
        juce::MemoryOutputStream bytes;
        OutStreamWrapper out(bytes);
        // The 5 is written to the file as the preset's index. It differs from slot 0, which is
        // current here, so the check after the Save shows that the file's own index was kept.
        ASSERT_TRUE(writePresetFile(fromFile, out, 5).ok);
        ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getDataSize()));
    }
    compare().start(CompareCommands::Source::ofFile(file), CompareCommands::Source::current());
    settle();
    ASSERT_TRUE(compare().comparing());
    EXPECT_FLOAT_EQ(valueIn(rig.link.unit->preset(workingCopy), ParameterId::ampTreble), 0.125f) << "A plays";

    // The edit is made on A, then B is brought up before the Save. As in the slot case, A must be
    // the side saved, this time to the file it came from.
    model.stepValue(ParameterId::ampGain, 1);
    settle();
    const float editedGain = valueIn(rig.service.getCurrentPreset(), ParameterId::ampGain);
    ASSERT_TRUE(commands.invoke(CommandIds::switchCompared));
    settle();
    ASSERT_TRUE(commands.invoke(CommandIds::savePreset));
    settle();
    EXPECT_TRUE(host.getErrors().isEmpty()) << host.getErrors().joinIntoString("; ");
    VelorixData::Preset saved;
    // Starts at a value the file does not hold, so the 5 checked below can only come from reading
    // it.
    int32_t index = -1;
    ASSERT_TRUE(LibraryCommands::readPreset(file, saved, index).ok);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(saved.name, "From a file");
    EXPECT_FLOAT_EQ(valueIn(saved, ParameterId::ampGain), editedGain) << "A's edit is in its file";
    EXPECT_EQ(rig.link.unit->preset(0).params, storedA.params) << "the unit stores nothing";

    compare().leave();
    settle();
    EXPECT_FALSE(compare().comparing());
    EXPECT_EQ(rig.service.getCurrentPreset().name, "From a file");
    // Saving to the file does not make A clean here: the edit is measured against the slot, which
    // still holds its old preset.
    EXPECT_TRUE(rig.service.isCurrentPresetModified()) << "the slot does not hold it";
    EXPECT_FLOAT_EQ(valueIn(rig.link.unit->preset(workingCopy), ParameterId::ampTreble), 0.125f);
    file.deleteFile();
}

namespace
{
// Collects the names of presets whose unsaved edits the model reports as dropped, over as many
// updates as arrive.
struct DiscardedEditsSeen : ParameterModel::Listener
{
    void modelUpdated(const PendingUpdates& changes) override
    {
        for (const auto& discarded : changes.discardedEdits)
            seen.push_back(discarded.edits.name);
    }
    std::vector<std::string> seen;
};

struct CompareFollowingTest : CompareCommandsTest
{
    void SetUp() override
    {
        // Set before the base SetUp, which attaches the service, so following is already on when
        // the unit is first read.
        rig.service.setFollowUnit(true);
        CompareCommandsTest::SetUp();
    }
};
} // namespace

TEST_F(CompareFollowingTest, AFootswitchEndsTheComparisonAndBothSidesEditsAreKept)
{
    // Lives on this test's stack, so it is removed from the model before the test ends.
    DiscardedEditsSeen discarded;
    model.addListener(&discarded);
    startWithEditedA();
    compare().play(Side::B);
    settle();
    model.stepValue(ParameterId::ampBass, 1);
    settle();
    ASSERT_TRUE(rig.service.isCurrentPresetModified());

    // The program is changed on the unit itself and not through the service, as a footswitch would
    // do. The service learns of it later, hence the repeated settling below.
    rig.link.unit->setCurrentProgram(5);
    ASSERT_TRUE(eventually(
        [&]
        {
            settle();
            return !compare().comparing();
        }));
    settle();
    model.removeListener(&discarded);
    EXPECT_EQ(rig.service.getCurrentPresetIndex(), 5);
    // The order in which the two reports arrive is not under test. The expected list has to be in
    // sorted order too, so slot 0's name must sort before "Other". Comparing whole lists also
    // shows that each side is reported exactly once.
    std::sort(discarded.seen.begin(), discarded.seen.end());
    EXPECT_EQ(discarded.seen, (std::vector<std::string>{storedA.name, "Other"}))
        << "B's edits as the unit dropped them, A's from its copy";
    EXPECT_FALSE(rig.service.isComparing());
}

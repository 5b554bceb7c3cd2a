// The library's commands with the window's commands around them: a preset
// file edited and saved in library mode with no unit, a library preset
// stored into a slot after the question, and every write that replaces a
// stored preset keeping it in "Replaced" first.
#include "EditorCommands.h"
#include "IOUtils.h"
#include "ParameterCatalogue.h"
#include "ParameterIds.h"
#include "RecordingCommandHost.h"
#include "ScriptedFileSteps.h"
#include "ServiceTestRig.h"
#include "SettleCommands.h"
#include "VelorixDataFile.h"

#include <gtest/gtest.h>

using namespace Velorix;
using namespace Velorix::Testing;

namespace
{
// The catalogue's pointer is used unchecked, so an id passed here must be one the catalogue has
// storage for. The result is the key of that parameter in a preset's params.
uint32_t slotOf(int32_t id)
{
    return uint32_t(ParameterCatalogue::storage(id)->slot);
}

// The preset is written to memory first, and the file is replaced only when that succeeded. A
// failed ASSERT leaves this helper alone, so the calling test runs on with the failure recorded.
void writePreset(const juce::File& file, const VelorixData::Preset& preset, int32_t index)
{
    juce::MemoryOutputStream bytes;
    OutStreamWrapper out(bytes);
    ASSERT_TRUE(writePresetFile(preset, out, index).ok);
    ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getDataSize()));
}

// Returns a value, so it checks with EXPECT: gtest's ASSERT needs a void function. After a failed
// read the caller gets whatever was filled in so far. Pass index to learn the number stored in the
// file as well.
VelorixData::Preset readPreset(const juce::File& file, int32_t* index = nullptr)
{
    VelorixData::Preset preset;
    juce::FileInputStream stream(file);
    InStreamWrapper in(stream);
    EXPECT_TRUE(readPresetFile(in, preset, index).ok) << file.getFullPathName();
    return preset;
}

// Joins the rig, the model and the scripted host and files into one set of editor commands.
// Members are built in the order declared: the model needs the rig's service, and the commands
// need the model, files and host. A new member must come after those it refers to.
struct LibraryCommandsTest : ::testing::Test
{
    void SetUp() override
    {
        // The temporary name stands for nothing on disk yet, so the folder is made before the
        // library is pointed at it.
        ASSERT_TRUE(folder.createDirectory().wasOk());
        library().setFolder(folder, juce::File());
    }
    void TearDown() override { folder.deleteRecursively(); }

    LibraryCommands& library() { return commands.library(); }
    void settle() { settleCommands(rig, model, host); }
    // A preset file in the library made from one of the unit's slots.
    juce::File libraryFile(const juce::String& name, int slot, int32_t index)
    {
        // A copy, so the new name and cabinet go into the file while the unit's slot stays as it
        // was.
        auto preset = rig.link.unit->preset(slot);
        preset.name = name.toStdString();
        VelorixData::Cabinet cabinet;
        // A constant impulse is enough here: the tests compare cabinets for equality and do not
        // play them.
        cabinet.samples.fill(0.25f);
        cabinet.name = "File cab";
        preset.cabinet = cabinet;
        const auto file = folder.getChildFile(name + ".pre");
        writePreset(file, preset, index);
        return file;
    }

    juce::File folder = juce::File::createTempFile("library-commands");
    ServiceTestRig rig;
    ParameterModel model{rig.service};
    RecordingCommandHost host;
    ScriptedFileSteps files{nullptr};
    EditorCommands commands{model, files, host};
};
} // namespace

// The rig is not attached here, so opening, editing and saving must work from the file alone. The
// file is read before and after, and the two readings are compared part by part.
TEST_F(LibraryCommandsTest, WithNoUnitAPresetFileIsEditedAndSavedWithNothingElseInItChanged)
{
    const auto file = libraryFile("Glass", 2, 7);
    // Read back from disk and not taken from the preset written, so both sides of the later
    // comparison have been through the same file format.
    const auto before = readPreset(file);
    library().openPreset(file);
    settle();
    ASSERT_TRUE(library().inLibraryMode());
    EXPECT_EQ(library().libraryFile(), file);

    model.stepValue(ParameterId::ampGain, 1);
    settle();
    ASSERT_TRUE(rig.service.isCurrentPresetModified());
    ASSERT_TRUE(commands.invoke(CommandIds::savePreset)) << "Ctrl+S saves the file in library mode";
    settle();
    EXPECT_FALSE(rig.service.isCurrentPresetModified());

    // Starts at a value the file does not hold, so the check for 7 passes only if the index was
    // really read.
    int32_t index = -1;
    const auto after = readPreset(file, &index);
    EXPECT_EQ(index, 7);
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.cabinet, before.cabinet);
    auto changed = after.params;
    auto expected = before.params;
    // The gain must differ first; then it is taken out of both maps, so that comparing what is
    // left shows a change to any other parameter, or one added or lost.
    EXPECT_NE(changed[slotOf(ParameterId::ampGain)], expected[slotOf(ParameterId::ampGain)]);
    changed.erase(slotOf(ParameterId::ampGain));
    expected.erase(slotOf(ParameterId::ampGain));
    EXPECT_EQ(changed, expected) << "only the gain changed";
    EXPECT_TRUE(host.getErrors().isEmpty()) << host.getErrors().joinIntoString("; ");

    library().leave();
    settle();
    EXPECT_FALSE(library().inLibraryMode());
    EXPECT_EQ(library().libraryFile(), juce::File());
}

TEST_F(LibraryCommandsTest, ALibraryPresetIsStoredIntoASlotAfterTheQuestionAndTheReplacedOneIsKept)
{
    ASSERT_TRUE(rig.attachAndRefresh());
    settle();
    const auto file = libraryFile("Stored From File", 3, 0);
    // Copied before anything is stored, because slot 9 holds the file's preset by the time the
    // kept one is checked.
    const auto replaced = rig.link.unit->preset(9);

    // The host answers the question from this flag. The same store is asked for twice, refused and
    // then agreed to, which is why two equal titles are expected in the list of questions.
    host.answer = false;
    library().storeFile(file, 9);
    settle();
    EXPECT_EQ(rig.link.unit->preset(9), replaced) << "a refused question stores nothing";

    host.answer = true;
    library().storeFile(file, 9);
    settle();
    EXPECT_EQ(host.getQuestions(), juce::StringArray({LibraryCommands::storeTitle, LibraryCommands::storeTitle}));
    EXPECT_EQ(rig.link.unit->preset(9).name, "Stored From File");
    EXPECT_EQ(rig.link.unit->preset(9).params, readPreset(file).params);

    auto& index = library().index();
    // The kept preset is written as a file, so the index is read again before looking for it. The
    // pointers gathered below point at the index's entries: do not rescan while they are in use.
    index.rescan();
    std::vector<const LibraryEntry*> kept;
    for (const auto& entry : index.entries())
        if (entry.collection == PresetLibrary::replacedCollection)
            kept.push_back(&entry);
    // One, although the store was asked for twice: the refused attempt must leave nothing in
    // "Replaced".
    ASSERT_EQ(kept.size(), 1u);
    // A kept preset carries its cabinet, so its choice reads "its own".
    auto keptParams = readPreset(index.fileOf(kept[0]->file)).params;
    auto replacedParams = replaced.params;
    keptParams.erase(slotOf(ParameterId::cabinetChoice));
    replacedParams.erase(slotOf(ParameterId::cabinetChoice));
    EXPECT_EQ(readPreset(index.fileOf(kept[0]->file)).name, replaced.name);
    EXPECT_EQ(keptParams, replacedParams);
    // The slot number is padded to three digits in the file name, so 9 reads 009.
    EXPECT_TRUE(kept[0]->file.contains("Slot 009")) << kept[0]->file;
    EXPECT_TRUE(host.getErrors().isEmpty()) << host.getErrors().joinIntoString("; ");
}

TEST_F(LibraryCommandsTest, AnImportKeepsThePresetItReplacesAndAddingTakesSlotsIntoTheLibrary)
{
    ASSERT_TRUE(rig.attachAndRefresh());
    settle();
    const auto replaced = rig.link.unit->preset(12);
    // The file to import lies in the library folder too and is listed with the rest, so the checks
    // below look for names and do not count entries.
    files.chooserAnswer = libraryFile("Imported", 4, 0);
    // The scripted answer to the consent notice; it has to be set before the import asks.
    files.noticeAnswers = {{FileSteps::consentOk, true}};
    commands.presets().importPreset(12);
    settle();
    EXPECT_EQ(rig.link.unit->preset(12).name, "Imported");

    // Slot 5 is only read here: its preset should turn up in the library under the name it has on
    // the unit.
    library().addSlot(5);
    settle();
    auto& index = library().index();
    index.rescan();
    juce::StringArray collections;
    juce::StringArray names;
    for (const auto& entry : index.entries())
    {
        collections.add(entry.collection);
        names.add(entry.name);
    }
    EXPECT_TRUE(names.contains(juce::String(replaced.name))) << names.joinIntoString(", ");
    EXPECT_TRUE(collections.contains(PresetLibrary::replacedCollection));
    EXPECT_TRUE(names.contains(juce::String(rig.link.unit->preset(5).name))) << names.joinIntoString(", ");
    EXPECT_TRUE(host.getErrors().isEmpty()) << host.getErrors().joinIntoString("; ");
}

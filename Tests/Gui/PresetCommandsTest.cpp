/*
 * Runs the preset commands against the rig's unit and checks the file steps they build on:
 * remembering a folder, settling a file's extension and asking for consent. A test puts the dialog
 * answers into noticeAnswers and chooserAnswer before it calls a command. Commands may still be at
 * work when they return, so a test waits for the rig to be idle before it looks at the unit.
 * Errors are read from the recording host, and settings live in a temporary file.
 */
#include "AppSettings.h"
#include "BlockLayouts.h"
#include "DataPacking.h"
#include "FileSteps.h"
#include "IOUtils.h"
#include "PresetCommands.h"
#include "RecordingCommandHost.h"
#include "ScriptedFileSteps.h"
#include "ServiceTestRig.h"
#include "VelorixDataFile.h"

#include <gtest/gtest.h>

#include <deque>

using namespace Velorix;
using namespace Velorix::Testing;

namespace
{
// The members depend on each other in order: the settings open the temporary file, and the file
// steps are given the settings, so the order of declaration has to stay.
class SettingsFixture : public ::testing::Test
{
protected:
    juce::TemporaryFile temporary{".settings"};
    std::unique_ptr<juce::PropertiesFile> settings = AppSettings::open(temporary.getFile());
    ScriptedFileSteps files{settings.get()};
};

class PresetCommandsTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.attachAndRefresh());
        ASSERT_TRUE(folder.createDirectory().wasOk());
    }
    void TearDown() override { folder.deleteRecursively(); }

    ServiceTestRig rig;
    RecordingCommandHost host;
    // Built from the members above it, so it must be declared after them. The last argument is a
    // function rather than a value, so a test can change host.selectedBlock later.
    PresetCommands commands{rig.service, files, host, [this] { return host.selectedBlock; }};
    // This only picks an unused name; SetUp creates the folder.
    juce::File folder = juce::File::createTempFile("preset-commands");
};
} // namespace

TEST_F(SettingsFixture, LastDirectoryRemembersTheChosenFilesFolder)
{
    const juce::TemporaryFile existing(".pre");
    ASSERT_TRUE(existing.getFile().replaceWithText("x"));
    const auto folder = existing.getFile().getParentDirectory();

    EXPECT_FALSE(files.getLastDirectory()) << "nothing stored";
    EXPECT_EQ(files.defaultFileFor("Clean.pre"), FileSteps::defaultFolder().getChildFile("Clean.pre"));

    files.setLastDirectory(existing.getFile());
    EXPECT_EQ(settings->getValue("lastDirectory"), folder.getFullPathName());
    EXPECT_EQ(files.getLastDirectory(), folder);
    EXPECT_EQ(files.defaultFileFor("Clean.pre"), folder.getChildFile("Clean.pre"));

    // A new file name is stored as chosen; it yields its folder once written
    // and nothing while it does not exist.
    const auto fresh = folder.getNonexistentChildFile("fresh", ".pre");
    files.setLastDirectory(fresh);
    EXPECT_EQ(settings->getValue("lastDirectory"), fresh.getFullPathName());
    EXPECT_FALSE(files.getLastDirectory());
    ASSERT_TRUE(fresh.replaceWithText("x"));
    EXPECT_EQ(files.getLastDirectory(), folder);
    fresh.deleteFile();

    // A relative path names no definite folder, so it counts as nothing stored.
    settings->setValue("lastDirectory", "relative/folder");
    EXPECT_FALSE(files.getLastDirectory());
}

TEST(FileStepsTest, ASavedFileEndsInTheChoosersExtensionOnce)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory);
    struct Case
    {
        const char* chosen;
        const char* pattern;
        const char* expected;
    };
    // "out.vbu.vbu" loses one ending because "out.vbu" still ends in the pattern's extension;
    // "out.txt.vbu" keeps its ending because "out.txt" does not.
    const Case cases[] = {
        {"out.vbu.vbu", "*.vbu", "out.vbu"},     // typed with its extension over the proposed name
        {"out.vbu", "*.vbu", "out.vbu"},         // typed over the whole box
        {"out", "*.vbu", "out.vbu"},             // the extension deleted too
        {"out.VBU.vbu", "*.vbu", "out.VBU"},     // any letter case
        {"out.txt.vbu", "*.vbu", "out.txt.vbu"}, // another extension is part of the name
        {"Amp.pre.pre", "*.pre", "Amp.pre"},
        {"notes.txt", "*", "notes.txt"},         // no one extension to keep
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSteps::withExtensionOnce(folder.getChildFile(c.chosen), c.pattern).getFileName(),
                  juce::String(c.expected))
            << c.chosen << " " << c.pattern;
}

TEST_F(SettingsFixture, ConsentIsAskedUntilAgreedOrCancelled)
{
    // Whether the step after the consent ran.
    auto ask = [this](const char* key, const char* notice) {
        bool agreed = false;
        // The step runs before askConsent returns, if it runs at all: the result is read straight
        // after the call, and the captured variable ends with the lambda.
        files.askConsent(key, notice, [&agreed] { agreed = true; });
        return agreed;
    };
    // Cancel ends without storing anything.
    files.noticeAnswers = {{FileSteps::consentCancel, true}};
    EXPECT_FALSE(ask("didUserConsentToImport", PresetCommands::importNotice));
    EXPECT_FALSE(settings->containsKey("didUserConsentToImport"));

    // OK with the toggle off asks again after the warning; then agreement
    // is stored.
    files.noticesShown = 0;
    files.noticeAnswers = {{FileSteps::consentOk, false}, {FileSteps::consentOk, false}, {FileSteps::consentOk, true}};
    EXPECT_TRUE(ask("didUserConsentToImport", PresetCommands::importNotice));
    EXPECT_EQ(files.noticesShown, 3);
    EXPECT_EQ(files.consentRequiredShown, 2);
    EXPECT_TRUE(settings->getBoolValue("didUserConsentToImport"));

    // Later imports skip the notice; the first export still asks.
    files.noticesShown = 0;
    EXPECT_TRUE(ask("didUserConsentToImport", PresetCommands::importNotice));
    EXPECT_EQ(files.noticesShown, 0);
    // A closed window gives 0 and counts as a refusal, though the toggle is on. The agreement to
    // import does not cover exports, as each has its own settings key.
    files.noticeAnswers = {{0, true}};
    EXPECT_FALSE(ask("didUserConsentToExport", PresetCommands::exportNotice)) << "closed window";
    EXPECT_EQ(files.noticesShown, 1);
}

TEST_F(PresetCommandsTest, PastingAppliesTheCopiedAmpSettingsAgain)
{
    const int32_t gain = 3;     // the amp's gain
    const uint32_t gainSlot = 2; // where the unit keeps it
    ParameterValue original;
    ASSERT_TRUE(rig.service.getParameterValue(gain, original).ok);
    const float originalOnUnit = rig.link.unit->preset(128).params.at(gainSlot);
    commands.copyParameters();
    // The copy must be complete before the gain is changed, or it could pick up the changed value.
    ASSERT_TRUE(rig.waitIdle());

    ParameterInfo info;
    ASSERT_TRUE(rig.service.getParameterInfo(gain, info).ok);
    // Takes whichever end of the range the gain is not at, so the change is a real one. Otherwise
    // the paste would have nothing to restore and the final comparison would hold without it.
    const auto changed = original.value == info.minimum.value ? info.maximum : info.minimum;
    ASSERT_TRUE(rig.service.setParameterValue(gain, changed, {}).ok);
    ASSERT_TRUE(rig.waitIdle());
    ASSERT_NE(rig.link.unit->preset(128).params.at(gainSlot), originalOnUnit);

    commands.pasteParameters();
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_FLOAT_EQ(rig.link.unit->preset(128).params.at(gainSlot), originalOnUnit);
    EXPECT_TRUE(commands.holdsCopiedParameters()) << "held for another paste";
    EXPECT_TRUE(host.getErrors().isEmpty());
}

TEST_F(PresetCommandsTest, ExportThenImportCopiesAPresetIntoAnotherSlot)
{
    const uint32_t cabinetParameter = 11;
    settings->setValue("lastDirectory", folder.getFullPathName());
    const auto source = rig.link.unit->preset(3);
    ASSERT_FALSE(source.name.empty());

    files.noticeAnswers = {{FileSteps::consentOk, true}};
    const auto exported = folder.getChildFile("Exported.pre");
    // The same answer serves the export and both imports, so the file written first is the one
    // read back.
    files.chooserAnswer = exported;
    commands.exportPreset(3);
    EXPECT_EQ(files.chooserTitle, "Export Preset");
    EXPECT_EQ(files.chooserInitial, folder.getChildFile(juce::String(source.name) + ".pre"));
    ASSERT_TRUE(rig.waitIdle());
    // The file may appear only after the unit has gone idle, so its presence is waited for
    // separately.
    ASSERT_TRUE(eventually([&] { return exported.existsAsFile(); }));

    juce::FileInputStream stream(exported);
    InStreamWrapper in(stream);
    VelorixData::Preset read;
    int32_t slotInFile = -1;
    ASSERT_TRUE(readPresetFile(in, read, &slotInFile).ok);
    EXPECT_EQ(slotInFile, 0) << "the header carries slot 0 whatever slot it came from";
    EXPECT_EQ(read.name, source.name);

    // Importing has its own agreement, so one notice is due even though the export was agreed to.
    files.noticeAnswers = {{FileSteps::consentOk, true}};
    files.noticesShown = 0;
    commands.importPreset(9);
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(files.noticesShown, 1);
    EXPECT_EQ(files.chooserTitle, "Import Preset");
    EXPECT_EQ(rig.link.unit->preset(9).name, source.name);
    // The cabinet choice becomes the preset's own cabinet, which travels
    // with the file; every other parameter arrives as it was.
    auto arrived = rig.link.unit->preset(9).params;
    auto expected = source.params;
    arrived.erase(cabinetParameter);
    expected.erase(cabinetParameter);
    EXPECT_EQ(arrived, expected);

    // Both agreements are stored: the next export and import ask nothing.
    files.noticesShown = 0;
    commands.importPreset(10);
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(files.noticesShown, 0);
    EXPECT_EQ(rig.link.unit->preset(10).name, source.name);
    EXPECT_TRUE(host.getErrors().isEmpty());
}

namespace
{
// A preset file whose parameter block lists `count` parameters.
void writePresetWithParameters(const juce::File& target, int count)
{
    DataFile file{DataFileType::Preset, 0, {}};
    // Each parameter takes 8 bytes; its first word is set to a distinct number and the other four
    // bytes stay zero. 600 parameters make a block of 4800 bytes.
    file.segments.emplace_back(size_t(count) * 8);
    for (int i = 0; i < count; ++i)
        DataPacking::writeWord(file.segments[0].data() + i * 8, uint32_t(1000 + i));
    file.segments.emplace_back(DataPacking::presetNameBlockSize);
    DataPacking::packPresetNameBlock("Too Big", file.segments[1].data());
    juce::MemoryOutputStream bytes;
    OutStreamWrapper out(bytes);
    ASSERT_TRUE(writeDataFile(file, out).ok);
    ASSERT_TRUE(target.replaceWithData(bytes.getData(), bytes.getDataSize()));
}
} // namespace

TEST_F(PresetCommandsTest, ABadPresetFileReachesNothingOnTheUnit)
{
    settings->setValue("didUserConsentToImport", true);
    const auto bad = folder.getChildFile("bad.pre");
    ASSERT_TRUE(bad.replaceWithText("not a preset\n"));
    const auto oversize = folder.getChildFile("oversize.pre");
    writePresetWithParameters(oversize, 600);
    const auto before = rig.link.unit->preset(9);
    // Clears what the unit was sent while attaching, so the write count below covers just these
    // two imports.
    rig.link.unit->clearHostMessages();
    // The first file fails while being read; the second is written as a proper data file but lists
    // 600 parameters where 512 fit. Each has to leave one error, in this order.
    for (const auto& file : {bad, oversize})
    {
        files.chooserAnswer = file;
        commands.importPreset(9);
        ASSERT_TRUE(rig.waitIdle());
    }
    ASSERT_EQ(host.getErrors().size(), 2);
    EXPECT_TRUE(host.getErrors()[0].startsWith("Failed to import preset:\nbad.pre: ")) << host.getErrors()[0];
    EXPECT_EQ(host.getErrors()[1],
              "Failed to import preset:\noversize.pre: Too many parameters: 600, the unit holds 512");
    // Comparing the preset alone is not enough: the write count also shows that nothing was sent
    // and then put back.
    EXPECT_EQ(rig.link.unit->preset(9), before);
    EXPECT_EQ(rig.writesOf(DataBlockType::PresetData) + rig.writesOf(DataBlockType::PresetName), 0);
    EXPECT_EQ(settings->getValue("lastDirectory"), folder.getFullPathName()) << "the folder is still remembered";

    // Cancelling the chooser ends quietly.
    files.chooserAnswer.reset();
    commands.importPreset(9);
    EXPECT_EQ(host.getErrors().size(), 2);
}

TEST_F(PresetCommandsTest, AnExportThatCannotReplaceTheFileSaysSo)
{
    settings->setValue("didUserConsentToExport", true);
    // A folder stands where the file should go.
    const auto blocked = folder.getChildFile("Blocked.pre");
    // Creating the inner file also creates the folder Blocked.pre, and a folder with something in
    // it cannot simply be deleted to make room.
    ASSERT_TRUE(blocked.getChildFile("inside").create().wasOk());
    files.chooserAnswer = blocked;
    commands.exportPreset(3);
    ASSERT_TRUE(rig.waitIdle());
    ASSERT_TRUE(eventually([&] { return host.getErrors().size() == 1; }));
    EXPECT_EQ(host.getErrors()[0], "Failed to overwrite file");
    EXPECT_TRUE(blocked.getChildFile("inside").existsAsFile());
}

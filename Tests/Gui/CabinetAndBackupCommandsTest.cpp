/*
 * Tests the commands and the page that move cabinets, backups and firmware between files and the
 * unit. One part works on plain values and files: the choices an archive leads to, the wording of
 * names and reports, cabinet reading and the layout of the slots. The other starts commands
 * against an in-process virtual unit, with a scripted file chooser and a host that records what it
 * is asked to show. There the chooser's answer is set first, then the command starts, then waiting
 * for the service alternates with running queued follow-ups, and the records are checked last.
 */
#include "MessagePump.h"
#include "BackupArchive.h"
#include "BackupCommands.h"
#include "CabinetCommands.h"
#include "CabinetsComponent.h"
#include "ImpulseWav.h"
#include "IOUtils.h"
#include "LayoutProperties.h"
#include "RecordingCommandHost.h"
#include "ResponseTraces.h"
#include "SafetyBackup.h"
#include "ScriptedFileSteps.h"
#include "ServiceTestRig.h"
#include "SimpleLabel.h"
#include "VelorixDataFile.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Velorix;

namespace
{
using Options = VelorixEditorService::RestoreOptions;

juce::StringArray labelsOf(const std::vector<DialogOption>& choices)
{
    juce::StringArray labels;
    for (const auto& choice : choices)
        labels.add(choice.label);
    return labels;
}

// Puts one default entry into each kind asked for. The globals are an empty set, yet they count as
// present, because what matters is whether the archive holds a set and not how many parameters are
// in it.
VelorixData::Archive archiveWith(bool presets, bool cabinets, bool globals, bool amps)
{
    VelorixData::Archive archive;
    if (presets)
        archive.presets.push_back({});
    if (cabinets)
        archive.cabinets.push_back({});
    if (globals)
        archive.globals = ParameterSet{};
    if (amps)
        archive.amps.push_back({});
    return archive;
}

// Writes each request down as text, in the order of arrival. The quotes around the new name keep
// an empty one visible, as in "rename 3 ''".
struct RecordingHandler : CabinetsComponent::Handler
{
    void renameCabinet(int index, const juce::String& name) override
    {
        calls.add("rename " + juce::String(index) + " '" + name + "'");
    }
    void importCabinet(int index) override { calls.add("import " + juce::String(index)); }
    void exportCabinet(int index) override { calls.add("export " + juce::String(index)); }
    void renameCabinetByDialog(int index) override { calls.add("dialog " + juce::String(index)); }
    void copyCabinet(int index) override { calls.add("copy " + juce::String(index)); }
    juce::StringArray calls;
};

class CabinetFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.createDirectory().wasOk()); }
    void TearDown() override { folder.deleteRecursively(); }
    // createTempFile only picks an unused name. The folder itself exists from SetUp until TearDown
    // deletes it with its contents.
    juce::File folder = juce::File::createTempFile("cabinet-files");
};
} // namespace

TEST(BackupCommandsTest, RestoreAndUpdateOfferWhatTheArchiveHolds)
{
    struct Case
    {
        VelorixData::Archive archive;
        juce::StringArray restore;
        juce::StringArray update;
    };
    // Amp models can be restored but are not offered for an update: an archive with nothing else
    // gives {"Amp Models"} for the first list and an empty one for the second. The order of the
    // labels is compared too.
    const std::vector<Case> cases = {
        {archiveWith(true, true, true, false),
         {"Presets", "Cabinets", "Globals"},
         {"Factory Presets", "Factory Cabinets", "Factory Globals"}},
        {archiveWith(false, true, false, true), {"Cabinets", "Amp Models"}, {"Factory Cabinets"}},
        {archiveWith(false, false, false, true), {"Amp Models"}, {}},
        {archiveWith(false, false, false, false), {}, {}},
    };
    for (const auto& c : cases)
    {
        // Every flag starts out set, so a missing choice can only come from what the archive
        // lacks.
        Options options{true, true, true, true};
        EXPECT_EQ(labelsOf(BackupCommands::restoreChoices(c.archive, options)), c.restore);
        EXPECT_EQ(labelsOf(BackupCommands::updateChoices(c.archive, options)), c.update);
    }

    // The choices are bound to the options: unticking one clears its flag.
    Options options{true, true, true, true};
    const auto archive = archiveWith(true, true, true, false);
    auto choices = BackupCommands::restoreChoices(archive, options);
    // Choice 0 is "Presets", as in the first case above. Its value refers to the flag inside
    // `options`, so `options` has to outlive the choices, and writing through the choice must
    // leave the other three flags alone.
    choices[0].value.get() = false;
    EXPECT_FALSE(options.presets);
    EXPECT_TRUE(options.cabinets && options.globals && options.ampModels);
}

TEST(BackupCommandsTest, BackupNameCarriesTheLocalDateAndTime)
{
    // JUCE counts months from 0, so month 2 is March and appears as "03" in the name. The 33
    // seconds are dropped, and 14:07 becomes "14_07", since a colon is not allowed in a Windows
    // file name.
    const juce::Time time(2024, 2, 5, 14, 7, 33, 0, true);
    EXPECT_EQ(BackupCommands::backupFileName(time), "Velorix Backup 2024-03-05 14_07.vbu");
}

TEST_F(CabinetFileTest, CabinetComesFromACabFileOrAnImpulseNamedAfterItsFile)
{
    // A cabinet file, its extension in capitals: read as written.
    VelorixData::Cabinet written;
    written.name = "Stored Name";
    written.samples[3] = 0.5f;
    const auto cab = folder.getChildFile("Other.CAB");
    {
        // The stream buffers its output. Leaving the block destroys it and flushes the rest, so
        // the file is complete before it is read back.
        juce::FileOutputStream stream(cab);
        OutStreamWrapper out(stream);
        ASSERT_TRUE(writeCabinetFile(written, out, 7).ok);
    }
    VelorixData::Cabinet read;
    EXPECT_EQ(CabinetCommands::readCabinetFrom(cab, read), "");
    EXPECT_EQ(read.name, "Stored Name");
    EXPECT_FLOAT_EQ(read.samples[3], 0.5f);

    // An impulse: the name is the file's.
    const auto wav = folder.getChildFile("Room 1.WAV");
    ASSERT_TRUE(wav.replaceWithData(threeSampleImpulseWav().getData(), threeSampleImpulseWav().getSize()));
    // `read` still holds the stored cabinet from above, so the new name also shows that an earlier
    // result is replaced.
    EXPECT_EQ(CabinetCommands::readCabinetFrom(wav, read), "");
    EXPECT_EQ(read.name, "Room 1");
    EXPECT_NE(read.samples[0], 1.0f) << "the impulse replaced the fresh cabinet's samples";

    // Files that cannot be read give the command's text.
    const auto badCab = folder.getChildFile("bad.cab");
    ASSERT_TRUE(badCab.replaceWithText("not a cabinet"));
    // The text follows the extension: a .cab that fails was to be loaded, a .wav was to be
    // imported. A missing .cab gives the same text as a damaged one.
    EXPECT_EQ(CabinetCommands::readCabinetFrom(badCab, read), "Failed to load user cabinet");
    const auto badWav = folder.getChildFile("bad.wav");
    ASSERT_TRUE(badWav.replaceWithText("not a wave"));
    EXPECT_EQ(CabinetCommands::readCabinetFrom(badWav, read), "Failed to import user cabinet");
    EXPECT_EQ(CabinetCommands::readCabinetFrom(folder.getChildFile("missing.cab"), read),
              "Failed to load user cabinet");

    // A fresh cabinet is not silent: it holds a unit impulse, a 1 followed by zeros, starting at
    // sample 0 and again at sample 1024. Convolving with such an impulse leaves a signal
    // unchanged.
    const auto fresh = CabinetCommands::freshCabinet();
    EXPECT_FLOAT_EQ(fresh.samples[0], 1.0f);
    EXPECT_FLOAT_EQ(fresh.samples[1024], 1.0f);
    EXPECT_FLOAT_EQ(fresh.samples[1], 0.0f);
    EXPECT_TRUE(fresh.name.empty());
}

namespace
{
// The page's headers with the given text, left to right.
std::vector<Testing::Part> headersOf(const juce::Component& page, const juce::String& text)
{
    std::vector<Testing::Part> headers;
    for (const auto* child : page.getChildren())
        if (const auto* label = dynamic_cast<const SimpleLabel*>(child); label != nullptr && label->getText() == text)
            headers.push_back(Testing::partOf(*label, text.toStdString()));
    // Children come in the order they were added, which need not be their order on the page.
    // Sorting by the left edge makes the index of a header the number of its column, and the
    // layout test relies on that.
    std::sort(headers.begin(), headers.end(),
              [](const auto& a, const auto& b) { return a.bounds.getX() < b.bounds.getX(); });
    return headers;
}
} // namespace

TEST(CabinetsComponentTest, SlotsSitInTwoColumnsOfSixteen)
{
    using namespace Testing;
    RecordingHandler handler;
    CabinetsComponent page(handler);
    const auto loadHeaders = headersOf(page, "LOAD");
    const auto nameHeaders = headersOf(page, "NAME / DESCRIPTION");
    // Both lists are indexed by column below, so a missing header has to end the test here.
    ASSERT_EQ(loadHeaders.size(), 2u);
    ASSERT_EQ(nameHeaders.size(), 2u);
    const std::vector<Part> response{{"response header", CabinetsComponent::responseHeaderBounds},
                                     {"response curve", CabinetsComponent::responseCurveBounds}};
    std::vector<Part> parts = response;
    for (int column = 0; column < 2; ++column)
    {
        std::vector<Part> loads, names;
        for (int row = 0; row < CabinetsComponent::rowsPerColumn; ++row)
        {
            // Slots run down the first column and then down the second. With sixteen rows, column
            // 0 row 15 is slot 15, and column 1 row 0 is slot 16.
            const int slot = column * CabinetsComponent::rowsPerColumn + row;
            loads.push_back({numbered("load", slot), CabinetsComponent::loadButtonBounds(slot)});
            names.push_back({numbered("name", slot), CabinetsComponent::nameBounds(slot)});
            // The static bounds describe the layout, and the button is what the player clicks.
            // Comparing them ties the geometry checks, which use the static bounds, to the real
            // component.
            EXPECT_EQ(page.getLoadButton(slot).getBounds(), loads.back().bounds);
            expectRow({loads.back(), names.back()});
            expectUnder(loads.back(), loadHeaders[size_t(column)]);
            expectUnder(names.back(), nameHeaders[size_t(column)]);
        }
        expectRow({loadHeaders[size_t(column)], nameHeaders[size_t(column)]});
        expectAbove(loadHeaders[size_t(column)], loads.front());
        expectAbove(nameHeaders[size_t(column)], names.front());
        expectEvenlySpaced(loads);
        expectEvenlySpaced(names);
        parts.insert(parts.end(), loads.begin(), loads.end());
        parts.insert(parts.end(), names.begin(), names.end());
        parts.push_back(loadHeaders[size_t(column)]);
        parts.push_back(nameHeaders[size_t(column)]);
    }
    // Both columns and the response start on one line.
    expectRow({loadHeaders[0], loadHeaders[1], response[0]});
    // Slot `rowsPerColumn` is the first one of the second column, so this compares the top buttons
    // of both columns.
    EXPECT_EQ(CabinetsComponent::loadButtonBounds(CabinetsComponent::rowsPerColumn).getY(),
              CabinetsComponent::loadButtonBounds(0).getY());
    EXPECT_EQ(response[1].bounds.getY(), CabinetsComponent::loadButtonBounds(0).getY());
    expectInside(designPage, parts);
    // By now `parts` holds the two response areas and, for each column, sixteen buttons, sixteen
    // names and two headers: 2 + 2 * 34 = 70 rectangles.
    expectApart(parts);
    // Goes through the real children as well, so that a component missing from `parts` cannot lie
    // outside the page unnoticed.
    for (const auto* child : page.getChildren())
        EXPECT_TRUE(designPage.contains(child->getBounds())) << child->getBounds().toString();

    // Labels count from 1 while slots count from 0, so slot 31 reads "USER 32". The handler is
    // given the slot number, not the number on the label.
    EXPECT_EQ(page.getLoadButton(0).getText(), "USER 1");
    EXPECT_EQ(page.getLoadButton(31).getText(), "USER 32");
    page.getLoadButton(4).onClick();
    EXPECT_EQ(handler.calls, juce::StringArray("import 4"));
}

TEST(CabinetsComponentTest, InPlaceRenameOpensClosesAndRenames)
{
    RecordingHandler handler;
    CabinetsComponent page(handler);
    page.setBounds(0, 0, 1052, 677);
    page.setCabinetEntry(3, "4", "Greenback");
    // Slots end at 31, so an entry for slot 32 has to be dropped without touching the page.
    page.setCabinetEntry(32, "33", "ignored");
    // Entries and rename changes are checked after a forced refresh, so the result does not depend
    // on when the page would refresh by itself.
    page.flushRefresh();
    EXPECT_EQ(page.getNameLabel(3).getText(), "Greenback");

    // A double click opens the editor in the label's place.
    page.getNameLabel(3).onDoubleClick();
    page.flushRefresh();
    EXPECT_EQ(page.getRenameIndex(), 3);
    EXPECT_TRUE(page.getEditor().isVisible());
    EXPECT_FALSE(page.getNameLabel(3).isVisible());
    EXPECT_EQ(page.getEditor().getText(), "Greenback");

    // A press on another slot closes it without renaming and selects that slot.
    page.getNameLabel(7).onPress();
    page.flushRefresh();
    // -1 stands for no rename in progress; 0 would be the first slot.
    EXPECT_EQ(page.getRenameIndex(), -1);
    EXPECT_EQ(page.getSelectedIndex(), 7);
    EXPECT_FALSE(page.getEditor().isVisible());
    EXPECT_TRUE(page.getNameLabel(3).isVisible());
    EXPECT_TRUE(page.getNameLabel(7).isSelected());
    EXPECT_TRUE(handler.calls.isEmpty());

    // An entry update for the slot under rename closes the editor.
    page.beginRename(3);
    // The text in the editor would be out of date once the slot has a new name, so the rename is
    // given up and nothing is sent to the handler.
    page.setCabinetEntry(3, "4", "Changed");
    page.flushRefresh();
    EXPECT_EQ(page.getRenameIndex(), -1);
    EXPECT_FALSE(page.getEditor().isVisible());

    // Return renames, also to an empty name; Escape does not.
    page.beginRename(3);
    // The false keeps the editor from announcing the change, which leaves Return as the one event
    // under test.
    page.getEditor().setText("", false);
    // The editor tells its listeners of Return and Escape by message.
    page.getEditor().keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    Testing::pumpMessages(50);
    page.beginRename(5);
    page.getEditor().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    Testing::pumpMessages(50);
    // The handler has been recording since the start of the test. A single entry therefore proves
    // that Return on slot 3 renamed, and that neither Escape on slot 5 nor the two earlier
    // closings did.
    EXPECT_EQ(handler.calls, juce::StringArray("rename 3 ''"));
    EXPECT_EQ(page.getRenameIndex(), -1);
}

namespace
{
// The backup commands against the in-process virtual unit, their file
// chooser answered from a script.
class BackupCommandsOnUnit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.attachAndRefresh());
        ASSERT_TRUE(folder.createDirectory().wasOk());
    }
    void TearDown() override { folder.deleteRecursively(); }

    // A backup file that offers nothing to choose: no options dialog.
    juce::File backupWithNothingToChoose()
    {
        const auto file = folder.getChildFile("readme-only.vbu");
        juce::ZipFile::Builder builder;
        // The builder takes ownership of the stream, and the stream keeps its own copy of the five
        // bytes. Level 0 stores the entry uncompressed. The result is a valid zip archive without
        // presets, cabinets or globals.
        builder.addEntry(new juce::MemoryInputStream("notes", 5, true), 0, "readme.txt", juce::Time::getCurrentTime());
        juce::FileOutputStream out(file);
        builder.writeToStream(out, nullptr);
        return file;
    }
    // Runs what the commands queued for the message thread until the
    // service has nothing left to do.
    void settle()
    {
        // A queued follow-up can start the next piece of work, as when a finished safety backup
        // leads on to the restore. One wait is therefore not enough; three rounds cover the
        // backup, the restore and the closing message.
        for (int round = 0; round < 3; ++round)
        {
            rig.waitIdle(30000);
            host.runQueued();
        }
    }

    Testing::ServiceTestRig rig;
    Testing::ScriptedFileSteps files{nullptr};
    Testing::RecordingCommandHost host;
    juce::File folder = juce::File::createTempFile("backup-commands");
    // Built from the members above it, so it has to stay below them. Being last, it is also
    // destroyed first, while the service, the chooser and the host still exist.
    BackupCommands commands{rig.service, files, host, folder.getChildFile("Safety Backups")};
};
} // namespace

TEST_F(BackupCommandsOnUnit, RestoreTakesASafetyBackupFirstAndNamesItWhenDone)
{
    files.chooserAnswer = backupWithNothingToChoose();
    // Drops the states recorded while the unit was attached, so the history below belongs to the
    // restore alone.
    rig.listener.clear();
    commands.startRestore();
    settle();

    const auto backups = SafetyBackup(folder.getChildFile("Safety Backups")).existingBackups();
    ASSERT_EQ(backups.size(), 1u);
    VelorixData::Archive archive;
    ASSERT_TRUE(readArchiveFile(backups[0], archive).ok);
    // Presets and cabinets count one by one and the globals count as one. A sum of 161 means that
    // the safety backup holds the whole unit, although the file being restored holds nothing to
    // choose.
    EXPECT_EQ(archive.presets.size() + archive.cabinets.size() + (archive.globals ? 1u : 0u), 161u);
    const auto states = rig.listener.stateHistory();
    const auto backingUp = std::find(states.begin(), states.end(), VelorixEditorService::State::BackingUp);
    const auto restoring = std::find(states.begin(), states.end(), VelorixEditorService::State::Restoring);
    // If BackingUp never occurred, its iterator would be the end and this comparison would fail.
    // It could still pass if Restoring were the missing one, which is why the next line checks
    // that separately.
    EXPECT_LT(backingUp, restoring);
    ASSERT_NE(restoring, states.end());
    ASSERT_EQ(host.getInfos().size(), 1);
    EXPECT_TRUE(host.getInfos()[0].startsWith("Restore Complete: "));
    EXPECT_TRUE(host.getInfos()[0].contains(backups[0].getFullPathName()));
    EXPECT_TRUE(host.getQuestions().isEmpty());
    EXPECT_TRUE(host.getErrors().isEmpty());
}

TEST_F(BackupCommandsOnUnit, AFailedSafetyBackupAsksBeforeTheRestoreGoesOn)
{
    for (const bool goOn : {false, true})
    {
        SCOPED_TRACE(goOn ? "go on" : "cancel");
        // A file where the folder should be.
        ASSERT_TRUE(folder.getChildFile("Safety Backups").replaceWithText("in the way"));
        files.chooserAnswer = backupWithNothingToChoose();
        host.answer = goOn;
        rig.listener.clear();
        commands.startRestore();
        settle();
        // The questions are not cleared between the rounds. Cancelling leaves one question, and
        // going on adds the second, so the total is 1 and then 2. The states are cleared, so the
        // count of Restoring below is per round.
        EXPECT_EQ(host.getQuestions().size(), goOn ? 2 : 1);
        const auto states = rig.listener.stateHistory();
        EXPECT_EQ(std::count(states.begin(), states.end(), VelorixEditorService::State::Restoring), goOn ? 1 : 0);
        // Nothing to name: no box at the end.
        EXPECT_TRUE(host.getInfos().isEmpty());
        // The failed backup must not delete or overwrite what stood in its way.
        EXPECT_EQ(folder.getChildFile("Safety Backups").loadFileAsString(), "in the way");
    }
}

TEST_F(BackupCommandsOnUnit, ARefusedReadDuringTheSafetyBackupStillLetsTheRestoreGoOn)
{
    files.chooserAnswer = backupWithNothingToChoose();
    host.answer = true;
    // The 40th read falls inside the safety backup, which reads the whole unit before the restore
    // begins.
    rig.link.unit->nackNth(READ_REQUEST, 40);
    rig.listener.clear();
    commands.startRestore();
    settle();
    // Comparing the whole list shows that the player was asked once, and about nothing but the
    // failed safety backup.
    EXPECT_EQ(host.getQuestions(), juce::StringArray({BackupCommands::safetyFailedTitle}));
    const auto states = rig.listener.stateHistory();
    EXPECT_EQ(std::count(states.begin(), states.end(), VelorixEditorService::State::Restoring), 1);
    // An error from the refused read must not stick: after the player goes on, the service has to
    // end up ready again.
    EXPECT_EQ(rig.service.getState(), VelorixEditorService::State::Ready) << rig.service.getErrorMessage();
    EXPECT_TRUE(host.getErrors().isEmpty()) << host.getErrors().joinIntoString("|");
}

TEST_F(BackupCommandsOnUnit, ABackupOfferedAsFirmwareIsRefusedAndTheUnitStaysUsable)
{
    VelorixData::Archive backup;
    // One preset is enough to make this a well-formed archive, so the refusal comes from what it
    // holds and not from damage.
    backup.presets.push_back({0, rig.link.unit->preset(0)});
    const auto file = folder.getChildFile("unit.vbu");
    ASSERT_TRUE(writeArchiveFile(backup, file).ok);
    files.chooserAnswer = file;
    // Forgets the traffic of the refresh, so a count of 0 below means that this command sent
    // nothing to the unit and the file was judged on its own.
    rig.link.unit->clearHostMessages();
    commands.startFirmwareUpdate(true);
    settle();
    EXPECT_EQ(host.getErrors(), juce::StringArray({"Failed to load firmware archive:\n" +
                                                   juce::String(VelorixEditorService::notFirmware)}));
    EXPECT_EQ(rig.service.getState(), VelorixEditorService::State::Ready);
    EXPECT_EQ(rig.link.unit->hostMessages().size(), 0u);
    EXPECT_TRUE(SafetyBackup(folder.getChildFile("Safety Backups")).existingBackups().empty());
    // The next edit reaches the unit.
    Testing::DoneFlag set;
    // An edit that completes and causes traffic shows that the refusal did not leave the service
    // busy or in a state that blocks later work.
    ASSERT_TRUE(rig.service.setParameterValue(3, {ParameterValue::Real, 6.5}, set.callback()).ok);
    ASSERT_TRUE(set.wait());
    EXPECT_FALSE(rig.link.unit->hostMessages().empty());
}

TEST(BackupCommandsTest, TheEndOfARestoreOrUpdateSaysHowItEndedAndWhereTheSafetyBackupIs)
{
    const BackupCommands::EndTexts texts{"Restore Complete", "The unit was restored.", "The restore did not finish."};
    const juce::File safety("/home/player/.config/Velorix/Safety Backups/Velorix Safety Backup 1.vbu");
    struct Case
    {
        bool failed;
        juce::File safety;
        const char* expected;
    };
    // The report is built from the failure heading and its explanation, or the success text,
    // followed by where the safety backup is. A default juce::File stands for no backup, and the
    // report then says that none was taken. The title "Restore Complete" is not part of the text.
    const Case cases[] = {
        {false, safety,
         "The unit was restored.\n\nA safety backup of what the unit held before is in:\n"
         "/home/player/.config/Velorix/Safety Backups/Velorix Safety Backup 1.vbu"},
        {true, safety,
         "Could not complete restore\n\nThe restore did not finish.\n\nA safety backup of what the unit held before "
         "is in:\n/home/player/.config/Velorix/Safety Backups/Velorix Safety Backup 1.vbu"},
        {true, {}, "Could not complete restore\n\nThe restore did not finish.\n\nNo safety backup was taken."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupCommands::endReport(texts, c.failed, "Could not complete restore", c.safety), c.expected);
}

TEST_F(BackupCommandsOnUnit, BackupWritesTheWholeUnitWithProgressFromZeroToOne)
{
    const auto target = folder.getChildFile("unit.vbu");
    files.chooserAnswer = target;
    commands.startBackup();
    // Checked before any waiting, so the chooser has to be opened within startBackup itself.
    EXPECT_EQ(files.chooserTitle, "Save Backup");
    EXPECT_TRUE(files.chooserInitial.getFileName().startsWith("Velorix Backup "));
    ASSERT_TRUE(rig.waitIdle(30000));
    // An idle service does not yet prove that the file is in place, so its appearance is waited
    // for separately.
    ASSERT_TRUE(Testing::eventually([&] { return target.existsAsFile(); }));

    VelorixData::Archive archive;
    ASSERT_TRUE(readArchiveFile(target, archive).ok);
    EXPECT_EQ(archive.presets.size() + archive.cabinets.size() + (archive.globals ? 1u : 0u), 161u);
    const auto progress = host.getProgress();
    // Three values at least, so something was reported between the start and the end. The order
    // check allows repeated values but no step backwards.
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front(), 0.0);
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(host.getErrors().isEmpty());
}

TEST_F(BackupCommandsOnUnit, AUnitPulledOutDuringABackupLeavesTheOldFileAndANamedState)
{
    const auto target = folder.getChildFile("unit.vbu");
    // With a file already at the target, the test can tell whether a backup that breaks off has
    // touched it.
    ASSERT_TRUE(target.replaceWithText("an earlier backup"));
    files.chooserAnswer = target;
    rig.link.unit->vanishAfter(200);
    commands.startBackup();
    ASSERT_TRUE(rig.waitIdle(30000)) << "the backup hung";
    // Which of the two states is reached depends on how the loss is noticed, so either is
    // accepted, but not one that looks usable or still at work.
    const auto state = rig.service.getState();
    EXPECT_TRUE(state == VelorixEditorService::State::Error || state == VelorixEditorService::State::Disconnected)
        << int(state);
    EXPECT_EQ(target.loadFileAsString(), "an earlier backup");
    // The pattern matches names that begin with a dot, such as a hidden temporary file written
    // beside the target.
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false, ".*").size(), 0) << "a temporary file is left";
}

TEST_F(BackupCommandsOnUnit, UnreadableFilesEndTheirCommandBeforeTheUnit)
{
    const auto bad = folder.getChildFile("bad.vbu");
    ASSERT_TRUE(bad.replaceWithText("not an archive"));
    files.chooserAnswer = bad;
    rig.link.unit->clearHostMessages();
    commands.startRestore();
    commands.startFirmwareUpdate(true);
    // Nothing is waited for here: both commands must have reported their error by the time they
    // return, each under its own heading and with the file's name.
    const auto errors = host.getErrors();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("Failed to load backup:\nbad.vbu: ")) << errors[0];
    EXPECT_TRUE(errors[1].startsWith("Failed to load firmware archive:\nbad.vbu: ")) << errors[1];
    EXPECT_FALSE(rig.service.isBusy());
    EXPECT_EQ(rig.link.unit->hostMessages().size(), 0u);
}

namespace
{
// Cabinet commands on a unit whose preset 0 plays its own cabinet, the
// impulse kept in `impulseFile`.
class PresetCabinetCurve : public ::testing::Test
{
protected:
    // The order matters: the impulse is read from the file, placed in preset 0 and made current
    // before the unit is attached, so the first refresh already sees it. `fromFile` keeps the same
    // samples for comparison.
    void SetUp() override
    {
        ASSERT_TRUE(folder.createDirectory().wasOk());
        const auto wav = threeSampleImpulseWav();
        ASSERT_TRUE(impulseFile.replaceWithData(wav.getData(), wav.getSize()));
        ASSERT_TRUE(CabinetCommands::readCabinetFrom(impulseFile, fromFile).isEmpty());
        auto preset = rig.link.unit->preset(0);
        preset.cabinet = fromFile;
        preset.cabinet->name = "Own IR";
        rig.link.unit->setPreset(0, preset);
        rig.link.unit->setCurrentProgram(0);
        ASSERT_TRUE(rig.attachAndRefresh());
        // Keeps the latest set of curves and drops the one before, so the tests see what the last
        // selection produced.
        commands.onResponses = [this](int, std::vector<ResponseCurveView::Trace> got, bool)
        { traces = std::move(got); };
    }
    void TearDown() override { folder.deleteRecursively(); }

    void selectFirstSlot()
    {
        commands.cabinetSelected(0);
        // Repeated because the follow-ups of one read can ask for another: the slot's data and
        // name come first, then the preset's cabinet.
        for (int round = 0; round < 3; ++round)
        {
            rig.waitIdle();
            host.runQueued();
        }
    }

    Testing::ServiceTestRig rig;
    Testing::ScriptedFileSteps files{nullptr};
    Testing::RecordingCommandHost host;
    CabinetCommands commands{rig.service, files, host};
    juce::File folder = juce::File::createTempFile("preset-cabinet");
    juce::File impulseFile = folder.getChildFile("Own IR.wav");
    VelorixData::Cabinet fromFile;
    std::vector<ResponseCurveView::Trace> traces;
};
} // namespace

TEST_F(PresetCabinetCurve, IsTheCurveOfTheSameImpulseLoadedFromAFile)
{
    // Attaching and refreshing does not read the current cabinet, so the curve below has to come
    // from a read made by the selection.
    EXPECT_FALSE(rig.service.getCurrentCabinetIfRead().has_value());
    selectFirstSlot();
    // Trace 0 belongs to the selected slot and trace 1 to the cabinet of the current preset.
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[1].label, "Preset: Own IR");
    const auto expected = ResponseTraces::forImpulse(fromFile).front().response;
    // Compared for exact equality: the samples must come through the unit unchanged and take the
    // same calculation as those from the file.
    EXPECT_EQ(traces[1].response.frequencies, expected.frequencies);
    EXPECT_EQ(traces[1].response.decibels, expected.decibels);

    // Read once per preset: selecting again reads only the user cabinet.
    rig.link.unit->clearHostMessages();
    selectFirstSlot();
    EXPECT_EQ(rig.readsOf(DataBlockType::CurrentCabinetData), 0);
}

TEST_F(PresetCabinetCurve, ThatCannotBeReadDrawsNoLineAndSaysSo)
{
    // The slot's data and name, then the preset's cabinet.
    rig.link.unit->nackNth(READ_REQUEST, 3);
    selectFirstSlot();
    // A failed read keeps its place in the list, with an empty curve and a label that says why.
    // The slot's own trace is still delivered.
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[1].label, "Preset: Own IR (could not be read)");
    EXPECT_TRUE(traces[1].response.decibels.empty());
    EXPECT_EQ(rig.service.getState(), VelorixEditorService::State::Ready);
}

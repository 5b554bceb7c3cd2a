// The safety backup taken before a restore or a firmware update: read from
// the virtual unit, written, read back and checked, and pruned to five.
#include "BackupArchive.h"
#include "SafetyBackup.h"
#include "ServiceTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <memory>

using namespace Velorix;
using namespace Velorix::Testing;

namespace
{
// The rig adds a temporary folder to the service rig and turns an asynchronous SafetyBackup into
// one blocking call, run, which leaves the result in outcome and written. The first tests back up
// a virtual unit in several service states and check that the state is the same afterwards. The
// later ones need no unit: they call save, prune and verify directly on a small archive. That
// archive is first passed through a file, so that it equals what reading a backup gives.
struct SafetyBackupRig : ServiceTestRig
{
    // createTempFile only picks an unused name, so neither the folder nor its parent exists until
    // something creates them.
    SafetyBackupRig() { folder = juce::File::createTempFile("safety").getChildFile("Safety Backups"); }
    // Removes the parent, which takes the backup folder with it.
    ~SafetyBackupRig() { folder.getParentDirectory().deleteRecursively(); }

    // Runs a safety backup to its end; false when it never ended.
    bool run(const SafetyBackup& backup)
    {
        // The callback holds its own shared copies, so one that arrives after run has given up
        // still writes to live memory. It sets ended last: whoever sees true can read the result
        // and the file.
        auto ended = std::make_shared<std::atomic<bool>>(false);
        auto result = std::make_shared<Result>();
        auto file = std::make_shared<juce::File>();
        if (!backup.begin(service, {},
                          [=](Result r, const juce::File& f)
                          {
                              *result = r;
                              *file = f;
                              *ended = true;
                          })
                 .ok)
            return false;
        // True only means that the backup ended; whether it succeeded is in outcome.
        if (!eventually([ended] { return ended->load(); }, 30000))
            return false;
        outcome = *result;
        written = *file;
        return true;
    }

    juce::File folder;
    Result outcome;
    juce::File written;
};

// Fills preset slot 4 and cabinet slot 2, the slots the restore test looks at. The single
// parameter set here comes back from a file as part of a whole block, so the archive as first
// built would not equal its own file.
VelorixData::Archive smallArchive()
{
    VelorixData::Archive archive;
    VelorixData::Preset preset;
    preset.name = "Kept";
    preset.params[2] = 0.25f;
    archive.presets.push_back({4, preset});
    VelorixData::Cabinet cabinet;
    cabinet.samples[0] = 1.0f;
    cabinet.name = "Room";
    archive.cabinets.push_back({2, cabinet});
    archive.globals = ParameterSet{{1, 3.0f}};
    // In the form the files give back (whole parameter blocks), as a backup
    // of the unit holds it.
    const auto file = juce::File::createTempFile("canonical.vbu");
    VelorixData::Archive canonical;
    EXPECT_TRUE(writeArchiveFile(archive, file).ok);
    EXPECT_TRUE(readArchiveFile(file, canonical).ok);
    file.deleteFile();
    return canonical;
}

TEST(SafetyBackupTest, ReadsTheWholeUnitIntoAFileThatReadsBackWhole)
{
    SafetyBackupRig rig;
    // Attached without a refresh: the backup has to read everything itself.
    ASSERT_TRUE(rig.attach());
    // A sample changed on the unit shows later that the file holds this unit's data and not
    // defaults.
    auto cabinet = rig.link.unit->userCabinet(9);
    cabinet.samples[17] = 0.5f;
    rig.link.unit->setUserCabinet(9, cabinet);

    ASSERT_TRUE(rig.run(SafetyBackup(rig.folder)));
    ASSERT_TRUE(rig.outcome.ok) << rig.outcome.message;
    EXPECT_TRUE(rig.written.existsAsFile());
    EXPECT_EQ(rig.written.getParentDirectory(), rig.folder);
    EXPECT_TRUE(rig.written.getFileName().startsWith(SafetyBackup::namePrefix));

    VelorixData::Archive read;
    ASSERT_TRUE(readArchiveFile(rig.written, read).ok);
    EXPECT_EQ(read.presets.size(), size_t(presetCount));
    // Must hold before the element at 9 is used; with every slot present, position and slot number
    // agree.
    ASSERT_EQ(read.cabinets.size(), size_t(userCabinetCount));
    EXPECT_EQ(read.cabinets[9].cabinet.samples[17], 0.5f);
    EXPECT_TRUE(read.globals.has_value());
    EXPECT_EQ(rig.service.getState(), VelorixEditorService::State::Ready);
}

TEST(SafetyBackupTest, AUnitThatFailsTheReadEndsItWithoutAFileAndTheRestoreCanGoOn)
{
    SafetyBackupRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    // Refuses the 40th read request, so the backup fails after part of the unit has been read.
    rig.link.unit->nackNth(READ_REQUEST, 40);
    ASSERT_TRUE(rig.run(SafetyBackup(rig.folder)));
    EXPECT_FALSE(rig.outcome.ok);
    // Compares the text of the messages; EXPECT_EQ would compare the pointers.
    EXPECT_STREQ(rig.outcome.message, SafetyBackup::readFailed);
    // A partly read unit leaves no file behind.
    EXPECT_TRUE(SafetyBackup(rig.folder).existingBackups().empty());

    // "Go On": the restore starts on the same attachment and restores.
    EXPECT_TRUE(rig.service.canStartTask());
    DoneFlag restored;
    ASSERT_TRUE(rig.service.beginRestore(smallArchive(), {true, true, true, false}, {}, restored.callback()).ok);
    ASSERT_TRUE(restored.wait());
    // The callback alone is not enough: the service must be idle before its state is checked.
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(rig.service.getState(), VelorixEditorService::State::Ready) << rig.service.getErrorMessage();
    EXPECT_EQ(rig.link.unit->preset(4).name, "Kept");
    EXPECT_EQ(rig.link.unit->userCabinet(2).name, "Room");
}

TEST(SafetyBackupTest, AUnitLeftInErrorIsBackedUpAndStaysInError)
{
    SafetyBackupRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    // A report of a failed link the unit itself survived (as after a
    // failed update): Error, with the unit attached and answering.
    rig.service.linkStateChanged(LinkState::Failed);
    ASSERT_EQ(rig.service.getState(), VelorixEditorService::State::Error);
    // Error blocks ordinary tasks but not a backup or a firmware update, and a successful backup
    // does not clear it.
    EXPECT_FALSE(rig.service.canStartTask());
    EXPECT_TRUE(rig.service.canBackUp());
    ASSERT_TRUE(rig.run(SafetyBackup(rig.folder)));
    EXPECT_TRUE(rig.outcome.ok) << rig.outcome.message;
    EXPECT_TRUE(rig.written.existsAsFile());
    EXPECT_EQ(rig.service.getState(), VelorixEditorService::State::Error);
    EXPECT_TRUE(rig.service.canStartFirmwareUpdate());
}

TEST(SafetyBackupTest, AUnitThatAwaitsAFirmwareUpdateIsBackedUpAndStillAwaitsIt)
{
    VirtualUnitConfig config;
    config.versions = {{3, 3, 0, 0}, {6, 0, 0, 0}, 1};
    // Lends only its folder here; the unit under test belongs to the second rig.
    SafetyBackupRig rig;
    ServiceTestRig old(config, VersionInfo{{3, 4, 1, 0}, {6, 0, 0, 0}, -1});
    ASSERT_TRUE(old.attach());
    DoneFlag ready;
    // Waits only if the call was accepted, since otherwise no callback would come.
    ASSERT_TRUE(old.service.beginWaitForReady(ready.callback()).ok && ready.wait());
    ASSERT_EQ(old.service.getState(), VelorixEditorService::State::UpdateRequired);
    EXPECT_TRUE(old.service.canBackUp());
    EXPECT_FALSE(old.service.canStartTask());

    // Done by hand because run would use the other rig's service.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto file = std::make_shared<juce::File>();
    ASSERT_TRUE(SafetyBackup(rig.folder)
                    .begin(old.service, {},
                           [=](Result result, const juce::File& written)
                           {
                               // EXPECT, because a failing ASSERT would leave the callback before
                               // it sets ended, and the wait below would run to its limit.
                               EXPECT_TRUE(result.ok) << result.message;
                               *file = written;
                               *ended = true;
                           })
                    .ok);
    ASSERT_TRUE(eventually([ended] { return ended->load(); }, 30000));
    ASSERT_TRUE(old.waitIdle());
    EXPECT_TRUE(file->existsAsFile());
    EXPECT_EQ(old.service.getState(), VelorixEditorService::State::UpdateRequired);
    EXPECT_TRUE(old.service.canStartFirmwareUpdate());
}

TEST(SafetyBackupTest, AFolderThatCannotBeMadeFailsTheBackup)
{
    SafetyBackupRig rig;
    ASSERT_TRUE(rig.attach());
    // A file where the folder should be.
    ASSERT_TRUE(rig.folder.getParentDirectory().createDirectory().wasOk());
    // The parent has to exist first for the file to be written.
    ASSERT_TRUE(rig.folder.replaceWithText("in the way"));
    // The backup starts normally and reports the folder through its callback, so run still returns
    // true.
    ASSERT_TRUE(rig.run(SafetyBackup(rig.folder)));
    EXPECT_FALSE(rig.outcome.ok);
    EXPECT_STREQ(rig.outcome.message, SafetyBackup::folderFailed);
    // Whatever stood in the way is left as it was.
    EXPECT_EQ(rig.folder.loadFileAsString(), "in the way");
}

TEST(SafetyBackupTest, KeepsTheNewestFive)
{
    const auto folder = juce::File::createTempFile("safety-prune");
    const SafetyBackup backup(folder);
    const auto archive = smallArchive();
    // A fixed start makes the file names known in advance. juce::Time counts months from 0.
    const auto start = juce::Time(2026, 0, 1, 10, 0, 0);
    for (int i = 0; i < 7; ++i)
    {
        juce::File written;
        // The saves are a minute apart, so each gets its own name. save also prunes: seven saves
        // at minutes 0 to 6 leave 2 to 6 without a call to prune.
        ASSERT_TRUE(backup.save(archive, start + juce::RelativeTime::minutes(i), written).ok);
        EXPECT_EQ(written, backup.fileFor(start + juce::RelativeTime::minutes(i)));
    }
    const auto kept = backup.existingBackups();
    ASSERT_EQ(kept.size(), size_t(SafetyBackup::keptCount));
    // The list runs from oldest to newest.
    EXPECT_EQ(kept.front(), backup.fileFor(start + juce::RelativeTime::minutes(2)));
    EXPECT_EQ(kept.back(), backup.fileFor(start + juce::RelativeTime::minutes(6)));
    // Files that are not safety backups are left alone.
    EXPECT_TRUE(folder.getChildFile("notes.vbu").replaceWithText("mine"));
    // The folder now holds five backups and one other file; counting that file would cost a
    // backup, and deleting it would lose the user's own.
    backup.prune();
    EXPECT_TRUE(folder.getChildFile("notes.vbu").existsAsFile());
    folder.deleteRecursively();
}

TEST(SafetyBackupTest, PruningKeepsTheFileJustWrittenWhenTheClockWentBack)
{
    const auto folder = juce::File::createTempFile("safety-clock");
    const SafetyBackup backup(folder);
    const auto archive = smallArchive();
    const auto start = juce::Time(2026, 5, 1, 10, 0, 0);
    juce::File written;
    // Fills the folder to its limit, so the next save has to remove one file.
    for (int i = 0; i < SafetyBackup::keptCount; ++i)
        ASSERT_TRUE(backup.save(archive, start + juce::RelativeTime::minutes(i), written).ok);
    // The clock set back an hour: the new file's name sorts first.
    ASSERT_TRUE(backup.save(archive, start - juce::RelativeTime::hours(1), written).ok);
    EXPECT_TRUE(written.existsAsFile());
    const auto kept = backup.existingBackups();
    EXPECT_EQ(kept.size(), size_t(SafetyBackup::keptCount));
    // Going by name alone, pruning would delete the backup just made, the one the coming restore
    // relies on. The file at start goes instead.
    EXPECT_NE(std::find(kept.begin(), kept.end(), written), kept.end());
    EXPECT_FALSE(backup.fileFor(start).existsAsFile()) << "the oldest written should go";
    folder.deleteRecursively();
}

TEST(SafetyBackupTest, VerifyTellsAFileThatDiffersFromTheArchive)
{
    const auto folder = juce::File::createTempFile("safety-verify");
    ASSERT_TRUE(folder.createDirectory().wasOk());
    const auto file = folder.getChildFile("check.vbu");
    auto archive = smallArchive();
    ASSERT_TRUE(writeArchiveFile(archive, file).ok);
    EXPECT_TRUE(SafetyBackup::verify(file, archive).ok);
    // Changed only in memory after the file was written: one differing sample is enough to fail
    // the check.
    archive.cabinets[0].cabinet.samples[3] = 0.125f;
    EXPECT_STREQ(SafetyBackup::verify(file, archive).message, SafetyBackup::checkFailed);
    ASSERT_TRUE(file.replaceWithText("not a zip"));
    // An unreadable file fails too; the test leaves open with which message.
    EXPECT_FALSE(SafetyBackup::verify(file, smallArchive()).ok);
    folder.deleteRecursively();
}
} // namespace

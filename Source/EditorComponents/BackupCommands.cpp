/*
 * Carries a whole-unit backup, restore or firmware update from the file question to the start of
 * the service's operation. Restore and update share one path: an archive is read into a shared
 * Choice, the options dialog writes into that Choice, a safety backup may run first, and only then
 * does the operation start. The steps are chained by callbacks, so each function returns before
 * the next step is due. Work that ends on the service's worker is passed back to the message
 * thread before another operation starts or a dialog follows it.
 */
#include "BackupCommands.h"

#include "BackupArchive.h"
#include "Logging.h"
#include "SafeFileWriter.h"
#include "SafetyBackup.h"

namespace Velorix
{
namespace
{
using Options = VelorixEditorService::RestoreOptions;
} // namespace

// Only the folder is kept by value. The service, the file steps and the host are held by reference
// and must outlive this object, and the callbacks made here capture this object in turn, so it
// must outlive any operation or dialog it has started.
BackupCommands::BackupCommands(VelorixEditorService& editorService, FileSteps& fileSteps, CommandHost& commandHost,
                               juce::File safetyBackupFolder)
    : service(editorService), files(fileSteps), host(commandHost), safetyFolder(std::move(safetyBackupFolder))
{
}

juce::File BackupCommands::defaultSafetyFolder()
{
    return SafetyBackup::defaultFolder();
}

juce::String BackupCommands::backupFileName(const juce::Time& time)
{
    // The time goes down to the minute, so two backups begun within the same minute are offered
    // the same name. An underscore parts hours from minutes because Windows does not allow a colon
    // in file names.
    return "Velorix Backup " + time.formatted("%Y-%m-%d %H_%M") + ".vbu";
}

std::vector<DialogOption> BackupCommands::restoreChoices(const VelorixData::Archive& archive, Options& options)
{
    // A part the archive lacks gets no entry, so its flag in the options keeps the value it came
    // with. The entries are bound to the caller's options, which must therefore stay in place
    // until the dialog is done.
    std::vector<DialogOption> choices;
    if (!archive.presets.empty())
        choices.push_back({options.presets, "Presets"});
    if (!archive.cabinets.empty())
        choices.push_back({options.cabinets, "Cabinets"});
    if (archive.globals)
        choices.push_back({options.globals, "Globals"});
    if (!archive.amps.empty())
        choices.push_back({options.ampModels, "Amp Models"});
    return choices;
}

std::vector<DialogOption> BackupCommands::updateChoices(const VelorixData::Archive& archive, Options& options)
{
    // Amp models are not offered here even when the archive holds some, so their flag reaches the
    // service as it was.
    std::vector<DialogOption> choices;
    if (!archive.presets.empty())
        choices.push_back({options.presets, "Factory Presets"});
    if (!archive.cabinets.empty())
        choices.push_back({options.cabinets, "Factory Cabinets"});
    if (archive.globals)
        choices.push_back({options.globals, "Factory Globals"});
    return choices;
}

bool BackupCommands::updateResetsContents(const VelorixData::Archive& archive, const Options& options)
{
    // Both the flag and the content are tested, because a flag that was never offered may still be
    // set. With presets ticked, cabinets unticked and an archive that holds presets the answer is
    // true; with globals alone it is false.
    return (options.presets && !archive.presets.empty()) || (options.cabinets && !archive.cabinets.empty());
}

void BackupCommands::chooseOptions(const std::shared_ptr<Choice>& choice, std::vector<DialogOption> choices,
                                   const juce::String& title, const juce::String& prompt, std::function<void()> chosen)
{
    // With nothing to choose there is no dialog: the next step runs at once, inside this call,
    // with the flags as they stand in the Choice.
    if (choices.empty())
    {
        chosen();
        return;
    }
    // Added after the test for an empty list, so the safety backup is never the only thing
    // offered.
    choices.push_back({choice->safetyBackup, safetyBackupLabel});
    // The choice lives as long as the dialog that writes into it.
    showOptionsDialog(title, prompt, choices, [choice, chosen = std::move(chosen)] { chosen(); });
}

VelorixEditorService::Progress BackupCommands::progressToHost()
{
    // The display goes back to zero as the argument is built, before the service is asked to
    // start. With a safety backup this happens twice, once for the backup and once for the
    // operation after it.
    host.setProgress(0.0);
    return [this](double fraction) { host.setProgress(fraction); };
}

void BackupCommands::startBackup()
{
    files.saveAs("Save Backup", backupFileName(juce::Time::getCurrentTime()), "*.vbu",
                 [this](const juce::File& file) { backUpInto(file); });
}

juce::String BackupCommands::failureText(const juce::String& text, const juce::String& reason)
{
    // An empty reason leaves the text as it is; otherwise the reason follows a colon on a line of
    // its own.
    return reason.isEmpty() ? text : text + ":\n" + reason;
}

void BackupCommands::backUpInto(const juce::File& file)
{
    // Reading the unit takes long: a file that cannot be written is named
    // before it starts.
    const auto reason = SafeFileWriter::checkCanWrite(file);
    if (reason.isNotEmpty())
    {
        log(Error, "Cannot write the backup %s: %s", file.getFullPathName().toRawUTF8(), reason.toRawUTF8());
        host.showError(failureText("Failed to save backup", reason));
        return;
    }
    // The result only tells whether the backup began. A failure to write the archive comes later
    // and is reported from inside the callback, which holds its own copy of the file.
    const auto started = service.beginBackup(progressToHost(), [this, file](const VelorixData::Archive& archive) {
        // On the service's worker: the archive reaches the disk only whole.
        if (!writeArchiveFile(archive, file).ok)
            host.showError(failureText("Failed to save backup", SafeFileWriter::lastFailureReason()));
    });
    if (!started.ok)
        host.showError("Failed to start backup");
}

void BackupCommands::startRestore()
{
    files.openFrom("Load Backup", "*.vbu", [this](const juce::File& file) { restoreFrom(file); });
}

void BackupCommands::restoreFrom(const juce::File& file)
{
    // The Choice is shared because this function returns while the dialog may still be open; the
    // callbacks keep the archive and the options alive until the restore has been started.
    auto choice = std::make_shared<Choice>();
    if (!readArchiveFile(file, choice->archive).ok)
    {
        host.showError("Failed to load backup");
        return;
    }
    chooseOptions(choice, restoreChoices(choice->archive, choice->options), "Restore Options",
                  "Choose which components to restore",
                  [this, choice]
                  {
                      if (!choice->safetyBackup)
                      {
                          restore(choice->archive, choice->options, {});
                          return;
                      }
                      afterSafetyBackup("restore", [this, choice](const juce::File& safety)
                                        { restore(choice->archive, choice->options, safety); });
                  });
}

void BackupCommands::restore(const VelorixData::Archive& archive, Options options, const juce::File& safetyBackup)
{
    // Only a refusal to start is reported here. What happens after the start is left to the
    // callback from reportEnd.
    if (!service.beginRestore(archive, options, progressToHost(),
                              reportEnd("Restore Complete", "The unit was restored.", safetyBackup))
             .ok)
        host.showError("Failed to start restore");
}

void BackupCommands::update(const VelorixData::Archive& archive, Options options, const juce::File& safetyBackup)
{
    if (!service.beginFirmwareUpdate(archive, options, progressToHost(),
                                     reportEnd("Firmware Update Complete", "The firmware was updated.", safetyBackup))
             .ok)
        host.showError("Failed to start firmware update");
}

VelorixEditorService::Done BackupCommands::reportEnd(const juce::String& title, const juce::String& done,
                                                     const juce::File& safetyBackup)
{
    // An empty file means that no safety backup was made. The service then gets an empty callback
    // and no closing message appears, since its purpose is to name the backup's place.
    if (safetyBackup == juce::File())
        return {};
    const auto message = done + "\n\nA safety backup of what the unit held before is in:\n" +
                         safetyBackup.getFullPathName();
    return [this, title, message]
    {
        // On the service's worker. Success leaves the service reading the
        // unit again (or Ready); a failure or a unit that left is shown by
        // the status displays.
        const auto state = service.getState();
        // Any other state means that the operation did not end well, and a message saying it was
        // completed would be wrong.
        if (state == VelorixEditorService::State::Refreshing || state == VelorixEditorService::State::Ready)
            host.runOnMessageThread([this, title, message] { host.showInfoAsync(title, message); });
    };
}

void BackupCommands::afterSafetyBackup(const juce::String& operation, Start start)
{
    // The operation's name and the next step are copied into the callback, as this function has
    // returned by the time the backup ends. Only the ok flag is taken from the result to the
    // message thread.
    auto onEnd = [this, operation, start](Result result, const juce::File& file)
    {
        // On the service's worker: what follows starts on the message thread.
        host.runOnMessageThread(
            [this, operation, start, ok = result.ok, file]
            {
                if (ok)
                    start(file);
                else
                    askToGoOnWithout(operation, start);
            });
    };
    // A backup that cannot even start leads to the same question as one that fails on the way, so
    // the operation does not go on unprotected without the user's consent.
    if (!SafetyBackup(safetyFolder).begin(service, progressToHost(), std::move(onEnd)).ok)
        askToGoOnWithout(operation, start);
}

void BackupCommands::askToGoOnWithout(const juce::String& operation, Start start)
{
    // Go On calls the next step with an empty file, which reaches reportEnd and suppresses its
    // message. Cancel calls nothing, so the restore or update is not started.
    host.askAsync(safetyFailedTitle,
                  "The unit could not be backed up before the " + operation +
                      " (the log says why).\n\nGo on with the " + operation + " without a safety backup?",
                  "Go On", "Cancel",
                  [start](bool goOn)
                  {
                      if (goOn)
                          start({});
                  });
}

void BackupCommands::startFirmwareUpdate(bool fromFile)
{
    // The two sources differ only in how the archive is read. Both meet in updateWith, so the
    // target check and the options apply to the built-in archive as well as to a chosen file.
    if (fromFile)
    {
        files.openFrom("Load Firmware", "*.vxu",
                       [this](const juce::File& file)
                       {
                           auto choice = std::make_shared<Choice>();
                           if (!readArchiveFile(file, choice->archive).ok)
                               host.showError("Failed to load firmware archive");
                           else
                               updateWith(choice);
                       });
        return;
    }
    auto choice = std::make_shared<Choice>();
    if (!readBuiltInArchive(choice->archive).ok)
    {
        host.showError("Failed to load firmware archive");
        return;
    }
    updateWith(choice);
}

void BackupCommands::updateWith(const std::shared_ptr<Choice>& choice)
{
    // This reference is for use within this function only. The callback below captures the shared
    // Choice instead, because it may run after this function has returned.
    const auto& archive = choice->archive;
    // The archive built for the virtual unit must never reach a real one:
    // say why before offering anything.
    const auto target = service.checkFirmwareTarget(archive);
    if (!target.ok)
    {
        // The service's own message is preferred; the general text stands in when it gives none.
        host.showError(target.message != nullptr ? target.message : "Failed to start firmware update");
        return;
    }
    // The versions are optional in an archive and are only logged here; an update without them
    // goes on.
    if (archive.versions)
        log(Info, "Firmware update to system %s, DSP %s", archive.versions->system.text().c_str(),
            archive.versions->dsp.text().c_str());
    chooseOptions(choice, updateChoices(choice->archive, choice->options), "Firmware Update Options",
                  "Choose which components to restore to factory defaults",
                  [this, choice]
                  {
                      // A backup only when the update replaces the unit's own
                      // presets or cabinets.
                      if (!choice->safetyBackup || !updateResetsContents(choice->archive, choice->options))
                      {
                          update(choice->archive, choice->options, {});
                          return;
                      }
                      afterSafetyBackup("firmware update", [this, choice](const juce::File& safety)
                                        { update(choice->archive, choice->options, safety); });
                  });
}
} // namespace Velorix

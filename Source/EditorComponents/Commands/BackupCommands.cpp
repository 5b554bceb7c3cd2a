#include "BackupCommands.h"

#include "BackupArchive.h"
#include "Logging.h"
#include "SafeFileWriter.h"
#include "SafetyBackup.h"

#include <atomic>

namespace Velorix
{
namespace
{
using Options = VelorixEditorService::RestoreOptions;
} // namespace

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
    return "Velorix Backup " + time.formatted("%Y-%m-%d %H_%M") + ".vbu";
}

std::vector<DialogOption> BackupCommands::restoreChoices(const VelorixData::Archive& archive, Options& options)
{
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
    return (options.presets && !archive.presets.empty()) || (options.cabinets && !archive.cabinets.empty());
}

void BackupCommands::chooseOptions(const std::shared_ptr<Choice>& choice, std::vector<DialogOption> choices,
                                   const juce::String& title, const juce::String& prompt, bool offerSafetyBackup,
                                   std::function<void()> chosen)
{
    if (choices.empty())
    {
        chosen();
        return;
    }
    if (offerSafetyBackup)
        choices.push_back({choice->safetyBackup, safetyBackupLabel});
    // The choice lives as long as the dialog that writes into it.
    showOptionsDialog(title, prompt, choices, [choice, chosen = std::move(chosen)] { chosen(); });
}

VelorixEditorService::Progress BackupCommands::progressToHost()
{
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
    auto unitRead = std::make_shared<std::atomic<bool>>(false);
    const auto started = service.beginBackup(
        progressToHost(),
        [this, file, unitRead](const VelorixData::Archive& archive)
        {
            // On the service's worker: the archive reaches the disk only whole.
            *unitRead = true;
            if (!writeArchiveFile(archive, file).ok)
                host.showError(failureText("Failed to save backup", SafeFileWriter::lastFailureReason()));
        },
        [this, unitRead]
        {
            // A read that failed wrote no file; the unit stays usable.
            if (!*unitRead)
                host.showError(failureText("Failed to save backup", juce::String(service.getErrorMessage())));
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
    auto choice = std::make_shared<Choice>();
    if (const auto read = readArchiveFile(file, choice->archive); !read.ok)
    {
        host.showError(FileSteps::refusedText("Failed to load backup", file, read));
        return;
    }
    chooseOptions(choice, restoreChoices(choice->archive, choice->options), "Restore Options",
                  "Choose which components to restore", true,
                  [this, choice]
                  {
                      if (!choice->safetyBackup)
                      {
                          restore(choice->archive, choice->options, {});
                          return;
                      }
                      afterSafetyBackup(
                          "restore", [this] { return service.canStartTask(); },
                          [this, choice](const juce::File& safety)
                          { restore(choice->archive, choice->options, safety); });
                  });
}

void BackupCommands::restore(const VelorixData::Archive& archive, Options options, const juce::File& safetyBackup)
{
    const EndTexts texts{"Restore Complete", "The unit was restored.",
                         "The restore did not finish: the unit may hold part of what was being restored, and the "
                         "rest as it was."};
    if (!service.beginRestore(archive, options, progressToHost(), reportEnd(texts, safetyBackup)).ok)
        host.showError("Failed to start restore");
}

void BackupCommands::update(const VelorixData::Archive& archive, Options options, const juce::File& safetyBackup)
{
    const EndTexts texts{"Firmware Update Complete", "The firmware was updated.",
                         "The firmware update did not finish. Choose Update Firmware again to finish it."};
    if (!service.beginFirmwareUpdate(archive, options, progressToHost(), reportEnd(texts, safetyBackup)).ok)
        host.showError("Failed to start firmware update");
}

juce::String BackupCommands::endReport(const EndTexts& texts, bool failed, const juce::String& error,
                                       const juce::File& safetyBackup)
{
    const juce::String safety = safetyBackup == juce::File()
                                    ? juce::String("No safety backup was taken.")
                                    : "A safety backup of what the unit held before is in:\n" +
                                          safetyBackup.getFullPathName();
    if (!failed)
        return texts.done + "\n\n" + safety;
    return (error.isNotEmpty() ? error + "\n\n" : juce::String()) + texts.failed + "\n\n" + safety;
}

VelorixEditorService::Done BackupCommands::reportEnd(const EndTexts& texts, const juce::File& safetyBackup)
{
    // The operation failed when the service reported an error while it ran,
    // even when the link came back and the service is Ready again.
    const auto errorsBefore = service.getErrorCount();
    return [this, texts, safetyBackup, errorsBefore]
    {
        // On the service's worker.
        const bool failed = service.getErrorCount() != errorsBefore;
        if (!failed && safetyBackup == juce::File())
            return;
        const auto message = endReport(texts, failed, juce::String(service.getErrorMessage()), safetyBackup);
        log(failed ? Error : Info, "%s", message.replace("\n", " ").toRawUTF8());
        if (failed)
            host.showError(message);
        else
            host.runOnMessageThread([this, title = texts.title, message] { host.showInfoAsync(title, message); });
    };
}

void BackupCommands::afterSafetyBackup(const juce::String& operation, CanStart canStart, Start start)
{
    auto onEnd = [this, operation, canStart, start](Result result, const juce::File& file)
    {
        // On the service's worker: what follows starts on the message thread.
        const juce::String reason(result.ok ? "" : service.getErrorMessage());
        host.runOnMessageThread(
            [this, operation, canStart, start, ok = result.ok, file, reason]
            {
                if (ok)
                    start(file);
                else
                    askToGoOnWithout(operation, reason, canStart, start);
            });
    };
    if (!SafetyBackup(safetyFolder).begin(service, progressToHost(), std::move(onEnd)).ok)
        askToGoOnWithout(operation, {}, canStart, start);
}

void BackupCommands::askToGoOnWithout(const juce::String& operation, const juce::String& reason,
                                      const CanStart& canStart, Start start)
{
    const auto failed = "The unit could not be backed up before the " + operation +
                        (reason.isNotEmpty() ? ":\n" + reason : juce::String(" (the log says why).")) + "\n\n";
    // Go On is offered only when the operation can start.
    if (!canStart())
    {
        host.showError(failed + "The unit does not answer now, so the " + operation +
                       " cannot start. Nothing on the unit was changed.");
        return;
    }
    host.askAsync(safetyFailedTitle, failed + "Go on with the " + operation + " without a safety backup?", "Go On",
                  "Cancel",
                  [start](bool goOn)
                  {
                      if (goOn)
                          start({});
                  });
}

void BackupCommands::startFirmwareUpdate(bool fromFile)
{
    if (fromFile)
    {
        files.openFrom("Load Firmware", "*.vxu",
                       [this](const juce::File& file)
                       {
                           auto choice = std::make_shared<Choice>();
                           if (const auto read = readArchiveFile(file, choice->archive); !read.ok)
                               host.showError(FileSteps::refusedText("Failed to load firmware archive", file, read));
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
    const auto& archive = choice->archive;
    // The archive built for the virtual unit must never reach a real one:
    // say why before offering anything.
    const auto target = service.checkFirmwareTarget(archive);
    if (!target.ok)
    {
        host.showError(target.message != nullptr ? target.message : "Failed to start firmware update");
        return;
    }
    // A file that cannot carry the update is refused before the safety
    // backup spends the player's time on it.
    if (const auto checked = service.checkFirmwareArchive(archive); !checked.ok)
    {
        host.showError(failureText("Failed to load firmware archive", checked.message));
        return;
    }
    // Without a safety backup nothing of the unit's own is replaced unless
    // the player ticks it.
    const bool backupPossible = service.canBackUp();
    auto prompt = juce::String("Choose which components to restore to factory defaults");
    if (!backupPossible)
    {
        choice->options.presets = choice->options.cabinets = choice->options.globals = false;
        choice->safetyBackup = false;
        prompt << "\n\n" << noBackupNote;
    }
    if (archive.versions)
        log(Info, "Firmware update to system %s, DSP %s", archive.versions->system.text().c_str(),
            archive.versions->dsp.text().c_str());
    chooseOptions(choice, updateChoices(choice->archive, choice->options), "Firmware Update Options", prompt,
                  backupPossible,
                  [this, choice]
                  {
                      // A backup only when the update replaces the unit's own
                      // presets or cabinets.
                      if (!choice->safetyBackup || !updateResetsContents(choice->archive, choice->options))
                      {
                          update(choice->archive, choice->options, {});
                          return;
                      }
                      afterSafetyBackup(
                          "firmware update", [this] { return service.canStartFirmwareUpdate(); },
                          [this, choice](const juce::File& safety)
                          { update(choice->archive, choice->options, safety); });
                  });
}
} // namespace Velorix

#include "BackupCommands.h"

#include "BackupArchive.h"
#include "Logging.h"

namespace Velorix
{
namespace
{
using Options = VelorixEditorService::RestoreOptions;
} // namespace

BackupCommands::BackupCommands(VelorixEditorService& editorService, FileSteps& fileSteps, CommandHost& commandHost)
    : service(editorService), files(fileSteps), host(commandHost)
{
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

bool BackupCommands::chooseOptions(const std::vector<DialogOption>& choices, const juce::String& title,
                                   const juce::String& prompt)
{
    return choices.empty() || showOptionsDialog(title, prompt, choices);
}

VelorixEditorService::Progress BackupCommands::progressToHost()
{
    host.setProgress(0.0);
    return [this](double fraction) { host.setProgress(fraction); };
}

void BackupCommands::startBackup()
{
    const auto proposed = files.defaultFileFor(backupFileName(juce::Time::getCurrentTime()));
    const auto chosen = files.chooseFileToSave("Save Backup", proposed, "*.vbu");
    if (!chosen)
        return;
    files.setLastDirectory(*chosen);
    const auto file = *chosen;
    const auto started = service.beginBackup(progressToHost(), [this, file](const VelorixData::Archive& archive) {
        // On the service's worker: the archive reaches the disk only whole.
        if (!writeArchiveFile(archive, file).ok)
            host.showError("Failed to save backup");
    });
    if (!started.ok)
        host.showError("Failed to start backup");
}

void BackupCommands::startRestore()
{
    const auto chosen = files.chooseFileToOpen("Load Backup", files.getLastDirectory().value_or(juce::File()), "*.vbu");
    if (!chosen)
        return;
    files.setLastDirectory(*chosen);
    VelorixData::Archive archive;
    if (!readArchiveFile(*chosen, archive).ok)
    {
        host.showError("Failed to load backup");
        return;
    }
    Options options{true, true, true, true};
    if (!chooseOptions(restoreChoices(archive, options), "Restore Options", "Choose which components to restore"))
        return;
    if (!service.beginRestore(archive, options, progressToHost(), {}).ok)
        host.showError("Failed to start restore");
}

void BackupCommands::startFirmwareUpdate(bool fromFile)
{
    VelorixData::Archive archive;
    if (fromFile)
    {
        const auto chosen =
            files.chooseFileToOpen("Load Firmware", files.getLastDirectory().value_or(juce::File()), "*.vxu");
        if (!chosen)
            return;
        files.setLastDirectory(*chosen);
        if (!readArchiveFile(*chosen, archive).ok)
        {
            host.showError("Failed to load firmware archive");
            return;
        }
    }
    else if (!readBuiltInArchive(archive).ok)
    {
        host.showError("Failed to load firmware archive");
        return;
    }
    // The archive built for the virtual unit must never reach a real one:
    // say why before offering anything.
    const auto target = service.checkFirmwareTarget(archive);
    if (!target.ok)
    {
        host.showError(target.message != nullptr ? target.message : "Failed to start firmware update");
        return;
    }
    if (archive.versions)
        log(Info, "Firmware update to system %s, DSP %s", archive.versions->system.text().c_str(),
            archive.versions->dsp.text().c_str());
    Options options{true, true, true, true};
    if (!chooseOptions(updateChoices(archive, options), "Firmware Update Options",
                       "Choose which components to restore to factory defaults"))
        return;
    if (!service.beginFirmwareUpdate(archive, options, progressToHost(), {}).ok)
        host.showError("Failed to start firmware update");
}
} // namespace Velorix

#include "CabinetCommands.h"

#include "IOUtils.h"
#include "Logging.h"
#include "ModalDialog.h"
#include "RenameDialog.h"
#include "SafeFileWriter.h"
#include "SavePresetDialog.h"
#include "UserCabinetImporter.h"
#include "VelorixDataFile.h"

namespace Velorix
{
CabinetCommands::CabinetCommands(VelorixEditorService& editorService, FileSteps& fileSteps, CommandHost& commandHost)
    : service(editorService), files(fileSteps), host(commandHost)
{
}

// Both the in-place rename and the dialog end here, so a refused name is reported the same way for
// each.
void CabinetCommands::renameCabinet(int index, const juce::String& name)
{
    if (!service.setUserCabinetName(index, name.toStdString(), {}).ok)
        host.showError("Failed to rename user cabinet");
}

void CabinetCommands::renameCabinetByDialog(int index)
{
    if (index < 0)
        return;
    VelorixEditorService::SlotEntry entry;
    if (!service.getUserCabinetEntry(index, entry).ok)
    {
        host.showError("Failed to get preset info");
        return;
    }
    juce::String name(entry.name);
    if (showRenameDialog(name, "Rename User Cabinet", "New cabinet name:"))
        renameCabinet(index, name);
}

void CabinetCommands::copyCabinet(int index)
{
    if (index < 0 || index >= userCabinetCount)
        return;
    juce::StringArray lines;
    juce::String proposedName;
    for (int slot = 0; slot < userCabinetCount; ++slot)
    {
        VelorixEditorService::SlotEntry entry;
        if (!service.getUserCabinetEntry(slot, entry).ok)
        {
            host.showError("Failed to get preset info");
            return;
        }
        lines.add(juce::String(slot + 1) + " - " + juce::String(entry.name));
        if (slot == index)
            proposedName = juce::String(entry.name);
    }
    SavePresetDialog dialog(lines, index, proposedName);
    if (ModalDialog::run(dialog, "Copy User Cabinet To...") != 1)
        return;
    const int target = dialog.getSlot();
    const auto newName = dialog.getName().toStdString();
    const auto started = service.getUserCabinet(index, [this, target, newName](const VelorixData::Cabinet& read) {
        auto copy = read;
        copy.name = newName;
        if (!service.setUserCabinet(target, copy, {}).ok)
            host.showError("Failed to copy cabinet");
    });
    if (!started.ok)
        host.showError("Failed to copy cabinet");
}

VelorixData::Cabinet CabinetCommands::freshCabinet()
{
    VelorixData::Cabinet cabinet;
    // A single 1.0 followed by zeros is a unit impulse, which has a flat response and leaves a
    // signal unchanged. The second channel begins halfway through the array.
    cabinet.samples[0] = 1.0f;
    cabinet.samples[cabinetSampleCount / 2] = 1.0f;
    return cabinet;
}

juce::String CabinetCommands::readCabinetFrom(const juce::File& file, VelorixData::Cabinet& cabinet)
{
    // Starting from a fresh cabinet keeps anything the caller had in it from mixing with the
    // file's data.
    cabinet = freshCabinet();
    if (file.getFileExtension().equalsIgnoreCase(".cab"))
    {
        juce::FileInputStream stream(file);
        InStreamWrapper in(stream);
        // The open check comes first, so nothing is parsed from a stream that failed to open.
        if (!stream.openedOk() || !readCabinetFile(in, cabinet).ok)
            return "Failed to load user cabinet";
        return {};
    }
    if (!importCabinetImpulse(file.getFullPathName().toStdString(), cabinet.samples).ok)
        return "Failed to import user cabinet";
    // An impulse file gives only samples here, so "Room.wav" becomes a cabinet called "Room". The
    // cabinet file branch has returned already and does not take its name from the file.
    cabinet.name = file.getFileNameWithoutExtension().toStdString();
    return {};
}

void CabinetCommands::importCabinet(int target)
{
    const auto chosen =
        files.chooseFileToOpen("Import Cabinet", files.getLastDirectory().value_or(juce::File()), "*.wav;*.cab");
    if (!chosen)
        return;
    files.setLastDirectory(*chosen);
    VelorixData::Cabinet cabinet;
    const auto failure = readCabinetFrom(*chosen, cabinet);
    if (failure.isNotEmpty())
    {
        log(Error, "Cannot read the cabinet file %s", chosen->getFullPathName().toRawUTF8());
        host.showError(failure);
        return;
    }
    if (chosen->getFileExtension().equalsIgnoreCase(".cab"))
    {
        sendCabinet(target, cabinet);
        return;
    }
    // An impulse shows its response before it goes to the unit.
    const auto destination = target < 0 ? juce::String("the current preset") : "user cabinet " + juce::String(target + 1);
    host.confirmImpulseAsync(cabinet, destination,
                             [this, target, cabinet](bool load)
                             {
                                 if (load)
                                     sendCabinet(target, cabinet);
                             });
}

void CabinetCommands::sendCabinet(int target, const VelorixData::Cabinet& cabinet)
{
    const auto started = target < 0 ? service.setCurrentCabinetData(cabinet) : service.setUserCabinet(target, cabinet, {});
    if (!started.ok)
        host.showError("Failed to set user cabinet data");
}

void CabinetCommands::exportCabinet(int index)
{
    VelorixEditorService::SlotEntry entry;
    service.getUserCabinetEntry(index, entry);
    const auto chosen =
        files.chooseFileToSave("Export Cabinet", files.defaultFileFor(juce::String(entry.name) + ".cab"), "*.cab");
    if (!chosen)
        return;
    files.setLastDirectory(*chosen);
    const auto file = *chosen;
    service.getUserCabinet(index, [this, file](const VelorixData::Cabinet& cabinet) { writeExport(file, cabinet); });
}

void CabinetCommands::writeExport(const juce::File& file, const VelorixData::Cabinet& cabinet)
{
    // Runs on the service's worker thread.
    const auto outcome =
        SafeFileWriter::writeData(file, [&cabinet](IOutputStream& out) { return writeCabinetFile(cabinet, out, 0); });
    host.showExportError(outcome, "Failed to export cabinet");
}
} // namespace Velorix

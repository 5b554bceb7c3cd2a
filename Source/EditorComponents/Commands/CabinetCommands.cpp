/*
 * Turns the cabinet page's requests into dialogs, file access and calls to the editor service. A
 * file comes in through readReporting, which fills a cabinet from either format; it then goes to
 * sendCabinet, directly or once the player has agreed in confirmInto. Copying, exporting and
 * showing a response start from the unit instead: they ask the service for a slot's samples and
 * carry on in the callback that receives them. Dialogs and reads finish after the method that
 * began them has returned, so their callbacks capture what they need by value.
 */
#include "CabinetCommands.h"

#include "IOUtils.h"
#include "Logging.h"
#include "ModalDialog.h"
#include "RenameDialog.h"
#include "ResponseTraces.h"
#include "SavePresetDialog.h"
#include "UserCabinetImporter.h"
#include "VelorixDataFile.h"

namespace Velorix
{
CabinetCommands::CabinetCommands(VelorixEditorService& editorService, FileSteps& fileSteps, CommandHost& commandHost)
    : service(editorService), files(fileSteps), host(commandHost)
{
}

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
    // The answer goes through renameCabinet, so both ways to rename report a failure alike.
    showRenameDialog(juce::String(entry.name), "Rename User Cabinet", "New cabinet name:",
                     [this, index](const juce::String& name) { renameCabinet(index, name); });
}

void CabinetCommands::copyCabinet(int index)
{
    // The index also picks a line out of `lines` below, so it has to lie within the slots.
    if (index < 0 || index >= userCabinetCount)
        return;
    juce::StringArray lines;
    if (!slotLines(lines))
        return;
    // Cuts the number off the line. The first " - " is the one slotLines put in, so a name with a
    // dash of its own stays whole: "5 - Room - Dark" proposes "Room - Dark".
    const juce::String proposedName = lines[index].fromFirstOccurrenceOf(" - ", false, false);
    ModalDialog::launch<SavePresetDialog>(
        std::make_unique<SavePresetDialog>(lines, index, proposedName), "Copy User Cabinet To...",
        [this, index](SavePresetDialog& chosen) { copyTo(index, chosen.getSlot(), chosen.getName().toStdString()); });
}

bool CabinetCommands::slotLines(juce::StringArray& lines)
{
    for (int slot = 0; slot < userCabinetCount; ++slot)
    {
        VelorixEditorService::SlotEntry entry;
        // One unreadable slot fails the whole list, because a line's position stands for its slot;
        // leaving one out would shift those after it.
        if (!service.getUserCabinetEntry(slot, entry).ok)
        {
            host.showError("Failed to get preset info");
            return false;
        }
        lines.add(juce::String(slot + 1) + " - " + juce::String(entry.name));
    }
    return true;
}

// The write is started inside the read's callback, as the samples are not there earlier. Either
// step can fail, and both report the same text.
void CabinetCommands::copyTo(int index, int target, const std::string& newName)
{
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
    cabinet.samples[0] = 1.0f;
    // The channels lie one after the other in the array, so the second starts halfway.
    cabinet.samples[cabinetSampleCount / 2] = 1.0f;
    return cabinet;
}

juce::String CabinetCommands::readCabinetFrom(const juce::File& file, VelorixData::Cabinet& cabinet)
{
    // Whatever the caller passed in is overwritten even when the read then fails, so the cabinet
    // is meant for use after an empty return text.
    cabinet = freshCabinet();
    if (file.getFileExtension().equalsIgnoreCase(".cab"))
    {
        if (!readFileData(file, [&](IInputStream& in) { return readCabinetFile(in, cabinet); }).ok)
            return "Failed to load user cabinet";
        return {};
    }
    if (!importCabinetImpulse(file.getFullPathName().toStdString(), cabinet.samples).ok)
        return "Failed to import user cabinet";
    // The import fills in the samples alone, so the name comes from the file: "Dark Room.wav"
    // gives "Dark Room".
    cabinet.name = file.getFileNameWithoutExtension().toStdString();
    return {};
}

void CabinetCommands::importCabinet(int target)
{
    files.openFrom("Import Cabinet", "*.wav;*.cab",
                   [this, target](const juce::File& file) { importFrom(file, target); });
}

bool CabinetCommands::readReporting(const juce::File& file, VelorixData::Cabinet& cabinet)
{
    const auto failure = readCabinetFrom(file, cabinet);
    if (failure.isEmpty())
        return true;
    log(Error, "Cannot read the cabinet file %s", file.getFullPathName().toRawUTF8());
    host.showError(failure);
    return false;
}

void CabinetCommands::importFrom(const juce::File& file, int target)
{
    VelorixData::Cabinet cabinet;
    if (!readReporting(file, cabinet))
        return;
    if (file.getFileExtension().equalsIgnoreCase(".cab"))
    {
        sendCabinet(target, cabinet);
        return;
    }
    // An impulse shows its response before it goes to the unit.
    confirmInto(target, cabinet);
}

void CabinetCommands::loadFileIntoSlot(const juce::File& file, int slot)
{
    VelorixData::Cabinet cabinet;
    if (!readReporting(file, cabinet))
        return;
    // A slot within range needs no slot dialog; any other value, such as -1 or userCabinetCount,
    // leads to it.
    if (slot >= 0 && slot < userCabinetCount)
    {
        confirmInto(slot, cabinet);
        return;
    }
    juce::StringArray lines;
    if (!slotLines(lines))
        return;
    ModalDialog::launch<SavePresetDialog>(std::make_unique<SavePresetDialog>(lines, 0, juce::String(cabinet.name)),
                                          loadToTitle,
                                          [this, cabinet](SavePresetDialog& chosen)
                                          {
                                              auto named = cabinet;
                                              named.name = chosen.getName().toStdString();
                                              // Without this check a missing slot would reach
                                              // confirmInto as a negative target and be taken for
                                              // the current preset.
                                              if (chosen.getSlot() >= 0)
                                                  confirmInto(chosen.getSlot(), named);
                                          });
}

void CabinetCommands::confirmInto(int target, const VelorixData::Cabinet& cabinet)
{
    // Slots count from 0 but are shown from 1: target 3 reads "user cabinet 4".
    const auto destination =
        target < 0 ? juce::String("the current preset") : "user cabinet " + juce::String(target + 1);
    host.confirmImpulseAsync(cabinet, destination,
                             [this, target, cabinet](bool load)
                             {
                                 if (load)
                                     sendCabinet(target, cabinet);
                             });
}

void CabinetCommands::sendCabinet(int target, const VelorixData::Cabinet& cabinet)
{
    // The sign decides where the cabinet goes: -1 sets the current preset's data, 0 writes the
    // first user cabinet.
    const auto started = target < 0 ? service.setCurrentCabinetData(cabinet) : service.setUserCabinet(target, cabinet, {});
    if (!started.ok)
        host.showError("Failed to set user cabinet data");
}

void CabinetCommands::exportCabinet(int index)
{
    VelorixEditorService::SlotEntry entry;
    service.getUserCabinetEntry(index, entry);
    files.saveAs("Export Cabinet", juce::String(entry.name) + ".cab", "*.cab",
                 [this, index](const juce::File& file)
                 {
                     // The samples are read once the file is chosen, so the export holds what the
                     // slot contains then, while the proposed file name comes from the earlier
                     // look at the entry.
                     service.getUserCabinet(index, [this, file](const VelorixData::Cabinet& cabinet)
                                            { host.writeExport(file, cabinet, writeCabinetFile, "Failed to export cabinet"); });
                 });
}

// The slot's samples are read from the unit, and so are those of the
// preset's own cabinet (once per preset); the traces reach the page on the
// message thread.
void CabinetCommands::cabinetSelected(int index)
{
    // The preset's own impulse, unless it plays none of its own.
    std::string playing;
    // A name that cannot be read counts as an own cabinet. sendResponses then tries the samples
    // and has a substitute trace if they fail too.
    const bool playsOwnCabinet = !(service.getCurrentCabinetName(playing).ok &&
                                   (playing == "NONE" || playing == "FILTER ONLY" || playing == "MATCHED"));
    const auto started = service.getUserCabinet(index, [this, index, playsOwnCabinet, playing](const auto& cabinet)
                                                { sendResponses(index, cabinet, playsOwnCabinet, playing); });
    // A read that did not start is answered at once with no traces and the busy flag set, as no
    // callback will follow.
    if (!started.ok && onResponses)
        onResponses(index, {}, true);
}

// On the worker, inside the read's task: the preset's cabinet is read there
// too, when it plays its own.
void CabinetCommands::sendResponses(int index, const VelorixData::Cabinet& userCabinet, bool withPresetCabinet,
                                    const std::string& presetCabinetName)
{
    // Stays empty in two cases: the preset plays no cabinet of its own, or its samples could not
    // be read.
    std::optional<VelorixData::Cabinet> presetCabinet;
    if (withPresetCabinet && service.readCurrentCabinetSamples().ok)
        presetCabinet = service.getCurrentCabinetIfRead();
    auto traces = ResponseTraces::forCabinets(userCabinet, presetCabinet);
    // Tells those two cases apart: a cabinet that should have been read gets a trace made from its
    // name, while a preset without one adds nothing.
    if (withPresetCabinet && !presetCabinet)
        traces.push_back(ResponseTraces::unreadPresetCabinet(presetCabinetName));
    host.runOnMessageThread(
        [this, index, traces = std::move(traces)]
        {
            // Tested when the call runs rather than when it is queued, because the handler may
            // have changed in between.
            if (onResponses)
                onResponses(index, traces, false);
        });
}
} // namespace Velorix

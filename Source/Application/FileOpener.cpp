/*
 * Sends a file to the page and command for its kind. Presets and backups are passed on at once,
 * while a cabinet is parked in waitingCabinet until the service is Ready. The opener listens to
 * the model for its whole life, and each status change offers the parked cabinet again.
 */
#include "FileOpener.h"

#include "Logging.h"
#include "PageTable.h"

#include <cstring>

namespace Velorix
{
FileOpener::FileOpener(ParameterModel& parameterModel, EditorCommands& editorCommands,
                       std::function<void(int page)> pageShower)
    : model(parameterModel), commands(editorCommands), showPage(std::move(pageShower))
{
    model.addListener(this);
}

FileOpener::~FileOpener()
{
    model.removeListener(this);
}

int FileOpener::pageIndexOf(const char* title)
{
    // Titles are matched by exact text, so the ones open() asks for must equal those in the page
    // table; otherwise showPage gets -1.
    const auto& rows = pageTable();
    for (size_t index = 0; index < rows.size(); ++index)
        if (std::strcmp(rows[index].title, title) == 0)
            return int(index);
    return -1;
}

void FileOpener::open(const juce::File& file)
{
    const char* path = file.getFullPathName().toRawUTF8();
    switch (FileArguments::kindOf(file))
    {
    case FileArguments::Kind::preset:
        log(Info, "Opening the preset file %s in library mode", path);
        showPage(pageIndexOf("Edit"));
        commands.library().openPreset(file);
        break;
    case FileArguments::Kind::cabinet:
        log(Info, "Opening the cabinet file %s on the cabinets page", path);
        showPage(pageIndexOf("Cabinets"));
        // Stored before the offer, which reads it from there. A second cabinet opened before the
        // unit is ready replaces the first.
        waitingCabinet = file;
        offerWaitingCabinet();
        break;
    case FileArguments::Kind::backup:
        log(Info, "Opening the backup %s in the library", path);
        if (showArchiveInLibrary)
            showArchiveInLibrary(file);
        break;
    case FileArguments::Kind::none:
        log(Warning, "Not opening %s: not an existing preset, cabinet or backup file", path);
        break;
    }
}

void FileOpener::modelUpdated(const PendingUpdates& changes)
{
    if (changes.statusChanged && waitingCabinet != juce::File())
        offerWaitingCabinet();
}

void FileOpener::offerWaitingCabinet()
{
    if (model.getService().getState() != VelorixEditorService::State::Ready)
    {
        log(Info, "The cabinet file %s waits for the unit", waitingCabinet.getFullPathName().toRawUTF8());
        return;
    }
    // Taken out before loading, so a status change during the load cannot offer the same file
    // twice.
    const auto file = waitingCabinet;
    waitingCabinet = juce::File();
    // Slots count from 0 and are logged from 1; -1 leaves the choice of slot to the player.
    const int slot = commands.selection.cabinet ? commands.selection.cabinet() : -1;
    if (slot >= 0)
        log(Info, "Offering the cabinet file %s for user cabinet %d", file.getFullPathName().toRawUTF8(), slot + 1);
    else
        log(Info, "Offering the cabinet file %s for a slot the player picks", file.getFullPathName().toRawUTF8());
    commands.cabinets().loadFileIntoSlot(file, slot);
}
} // namespace Velorix

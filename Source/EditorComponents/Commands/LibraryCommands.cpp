/*
 * Moves presets between the unit, the library folder and single preset files, and keeps track of
 * the file being edited in library mode. Work that needs the unit is started on the service, and
 * its callbacks go back through the host to the message thread before they touch the library,
 * openFile or the listeners. Storing to the unit runs in one chain: storeToSlot or storeFile,
 * storePreset, confirmStore, then keepSlotThen, which files the slot's old preset before the write
 * is started. Library mode depends on two things that must agree, the service's mode and openFile;
 * modelUpdated brings them back together when the service leaves the mode by itself.
 */
#include "LibraryCommands.h"

#include "AppSettings.h"
#include "IOUtils.h"
#include "LibraryFolder.h"
#include "Logging.h"
#include "ModalDialog.h"
#include "SavePresetDialog.h"
#include "VelorixDataFile.h"

namespace Velorix
{
namespace
{
constexpr const char* presetPattern = "*.pre";
constexpr const char* needsUnitText = "Connect the unit to add its presets to the library";

} // namespace

// Passes the address of `index` on, so the header's number comes out with the preset. Both outputs
// are meaningful only when the result is ok.
Result LibraryCommands::readPreset(const juce::File& file, VelorixData::Preset& preset, int32_t& index)
{
    return readFileData(file, [&](IInputStream& in) { return readPresetFile(in, preset, &index); });
}

LibraryCommands::LibraryCommands(ParameterModel& parameterModel, juce::PropertiesFile* settingsFile,
                                 FileSteps& fileSteps, CommandHost& commandHost, PresetCommands& presetCommands)
    : model(parameterModel), service(parameterModel.getService()), settings(settingsFile), files(fileSteps),
      host(commandHost), presets(presetCommands),
      library(std::make_unique<PresetLibrary>(LibraryFolder::folder(settingsFile)))
{
    // Registered last, once the index exists, because modelUpdated may reach any member through
    // changed().
    model.addListener(this);
}

LibraryCommands::~LibraryCommands()
{
    // The model outlives this object, so staying registered would leave it calling a destroyed
    // listener.
    model.removeListener(this);
}

// Replaces the index object itself. A reference taken earlier from index() dangles after this, so
// whoever holds one has to fetch it again when onChange runs. With null settings the move lasts
// only as long as this object.
void LibraryCommands::setFolder(const juce::File& folder, const juce::File& cacheFile)
{
    if (settings != nullptr)
        settings->setValue(AppSettings::libraryFolderKey, folder.getFullPathName());
    library = std::make_unique<PresetLibrary>(folder, cacheFile);
    changed();
}

void LibraryCommands::changed()
{
    if (onChange)
        onChange();
}

// Reacts to a change of mode in either direction. openFile is cleared only when the mode has
// ended; when it has just begun, the file set by enterLibraryMode must survive this call.
void LibraryCommands::modelUpdated(const PendingUpdates& changes)
{
    if (!changes.libraryModeChanged)
        return;
    // The unit may have ended library mode itself (a preset changed on it).
    if (!service.isLibraryMode())
        openFile = juce::File();
    changed();
}

// ---------------------------------------------------------------------------
// Library mode

void LibraryCommands::openPreset(const juce::File& file)
{
    // The file is read before the question is asked, so an unreadable one never makes the user
    // give up edits. The callback holds its own copies, as the answer may come long after this
    // method has returned.
    VelorixData::Preset preset;
    int32_t index = 0;
    const auto read = readPreset(file, preset, index);
    if (!read.ok)
    {
        log(Error, "Cannot read the preset file %s", file.getFullPathName().toRawUTF8());
        host.showError(FileSteps::refusedText("Failed to open preset", file, read));
        return;
    }
    presets.askDiscardChanges([this, file, preset, index] { enterLibraryMode(file, preset, index); });
}

void LibraryCommands::enterLibraryMode(const juce::File& file, const VelorixData::Preset& preset, int32_t index)
{
    // The file is set before the service is asked, so anything that looks at inLibraryMode() while
    // the mode changes finds both halves in place. The old value is put back on failure, which
    // matters when another library preset was already open.
    const auto previous = std::exchange(openFile, file);
    if (!service.openLibraryPreset(preset).ok)
    {
        openFile = previous;
        host.showError("Failed to open preset");
        return;
    }
    // Set only after success, so a failed open leaves the previous file paired with its own index.
    openIndex = index;
    log(Info, "Library mode: %s", file.getFullPathName().toRawUTF8());
    changed();
}

void LibraryCommands::openPresetFile()
{
    files.openFrom("Open Preset File", presetPattern, [this](const juce::File& file) { openPreset(file); });
}

bool LibraryCommands::inLibraryMode() const
{
    // The service's mode alone is not enough: without a file there is nothing save() could write
    // to.
    return service.isLibraryMode() && openFile != juce::File();
}

juce::File LibraryCommands::libraryFile() const
{
    return inLibraryMode() ? openFile : juce::File();
}

void LibraryCommands::save()
{
    if (!inLibraryMode())
        return;
    // openIndex goes back into the header, so a file that came with index 12 is saved with 12
    // again. A failed write returns before the preset is marked as saved, and the edits still
    // count as unsaved.
    if (!host.writeExport(openFile, service.getCurrentPreset(), writePresetFile, "Failed to save preset", openIndex))
        return;
    log(Info, "Library mode: saved %s", openFile.getFullPathName().toRawUTF8());
    service.markLibraryPresetSaved();
    changed();
}

// Outside library mode `done` runs at once, before this returns; otherwise it runs later, after
// the question and the service's callback. Callers must be ready for both.
void LibraryCommands::leave(std::function<void()> done)
{
    if (!service.isLibraryMode())
    {
        if (done)
            done();
        return;
    }
    presets.askDiscardChanges(
        [this, done = std::move(done)]
        {
            // openFile is cleared here and not before the request, so a request that fails to
            // start leaves the file open and still savable. Listeners are told before `done`,
            // which therefore runs with the new state already shown.
            auto left = [this, done]
            {
                host.runOnMessageThread(
                    [this, done]
                    {
                        openFile = juce::File();
                        changed();
                        if (done)
                            done();
                    });
            };
            if (!service.leaveLibraryPreset(left).ok)
                host.showError("Failed to leave the library preset");
        });
}

// ---------------------------------------------------------------------------
// From the unit into the library

void LibraryCommands::addToLibrary(const VelorixData::Preset& preset, int32_t index, const juce::String& collection)
{
    // A null file is how the index reports that nothing was written; listeners are told only after
    // a real addition.
    const auto file = library->add(preset, index, collection);
    if (file == juce::File())
    {
        host.showError("Failed to add the preset to the library");
        return;
    }
    log(Info, "Added to the library: %s", file.getFullPathName().toRawUTF8());
    changed();
}

void LibraryCommands::addCurrent()
{
    // A negative index, meaning no current slot, is stored as 0, because the file needs a number:
    // -1 becomes 0, 5 stays 5.
    const int32_t index = std::max(0, service.getCurrentPresetIndex());
    // The current preset with its edits, and its cabinet's samples (read
    // from the unit once, unless a preset file brought them).
    const auto started = service.startQuickTask(
        [this, index](VelorixEditorService::Task&)
        {
            // The samples have to be read before the preset is copied below, or the copy would go
            // into the library without them.
            auto result = service.readCurrentCabinetSamples();
            if (!result.ok)
            {
                host.showError("Failed to add the preset to the library");
                return result;
            }
            auto preset = service.getCurrentPreset();
            host.runOnMessageThread([this, preset, index] { addToLibrary(preset, index); });
            return Result::success();
        },
        {});
    if (!started.ok)
        host.showError("Failed to add the preset to the library");
}

void LibraryCommands::addSlot(int slot)
{
    if (!service.canStartTask())
    {
        host.showError(needsUnitText);
        return;
    }
    // The preset is captured by value for the second hop, since the reference is only promised for
    // the length of the callback.
    const auto started = service.getPreset(slot, [this, slot](const VelorixData::Preset& preset) {
        host.runOnMessageThread([this, preset, slot] { addToLibrary(preset, slot); });
    });
    if (!started.ok)
        host.showError("Failed to add the preset to the library");
}

void LibraryCommands::addUnit()
{
    if (!service.canStartTask())
    {
        host.showError(needsUnitText);
        return;
    }
    // Named once before the loop, so all slots land in the same collection instead of one each.
    const auto collection = library->newUnitCollection();
    for (int slot = 0; slot < presetCount; ++slot)
    {
        // Only the final slot carries the closing message: with 128 slots that is slot 127.
        const bool last = slot == presetCount - 1;
        const auto started =
            service.getPreset(slot, [this, slot, last, collection](const VelorixData::Preset& preset) {
                host.runOnMessageThread(
                    [this, preset, slot, last, collection]
                    {
                        addToLibrary(preset, slot, collection);
                        if (last)
                            host.showInfoAsync("Add to Library",
                                               "The unit's presets are in the library's collection \"" +
                                                   collection + "\".");
                    });
            });
        // Stops at the first read that cannot be started. Reads started before it are not called
        // back, so their presets may still be added.
        if (!started.ok)
        {
            host.showError("Failed to add the presets to the library");
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// From the library onto the unit

void LibraryCommands::storeToSlot(int slot)
{
    // In library mode the preset comes from the service and not from openFile, so edits not saved
    // to the file yet are stored too.
    if (inLibraryMode())
    {
        const auto preset = service.getCurrentPreset();
        storePreset(preset, juce::String(preset.name), slot);
        return;
    }
    const auto file = selectedFile ? selectedFile() : juce::File();
    if (file == juce::File())
    {
        host.showError("Choose a preset in the library first");
        return;
    }
    storeFile(file, slot);
}

void LibraryCommands::storeFile(const juce::File& file, int slot)
{
    VelorixData::Preset preset;
    int32_t index = 0;
    const auto read = readPreset(file, preset, index);
    if (!read.ok)
    {
        host.showError(FileSteps::refusedText("Failed to store preset", file, read));
        return;
    }
    storePreset(preset, juce::String(preset.name), slot);
}

// Runs once when the slot is known and twice when it is not. With slot -1 the dialog opens;
// choosing slot 12 calls this again with 12, which goes on to the confirmation. The second pass
// checks the unit again, as it may have gone away while the dialog was open.
void LibraryCommands::storePreset(const VelorixData::Preset& preset, const juce::String& name, int slot)
{
    if (!service.canStartTask())
    {
        host.showError("Connect the unit to store a preset");
        return;
    }
    if (slot >= 0)
    {
        // The name goes into a copy, so a name typed in the dialog changes what is stored and not
        // the preset the caller holds.
        auto named = preset;
        named.name = name.toStdString();
        confirmStore(named, slot);
        return;
    }
    juce::StringArray lines;
    for (int row = 0; row < presetCount; ++row)
        lines.add(juce::String(service.presetLine(row)));
    auto dialog = std::make_unique<SavePresetDialog>(lines, std::max(0, service.getCurrentPresetIndex()), name);
    ModalDialog::launch<SavePresetDialog>(std::move(dialog), storeTitle,
                                          [this, preset](SavePresetDialog& chosen)
                                          {
                                              // A negative slot must end here: passed on, it would
                                              // open the dialog again.
                                              if (chosen.getSlot() >= 0)
                                                  storePreset(preset, chosen.getName(), chosen.getSlot());
                                          });
}

void LibraryCommands::confirmStore(const VelorixData::Preset& preset, int slot)
{
    const auto question =
        "Store \"" + juce::String(preset.name) + "\" into slot " + juce::String(service.presetLine(slot)) +
        "?\nThe preset it replaces is kept in the library's \"" + PresetLibrary::replacedCollection + "\" collection.";
    host.askAsync(storeTitle, question, "Store", "Cancel",
                  [this, preset, slot](bool store)
                  {
                      if (!store)
                          return;
                      // The write is handed over as a callback, not run after this call, because
                      // keepSlotThen returns before the slot has been read.
                      keepSlotThen(slot,
                                   [this, preset, slot]
                                   {
                                       if (!service.setPreset(slot, preset, {}).ok)
                                           host.showError("Failed to set preset");
                                       else
                                           log(Info, "Stored \"%s\" into slot %d", preset.name.c_str(), slot);
                                   });
                  });
}

// The order protects the slot's content: read it, keep it in the library, and only then write. If
// the read does not start or the copy cannot be kept, `write` is dropped and the slot stays as it
// was.
void LibraryCommands::keepSlotThen(int slot, std::function<void()> write)
{
    const auto started = service.getPreset(
        slot,
        [this, slot, write = std::move(write)](const VelorixData::Preset& stored)
        {
            host.runOnMessageThread(
                [this, slot, write, stored]
                {
                    if (library->keepReplaced(stored, slot) == juce::File())
                    {
                        host.showError("The preset in the slot could not be kept, so nothing was written");
                        return;
                    }
                    // The index has already grown by the kept preset, so listeners hear of it even
                    // if the write then fails.
                    changed();
                    write();
                });
        });
    if (!started.ok)
        host.showError("Failed to get preset info");
}
} // namespace Velorix

#pragma once

#include "CommandHost.h"
#include "FileSteps.h"
#include "ParameterModel.h"
#include "PresetCommands.h"
#include "PresetLibrary.h"
#include "VelorixData.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>

namespace Velorix
{
// The commands between the unit and the preset library: adding presets to
// the library, storing a library preset into a slot (keeping what it
// replaces), and library mode, in which the edit page edits a preset file
// instead of the unit's current preset. Owns the library's index, which the
// library page shows. Message thread only.
class LibraryCommands : private ParameterModel::Listener
{
public:
    static constexpr const char* storeTitle = "Store to Slot";

    // `settings` may be null; the model, files, host and preset commands (for
    // the question before unsaved edits are dropped) must outlive these.
    LibraryCommands(ParameterModel& model, juce::PropertiesFile* settings, FileSteps& files, CommandHost& host,
                    PresetCommands& presets);
    ~LibraryCommands() override;

    // Reads a preset file and the index its header holds.
    static Result readPreset(const juce::File& file, VelorixData::Preset& preset, int32_t& index);

    // The library's index, on the folder the settings name.
    PresetLibrary& index() { return *library; }
    // Moves the library to another folder and keeps it in the settings
    // (tests give a cache file of their own, or a null file for none).
    void setFolder(const juce::File& folder, const juce::File& cacheFile = LibraryFolder::defaultCacheFile());

    // --- Library mode ---
    // Opens a preset file in library mode (after asking about unsaved
    // edits); a file that cannot be read is reported and changes nothing.
    void openPreset(const juce::File& file);
    // Asks for a preset file, then opens it.
    void openPresetFile();
    bool inLibraryMode() const;
    // The file library mode edits; a null file outside library mode.
    juce::File libraryFile() const;
    // Saves library mode's preset to its file.
    void save();
    // Leaves library mode for the unit's current preset, asking first about
    // unsaved library edits; `done` runs once it has left (not when the
    // player chose to stay).
    void leave(std::function<void()> done = {});

    // --- Between the unit and the library ---
    // The current preset, with its unsaved edits.
    void addCurrent();
    // The stored preset of a slot.
    void addSlot(int slot);
    // All 128 slots, as a dated collection.
    void addUnit();
    // Writes a preset (from a file, or a read-only collection) into `slot`
    // after a confirmation naming the preset it replaces, which is kept in
    // the library's "Replaced" collection first. A slot of -1 asks which.
    void storeFile(const juce::File& file, int slot = -1);
    void storePreset(const VelorixData::Preset& preset, const juce::String& name, int slot = -1);
    // Store to Slot... for library mode's preset, or else the library page's
    // selected file.
    void storeToSlot(int slot = -1);
    // Keeps the preset stored in `slot` in "Replaced", then runs `write`
    // (message thread); nothing runs when it cannot be read or kept.
    void keepSlotThen(int slot, std::function<void()> write);

    // Told when library mode starts or ends, or the index changed (message
    // thread).
    std::function<void()> onChange;
    // The library page's selected preset file (may be empty).
    std::function<juce::File()> selectedFile;

private:
    void modelUpdated(const PendingUpdates& changes) override;
    void enterLibraryMode(const juce::File& file, const VelorixData::Preset& preset, int32_t index);
    // Writes a preset into the library, reporting a failure.
    void addToLibrary(const VelorixData::Preset& preset, int32_t index, const juce::String& collection = {});
    void confirmStore(const VelorixData::Preset& preset, int slot);
    void changed();

    ParameterModel& model;
    VelorixEditorService& service;
    juce::PropertiesFile* settings;
    FileSteps& files;
    CommandHost& host;
    PresetCommands& presets;
    std::unique_ptr<PresetLibrary> library;
    juce::File openFile;
    // The index in the open file's header, written back on save.
    int32_t openIndex = 0;
};
} // namespace Velorix

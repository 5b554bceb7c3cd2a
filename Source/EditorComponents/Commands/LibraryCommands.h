#pragma once

#include "CommandHost.h"
#include "FileSteps.h"
#include "ParameterModel.h"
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
class LibraryCommands
{
public:
    static constexpr const char* storeTitle = "Store to Slot";
    static constexpr const char* libraryStatus = "Library";

    // `settings` may be null; the model, files and host must outlive the
    // commands.
    LibraryCommands(ParameterModel& model, juce::PropertiesFile* settings, FileSteps& files, CommandHost& host);
    ~LibraryCommands();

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

    // Told when library mode starts or ends, or the index changed (message
    // thread).
    std::function<void()> onChange;
    // The library page's selected preset file (may be empty).
    std::function<juce::File()> selectedFile;

private:
    ParameterModel& model;
    juce::PropertiesFile* settings;
    FileSteps& files;
    CommandHost& host;
    std::unique_ptr<PresetLibrary> library;
    juce::File openFile;
};
} // namespace Velorix

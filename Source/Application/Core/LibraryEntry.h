#pragma once

#include "PresetSummary.h"

#include <juce_core/juce_core.h>

#include <string>

namespace Velorix
{
// One preset file of the library: what the scan read, and what the library
// shows of it.
struct LibraryEntry
{
    // Read from the folder (and kept in the cache).
    juce::String file;        // relative to the library folder, '/' between folders
    juce::int64 size = 0;     // bytes
    juce::int64 modified = 0; // milliseconds since 1970
    juce::String damage;      // why the file cannot be read; empty when it can
    PresetSummary summary;

    // Named through the parameter map and the folder's tags file.
    juce::String collection; // the folder part of `file`; empty at the top
    juce::String name;       // the preset's name; a damaged file's name without extension
    juce::String ampModel;
    juce::String cabinet;
    juce::String blocks; // the blocks that are on, separated by ", "
    juce::StringArray tags;
    juce::String note;
    std::string searchText; // what a search looks in, in lower case

    bool isDamaged() const { return damage.isNotEmpty(); }
    juce::Time modificationTime() const { return juce::Time(modified); }
};
} // namespace Velorix

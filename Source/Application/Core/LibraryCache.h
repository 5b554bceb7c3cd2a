#pragma once

#include "LibraryEntry.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace Velorix
{
// What the last scan read of each preset file of one library folder, so
// that a later start reads only the files whose size or modification time
// changed. Kept outside the library: a missing, stale or damaged cache
// costs time, never a preset or a tag.
class LibraryCache
{
public:
    // The entries' file, size, time, damage and summary (the rest of an
    // entry is named afresh). Empty when the cache is missing, damaged or was
    // made for another folder.
    static std::vector<LibraryEntry> load(const juce::File& cacheFile, const juce::File& folder);
    static std::vector<LibraryEntry> parse(const void* data, size_t size, const juce::File& folder);

    static juce::MemoryBlock bytesOf(const std::vector<LibraryEntry>& entries, const juce::File& folder);
    // Written safely; false (logged) when it could not be, or when the file
    // is a null file (no cache).
    static bool save(const juce::File& cacheFile, const std::vector<LibraryEntry>& entries, const juce::File& folder);
};
} // namespace Velorix

#pragma once

#include "LibraryEntry.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace Velorix
{
// The library's search box: the words typed, each of which must appear (in
// any case) in a preset's name, file name (without ".pre"), amp model, cabinet, the names of
// its blocks that are on, its tags or its note.
class LibrarySearch
{
public:
    explicit LibrarySearch(const juce::String& text);

    bool isEmpty() const { return words.empty(); }
    bool matches(const LibraryEntry& entry) const;

    // What a search looks in for an entry whose names are set.
    static std::string searchTextOf(const LibraryEntry& entry);

private:
    std::vector<std::string> words; // lower case
};
} // namespace Velorix

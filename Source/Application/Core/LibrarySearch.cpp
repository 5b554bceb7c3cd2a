#include "LibrarySearch.h"

namespace Velorix
{
namespace
{
std::string lowerCase(const juce::String& text)
{
    return text.toLowerCase().toStdString();
}
} // namespace

LibrarySearch::LibrarySearch(const juce::String& text)
{
    for (const auto& word : juce::StringArray::fromTokens(text, false))
        if (word.isNotEmpty())
            words.push_back(lowerCase(word));
}

bool LibrarySearch::matches(const LibraryEntry& entry) const
{
    for (const auto& word : words)
        if (entry.searchText.find(word) == std::string::npos)
            return false;
    return true;
}

std::string LibrarySearch::searchTextOf(const LibraryEntry& entry)
{
    // Fields are kept apart by a line feed, which no word holds.
    juce::StringArray fields{entry.name, entry.file.fromLastOccurrenceOf("/", false, false), entry.ampModel,
                             entry.cabinet, entry.blocks, entry.note};
    fields.addArray(entry.tags);
    return lowerCase(fields.joinIntoString("\n"));
}
} // namespace Velorix

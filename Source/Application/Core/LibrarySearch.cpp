#include "LibrarySearch.h"

namespace Velorix
{
namespace
{
// ASCII text, nearly all there is, is lowered byte by byte; other text by
// the framework's rules, which agree on ASCII.
std::string lowerCase(const juce::String& text)
{
    auto bytes = text.toStdString();
    for (auto& c : bytes)
    {
        if (static_cast<unsigned char>(c) >= 0x80)
            return text.toLowerCase().toStdString();
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return bytes;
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
    juce::StringArray fields{entry.name,     entry.file.fromLastOccurrenceOf("/", false, false),
                             entry.ampModel, entry.cabinet,
                             entry.blocks,   entry.note};
    fields.addArray(entry.tags);
    return lowerCase(fields.joinIntoString("\n"));
}
} // namespace Velorix

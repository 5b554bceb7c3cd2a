/*
 * Sorts the library's table by ordering row indexes, leaving the entries where they are. order()
 * starts from the rows as given and asks compare() about two entries at a time; compare() picks
 * the field and hands it to a text or a number comparison.
 */
#include "LibrarySort.h"

#include <algorithm>
#include <numeric>

namespace Velorix
{
namespace
{
int text(const juce::String& a, const juce::String& b)
{
    // Natural order reads a run of digits as a number, so "Lead 2" comes before "Lead 10"; passing
    // false makes it ignore case.
    return a.compareNatural(b, false);
}

template <typename Number> int number(Number a, Number b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

int LibrarySort::compare(const LibraryEntry& a, const LibraryEntry& b, Column column)
{
    switch (column)
    {
    case Column::name:
        return text(a.name, b.name);
    case Column::file:
        return text(a.file, b.file);
    case Column::collection:
        return text(a.collection, b.collection);
    case Column::ampModel:
        return text(a.ampModel, b.ampModel);
    case Column::cabinet:
        return text(a.cabinet, b.cabinet);
    case Column::blocks:
        return text(a.blocks, b.blocks);
    case Column::tags:
        return text(a.tags.joinIntoString(", "), b.tags.joinIntoString(", "));
    case Column::note:
        return text(a.note, b.note);
    case Column::modified:
        return number(a.modified, b.modified);
    case Column::size:
        return number(a.size, b.size);
    }
    return 0;
}

std::vector<size_t> LibrarySort::order(const std::vector<LibraryEntry>& entries) const
{
    std::vector<size_t> rows(entries.size());
    std::iota(rows.begin(), rows.end(), size_t(0));
    const auto by = column;
    const bool up = ascending;
    std::stable_sort(rows.begin(), rows.end(),
                     [&entries, by, up](size_t a, size_t b)
                     {
                         const int result = compare(entries[a], entries[b], by);
                         // The direction flips the column's result alone: two entries of equal
                         // size stay in rising path order whether the column runs up or down.
                         if (result == 0)
                             return entries[a].file < entries[b].file;
                         return up ? result < 0 : result > 0;
                     });
    return rows;
}
} // namespace Velorix

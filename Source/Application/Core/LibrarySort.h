#pragma once

#include "LibraryEntry.h"

#include <vector>

namespace Velorix
{
// The orders of the library's table: by any column, up or down; rows that
// tie keep the order of their file paths.
class LibrarySort
{
public:
    enum class Column
    {
        name,
        file,
        collection,
        ampModel,
        cabinet,
        blocks,
        tags,
        note,
        modified,
        size
    };

    LibrarySort(Column by = Column::name, bool up = true) : column(by), ascending(up) {}

    // The indexes of `entries` in this order.
    std::vector<size_t> order(const std::vector<LibraryEntry>& entries) const;
    // Negative, zero or positive as `a` sorts before, with or after `b` by
    // the column alone, ascending.
    static int compare(const LibraryEntry& a, const LibraryEntry& b, Column column);

    Column column;
    bool ascending;
};
} // namespace Velorix

#pragma once

#include "PresetDiff.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace Velorix
{
// The compare view's list: the differences between A and B under one header
// row per block, in the order the diff gives them. Message thread (no
// shared state).
class CompareRows
{
public:
    struct Row
    {
        bool header = false;
        juce::String blockName;
        // The difference a row shows; for a header, its block's first.
        size_t first = 0;
        // For a header, how many differences its block holds.
        size_t count = 1;
    };

    void setDifferences(std::vector<PresetDifference> differences);
    const std::vector<PresetDifference>& differences() const { return diffs; }
    int size() const { return int(rows.size()); }
    const Row& row(int index) const { return rows[size_t(index)]; }

    // What the row shows: the block's name for a header, else "Gain 5.2 -> 7.5".
    juce::String text(int index) const;
    // What a screen reader says: "Amp, 2 differences", "Amp: Gain 5.2 -> 7.5".
    juce::String accessibleName(int index) const;
    // The parameters a copy of the row takes: its difference's, or every
    // difference of a header's block. The cabinet entry is the cabinet
    // choice (which takes the preset's own cabinet along).
    std::vector<int32_t> parameterIds(int index) const;
    // The row of the header above `index` (itself for a header), -1 for none.
    int headerOf(int index) const;

private:
    static int32_t idOf(const PresetDifference& difference);

    std::vector<PresetDifference> diffs;
    std::vector<Row> rows;
};
} // namespace Velorix

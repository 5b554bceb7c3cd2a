#pragma once

#include <juce_core/juce_core.h>

namespace Velorix
{
// The two sides of a comparison.
enum class CompareSide
{
    A = 0,
    B = 1
};

// Where one side of a comparison comes from: the current preset with its
// unsaved edits, a slot's stored preset, or a preset file.
struct CompareSource
{
    enum class Kind
    {
        Current,
        Slot,
        File
    };
    Kind kind = Kind::Current;
    int slot = -1;
    juce::File file;

    static CompareSource current() { return {}; }
    static CompareSource ofSlot(int slot) { return {Kind::Slot, slot, {}}; }
    static CompareSource ofFile(const juce::File& file) { return {Kind::File, -1, file}; }
};
} // namespace Velorix

#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace Velorix
{
// Writes the image pack: two little-endian words (index offset, entry
// count), every file on a 4-byte boundary, then the names (unterminated,
// padded to 4 bytes), then the index of 16-byte entries {name offset, name
// length, data offset, data length}.
class ImagePackWriter
{
public:
    // False (and nothing added) when the name is already in the pack.
    bool add(const std::string& name, const juce::MemoryBlock& data);
    size_t size() const { return files.size(); }
    // An empty block when the pack would not fit 32-bit offsets.
    juce::MemoryBlock build() const;

private:
    struct File
    {
        std::string name;
        juce::MemoryBlock data;
    };
    std::vector<File> files;
};
} // namespace Velorix

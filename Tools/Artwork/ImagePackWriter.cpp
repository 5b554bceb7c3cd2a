/*
 * Collects named blobs and serialises them into one memory block. Adding stores copies in
 * insertion order; building lays out data, then names, then the index, noting each offset as it is
 * reached. The leading index offset is patched in last, since it depends on all the sizes before
 * it.
 */
#include "ImagePackWriter.h"

#include <algorithm>

namespace Velorix
{
namespace
{
void putWord(juce::MemoryOutputStream& out, uint32_t value)
{
    out.writeInt(int(value)); // little-endian
}

void padToWord(juce::MemoryOutputStream& out)
{
    while (out.getPosition() % 4 != 0)
        out.writeByte(0);
}
} // namespace

bool ImagePackWriter::add(const std::string& name, const juce::MemoryBlock& data)
{
    if (std::any_of(files.begin(), files.end(), [&name](const File& file) { return file.name == name; }))
        return false;
    files.push_back({name, data});
    return true;
}

juce::MemoryBlock ImagePackWriter::build() const
{
    // Summed in 64 bits, so an oversized pack is refused before any offset is narrowed; a 5-byte
    // file counts as (5 + 3) / 4 * 4 = 8.
    uint64_t total = 8 + 16 * uint64_t(files.size());
    for (const auto& file : files)
        total += (file.data.getSize() + 3) / 4 * 4 + (file.name.size() + 3) / 4 * 4;
    if (total > UINT32_MAX)
        return {};

    juce::MemoryOutputStream out;
    putWord(out, 0); // index offset, written last
    putWord(out, uint32_t(files.size()));
    std::vector<uint32_t> index;
    std::vector<uint32_t> dataPlaces;
    for (const auto& file : files)
    {
        dataPlaces.push_back(uint32_t(out.getPosition()));
        out.write(file.data.getData(), file.data.getSize());
        padToWord(out);
    }
    for (size_t i = 0; i < files.size(); ++i)
    {
        const auto nameOffset = uint32_t(out.getPosition());
        out.write(files[i].name.data(), files[i].name.size());
        padToWord(out);
        index.insert(index.end(), {nameOffset, uint32_t(files[i].name.size()), dataPlaces[i],
                                   uint32_t(files[i].data.getSize())});
    }
    const auto indexOffset = uint32_t(out.getPosition());
    for (const auto word : index)
        putWord(out, word);
    out.flush();

    juce::MemoryBlock pack(out.getData(), out.getDataSize());
    // copyFrom copies raw bytes, so the word must already be in little-endian order.
    const uint32_t offsetWord = juce::ByteOrder::swapIfBigEndian(indexOffset);
    pack.copyFrom(&offsetWord, 0, 4);
    return pack;
}
} // namespace Velorix

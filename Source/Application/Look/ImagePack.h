#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Velorix
{
// Reader of the image pack: a blob of 32-bit little-endian integers
//   0: index offset, 4: entry count, then the PNG files and the entry names
//   (each on a 4-byte boundary), and last the index of count 16-byte
//   entries {name offset, name length, data offset, data length}.
// Only the index and the names are read when loading; image data is read on
// request. The reader never copies the blob.
class ImagePack
{
public:
    // Copies `length` bytes at `offset` into `destination`; false when the
    // range lies outside the blob.
    using ReadFunction = std::function<bool(uint32_t offset, uint32_t length, void* destination)>;

    struct Entry
    {
        uint32_t nameOffset = 0;
        uint32_t nameLength = 0;
        uint32_t dataOffset = 0;
        uint32_t dataLength = 0;
    };

    static constexpr uint32_t headerSize = 8;
    static constexpr uint32_t entrySize = 16;

    explicit ImagePack(ReadFunction reader);

    // Reads the index and names; on failure the pack holds no entries.
    bool loadIndex();

    bool contains(const std::string& name) const { return entries.count(name) != 0; }
    size_t size() const { return entries.size(); }
    // The entry's bytes; false when the name is unknown or cannot be read.
    bool read(const std::string& name, std::vector<uint8_t>& data) const;

    // A reader over bytes in memory (which must outlive the reader).
    static ReadFunction memoryReader(const void* data, size_t size);

private:
    bool readWord(uint32_t offset, uint32_t& value) const;

    ReadFunction reader;
    std::map<std::string, Entry> entries;
};
} // namespace Velorix

/*
 * Finds and reads named images in a packed blob through a caller-supplied read function, so the
 * same code serves any source of bytes. loadIndex must succeed before read can find anything: it
 * fills the name map that read searches. Offsets and lengths from the blob are checked in 64 bits
 * where their sum could pass 32.
 */
#include "ImagePack.h"

#include "Logging.h"

#include <cstring>

namespace Velorix
{
namespace
{
uint32_t littleEndianWord(const uint8_t* bytes)
{
    // Built byte by byte, so the result depends neither on the machine's byte order nor on the
    // alignment of the bytes.
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}
} // namespace

ImagePack::ImagePack(ReadFunction readFunction) : reader(std::move(readFunction))
{
}

ImagePack::ReadFunction ImagePack::memoryReader(const void* data, size_t size)
{
    return [data, size](uint32_t offset, uint32_t length, void* destination) {
        // Added in 64 bits: offset 0xFFFFFFF0 with length 32 would wrap to 16 in 32 bits and pass
        // as in range.
        if (data == nullptr || uint64_t(offset) + length > size)
            return false;
        // An empty read succeeds without touching the destination, which may be null when it comes
        // from an empty vector.
        if (length > 0)
            std::memcpy(destination, static_cast<const uint8_t*>(data) + offset, length);
        return true;
    };
}

bool ImagePack::readWord(uint32_t offset, uint32_t& value) const
{
    uint8_t bytes[4];
    if (!reader(offset, 4, bytes))
        return false;
    value = littleEndianWord(bytes);
    return true;
}

bool ImagePack::loadIndex()
{
    entries.clear();
    if (!reader)
        return false;
    uint32_t indexOffset = 0;
    uint32_t count = 0;
    if (!readWord(0, indexOffset) || !readWord(4, count))
    {
        VELORIX_ERROR("Image pack header unreadable");
        return false;
    }
    // The index must lie within 32-bit offsets; a larger count is damage.
    if (uint64_t(count) * entrySize > UINT32_MAX - uint64_t(indexOffset))
    {
        VELORIX_ERROR("Image pack index out of range: %u entries at %u", count, indexOffset);
        return false;
    }
    // Probe the index's last byte before allocating room for it.
    uint8_t lastByte = 0;
    // An empty index has no last byte, so count 0 skips the probe. With 62 entries at offset 1000
    // the probe reads byte 1000 + 992 - 1 = 1991.
    const bool indexInBlob = count == 0 || reader(indexOffset + count * entrySize - 1, 1, &lastByte);
    std::vector<uint8_t> index(indexInBlob ? size_t(count) * entrySize : 0);
    if (!indexInBlob || !reader(indexOffset, count * entrySize, index.data()))
    {
        VELORIX_ERROR("Image pack index unreadable: %u entries at %u", count, indexOffset);
        return false;
    }
    std::map<std::string, Entry> loaded;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* raw = index.data() + size_t(i) * entrySize;
        const Entry entry{littleEndianWord(raw), littleEndianWord(raw + 4), littleEndianWord(raw + 8),
                          littleEndianWord(raw + 12)};
        std::string name(entry.nameLength, '\0');
        if (!reader(entry.nameOffset, entry.nameLength, name.data()))
        {
            VELORIX_ERROR("Image pack name unreadable: entry %u", i);
            return false;
        }
        // If a name occurs twice, the later entry replaces the earlier one.
        loaded[name] = entry;
    }
    // Handed over only once every name has been read, so a failure part-way leaves the pack empty
    // rather than half filled.
    entries = std::move(loaded);
    return true;
}

bool ImagePack::read(const std::string& name, std::vector<uint8_t>& data) const
{
    const auto found = entries.find(name);
    if (found == entries.end())
        return false;
    const Entry& entry = found->second;
    // A damaged length must not make room for gigabytes: the entry's last
    // byte has to be readable first.
    uint8_t lastByte = 0;
    // The end may equal 2^32, because the last byte then sits at UINT32_MAX. The 32-bit sum in the
    // probe wraps to 0 in that case, and subtracting 1 gives UINT32_MAX again.
    if (entry.dataLength > 0 &&
        (uint64_t(entry.dataOffset) + entry.dataLength > uint64_t(UINT32_MAX) + 1 ||
         !reader(entry.dataOffset + entry.dataLength - 1, 1, &lastByte)))
        return false;
    data.resize(entry.dataLength);
    return reader(entry.dataOffset, entry.dataLength, data.data());
}
} // namespace Velorix

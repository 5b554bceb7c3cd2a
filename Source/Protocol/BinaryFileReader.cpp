/*
 * Reads raw bytes and integers of either byte order from a regular file, and walks chunk lists on
 * top of that. The size is taken once in open; after that, reads are checked against it and
 * advance a position that skip can move without touching the file.
 */
#include "BinaryFileReader.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace Velorix
{
BinaryFileReader::~BinaryFileReader()
{
    if (file != nullptr)
        std::fclose(file);
}

bool BinaryFileReader::open(const std::string& path)
{
    if (path.empty())
        return false;
    file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    struct stat info
    {
    };
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = uint64_t(info.st_size);
    return true;
}

bool BinaryFileReader::read(void* buffer, size_t count)
{
    if (file == nullptr || count > bytesLeft())
        return false;
    // The seek is needed because skip changes only position, not the stream. A failed read leaves
    // position as it was.
    if (fseeko(file, off_t(position), SEEK_SET) != 0 || std::fread(buffer, 1, count, file) != count)
        return false;
    position += count;
    return true;
}

bool BinaryFileReader::readU16(uint16_t& value, bool bigEndian)
{
    uint8_t b[2];
    if (!read(b, 2))
        return false;
    value = bigEndian ? uint16_t((b[0] << 8) | b[1]) : uint16_t((b[1] << 8) | b[0]);
    return true;
}

bool BinaryFileReader::readU32(uint32_t& value, bool bigEndian)
{
    uint8_t b[4];
    if (!read(b, 4))
        return false;
    // Reversing lets one little-endian assembly serve both orders: big-endian 00 00 00 12 becomes
    // 12 00 00 00 and yields 0x12.
    if (bigEndian)
        std::reverse(b, b + 4);
    value = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    return true;
}

bool BinaryFileReader::skip(uint64_t count)
{
    if (file == nullptr)
        return false;
    // Stopping at the maximum keeps a huge count from wrapping the position back into the file.
    position = count > UINT64_MAX - position ? UINT64_MAX : position + count;
    return true;
}

bool BinaryFileReader::readBlock(uint64_t count, size_t keep, std::vector<uint8_t>& bytes)
{
    if (count > bytesLeft())
        return false;
    const size_t kept = size_t(std::min<uint64_t>(count, keep));
    bytes.resize(kept);
    if (kept > 0 && !read(bytes.data(), kept))
        return false;
    return skip(count - kept);
}

bool isChunkId(const char (&id)[4], const char* text)
{
    return std::memcmp(id, text, 4) == 0;
}

uint64_t paddedChunkSize(uint32_t size)
{
    // Size 5 becomes 6 and 6 stays 6. Widening first keeps 0xFFFFFFFF from wrapping to 0.
    return (uint64_t(size) + 1) & ~uint64_t(1);
}

int walkChunks(BinaryFileReader& in, int64_t remaining, bool bigEndian, int shortReadCode, const ChunkHandler& onChunk)
{
    while (remaining > 0)
    {
        char id[4];
        uint32_t size = 0;
        if (!in.readTag(id) || !in.readU32(size, bigEndian))
            return shortReadCode;
        int64_t used = 0;
        const int error = onChunk(id, size, used);
        if (error != 0)
            return error;
        // A handler has to set used, or remaining never shrinks. Being signed, remaining may drop
        // below 0 when a chunk overruns, which ends the walk.
        remaining -= used;
    }
    return 0;
}
} // namespace Velorix

#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Velorix
{
// Reads a file opened read-only, for the impulse readers. Every read checks
// the bytes actually left, so a size field that lies fails as a short read
// instead of allocating or reading beyond the file.
class BinaryFileReader
{
public:
    BinaryFileReader() = default;
    ~BinaryFileReader();
    BinaryFileReader(const BinaryFileReader&) = delete;
    BinaryFileReader& operator=(const BinaryFileReader&) = delete;

    bool open(const std::string& path);

    bool read(void* buffer, size_t count);
    bool readTag(char (&tag)[4]) { return read(tag, 4); }
    bool readU16(uint16_t& value, bool bigEndian);
    bool readU32(uint32_t& value, bool bigEndian);
    // Moves on by `count` bytes; moving past the end is allowed, the next
    // read then fails.
    bool skip(uint64_t count);
    // Reads `count` bytes, keeping the first `keep` of them in `bytes`; fails
    // without allocating when fewer than `count` bytes are left.
    bool readBlock(uint64_t count, size_t keep, std::vector<uint8_t>& bytes);

private:
    uint64_t bytesLeft() const { return position < size ? size - position : 0; }

    std::FILE* file = nullptr;
    uint64_t size = 0;
    uint64_t position = 0;
};

// Four-character chunk ids of RIFF and IFF files.
bool isChunkId(const char (&id)[4], const char* text);
// Chunk bodies are padded to an even length.
uint64_t paddedChunkSize(uint32_t size);

// Reads chunk headers (id, then 32-bit size in the file's byte order) while
// `remaining` is above 0 and hands each to `onChunk`, which reads or skips
// the body, returns 0 or a failure code and sets how much of `remaining` the
// chunk used. A short header read fails with `shortReadCode`.
using ChunkHandler = std::function<int(const char (&id)[4], uint32_t size, int64_t& used)>;
int walkChunks(BinaryFileReader& in, int64_t remaining, bool bigEndian, int shortReadCode, const ChunkHandler& onChunk);
} // namespace Velorix

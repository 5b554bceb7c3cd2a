#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Velorix
{
// The host messages a virtual unit received, kept in one flat buffer so
// that recording a message does not allocate (beyond occasional growth).
// Not thread-safe: the unit guards it with its lock.
class VirtualUnitWireLog
{
public:
    // Drops the oldest half of the messages when more than `limitBytes` are kept.
    explicit VirtualUnitWireLog(size_t limitBytes);

    void append(const uint8_t* message, size_t length);
    std::vector<std::vector<uint8_t>> messages() const;
    void clear();

private:
    void dropOldestHalf();

    size_t limit;
    std::vector<uint8_t> bytes;
    std::vector<size_t> starts;
};
} // namespace Velorix

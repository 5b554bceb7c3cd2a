/*
 * Stores messages back to back in one byte buffer, with a parallel list of start offsets; a
 * message ends where the next one starts, or at the buffer's end.
 */
#include "VirtualUnitWireLog.h"

#include <algorithm>

namespace Velorix
{
VirtualUnitWireLog::VirtualUnitWireLog(size_t limitBytes) : limit(limitBytes)
{
    bytes.reserve(std::min(limit, size_t(1) << 20));
    starts.reserve(16384);
}

void VirtualUnitWireLog::append(const uint8_t* message, size_t length)
{
    // An empty log has nothing to drop, so it accepts a message even above the limit.
    if (bytes.size() + length > limit && !starts.empty())
        dropOldestHalf();
    starts.push_back(bytes.size());
    bytes.insert(bytes.end(), message, message + length);
}

std::vector<std::vector<uint8_t>> VirtualUnitWireLog::messages() const
{
    std::vector<std::vector<uint8_t>> result;
    result.reserve(starts.size());
    for (size_t i = 0; i < starts.size(); ++i)
    {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
        result.emplace_back(bytes.begin() + long(starts[i]), bytes.begin() + long(end));
    }
    return result;
}

void VirtualUnitWireLog::clear()
{
    bytes.clear();
    starts.clear();
}

// Halves by message count, not bytes: starts 0, 4, 10, 16 drop ten bytes and become 0, 6.
void VirtualUnitWireLog::dropOldestHalf()
{
    const size_t keepFrom = starts.size() / 2;
    const size_t offset = starts[keepFrom];
    bytes.erase(bytes.begin(), bytes.begin() + long(offset));
    starts.erase(starts.begin(), starts.begin() + long(keepFrom));
    for (auto& start : starts)
        start -= offset;
}
} // namespace Velorix

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Velorix::PICLoader
{
enum MemoryType : uint8_t
{
    ProgramMemory = 1,
    EepromMemory = 2,
    ConfigMemory = 3,
    EndOfRegions = 0xFF
};

struct MemoryRegion
{
    uint8_t type = ProgramMemory;
    uint32_t start = 0; // device addresses
    uint32_t end = 0;   // one past the last address
    size_t byteSize = 0;

    bool operator==(const MemoryRegion& other) const
    {
        return type == other.type && start == other.start && end == other.end && byteSize == other.byteSize;
    }
};

// The device's layout as its query reply describes it.
struct DeviceData
{
    static constexpr size_t queryReplySize = 38;
    static constexpr size_t maxRegions = 3;

    uint8_t family = 0;
    uint8_t bytesPerPacket = 0;
    uint32_t bytesPerWordFlash = 2;
    uint32_t bytesPerAddressFlash = 1;
    uint32_t bytesPerWordEEPROM = 1;
    uint32_t bytesPerAddressEEPROM = 1;
    uint32_t bytesPerWordConfig = 2;
    uint32_t bytesPerAddressConfig = 1;
    std::vector<MemoryRegion> regions;

    static DeviceData fromQueryReply(const std::array<uint8_t, queryReplySize>& reply);

    // Bytes per device address in a region of `type` (1 for unknown types).
    uint32_t bytesPerAddress(uint8_t type) const;

    // Whether `other` describes the same memory: family, packet, word and
    // address sizes and every region.
    bool sameLayoutAs(const DeviceData& other) const;
};
} // namespace Velorix::PICLoader

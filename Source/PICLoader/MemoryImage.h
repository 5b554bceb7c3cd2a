#pragma once

#include "DeviceData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Velorix::PICLoader
{
// What the device's memory should hold after programming: one buffer per
// region of the device's layout, blank (0xFF) until HEX data lands in it.
class MemoryImage
{
public:
    // Largest region the image will hold; a layout asking for more is not a
    // bootloader's memory.
    static constexpr size_t regionByteLimit = size_t(64) << 20;

    // Blank buffers for every region of `device`; false (and an empty image)
    // when a region exceeds the limit.
    bool allocate(const DeviceData& device);

    // Places the byte of HEX address `hexAddress` in the first region (of a
    // non-zero start) that holds it; false when none does.
    bool store(uint64_t hexAddress, uint8_t value);

    size_t regionCount() const { return regions.size(); }
    const MemoryRegion& region(size_t index) const { return regions[index]; }
    const std::vector<uint8_t>& bytes(size_t index) const { return buffers[index]; }
    // The buffer of the region starting at `start`, or null.
    const std::vector<uint8_t>* bytesOfRegionAt(uint32_t start) const;

private:
    std::vector<MemoryRegion> regions;
    std::vector<uint32_t> bytesPerAddress;
    std::vector<std::vector<uint8_t>> buffers;
};
} // namespace Velorix::PICLoader

/*
 * Holds one byte buffer per device region and maps HEX addresses onto them. allocate fills three
 * vectors that share one index, and store uses that index to pair a region with its address width
 * and its buffer.
 */
#include "MemoryImage.h"

namespace Velorix::PICLoader
{
bool MemoryImage::allocate(const DeviceData& device)
{
    regions.clear();
    bytesPerAddress.clear();
    buffers.clear();
    // Checking all sizes before the first buffer is made leaves the image empty on refusal.
    for (const auto& region : device.regions)
        if (region.byteSize > regionByteLimit)
            return false;
    for (const auto& region : device.regions)
    {
        regions.push_back(region);
        bytesPerAddress.push_back(device.bytesPerAddress(region.type));
        buffers.emplace_back(region.byteSize, uint8_t(0xFF));
    }
    return true;
}

bool MemoryImage::store(uint64_t hexAddress, uint8_t value)
{
    for (size_t i = 0; i < regions.size(); ++i)
    {
        const auto& region = regions[i];
        const uint64_t perAddress = bytesPerAddress[i];
        const uint64_t deviceAddress = hexAddress / perAddress;
        if (region.start == 0 || deviceAddress < region.start || deviceAddress >= region.end)
            continue;
        // With two bytes per address and a region starting at 0x100, HEX address 0x205 is device
        // address 0x102 and lands at offset 1 + 2 * 2 = 5.
        const uint64_t offset = hexAddress % perAddress + (deviceAddress - region.start) * perAddress;
        if (offset >= buffers[i].size())
            return false;
        buffers[i][size_t(offset)] = value;
        return true;
    }
    return false;
}

const std::vector<uint8_t>* MemoryImage::bytesOfRegionAt(uint32_t start) const
{
    for (size_t i = 0; i < regions.size(); ++i)
        if (regions[i].start == start)
            return &buffers[i];
    return nullptr;
}
} // namespace Velorix::PICLoader

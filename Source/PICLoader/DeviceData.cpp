/*
 * Decodes the bootloader's query reply into a memory layout. The family byte sets the word and
 * address sizes first, because the region entries give their size in addresses and need those
 * factors for a byte count. sameLayoutAs() then tells whether two such layouts match.
 */
#include "DeviceData.h"

#include "DataPacking.h"

#include <algorithm>

namespace Velorix::PICLoader
{
namespace
{
constexpr uint32_t regionSizeLimit = 0x0FFFFFFF;
} // namespace

DeviceData DeviceData::fromQueryReply(const std::array<uint8_t, queryReplySize>& reply)
{
    DeviceData data;
    data.bytesPerPacket = reply[1];
    data.family = reply[2];
    switch (data.family)
    {
    case 2:
        data.bytesPerWordFlash = 4;
        data.bytesPerAddressFlash = 2;
        data.bytesPerWordConfig = 4;
        data.bytesPerAddressConfig = 2;
        break;
    case 3:
        data.bytesPerWordFlash = 4;
        data.bytesPerAddressFlash = 1;
        break;
    // An unknown family is not refused; it keeps the default sizes from the struct.
    default:
        break;
    }
    for (size_t k = 0; k < maxRegions; ++k)
    {
        // An entry takes 9 bytes: the type, a 4-byte start and a 4-byte size. The third one fills
        // bytes 21 to 29, within the 38-byte reply.
        const uint8_t* entry = reply.data() + 3 + 9 * k;
        if (entry[0] == EndOfRegions)
            break;
        MemoryRegion region;
        region.type = entry[0];
        region.start = DataPacking::readWord(entry + 1);
        // A region reaching past the 32-bit address space ends at its top.
        const uint32_t announced = std::min(DataPacking::readWord(entry + 5), regionSizeLimit);
        // Added in 64 bits: start 0xFFFFFF00 with size 0x200 ends at 0xFFFFFFFF, which leaves 0xFF
        // addresses.
        region.end = uint32_t(std::min<uint64_t>(uint64_t(region.start) + announced, UINT32_MAX));
        const uint32_t size = region.end - region.start;
        region.byteSize = size_t(size) * data.bytesPerAddress(region.type);
        data.regions.push_back(region);
    }
    return data;
}

bool DeviceData::sameLayoutAs(const DeviceData& other) const
{
    // Regions compare in order, so the same ones listed in another order do not match.
    return family == other.family && bytesPerPacket == other.bytesPerPacket &&
           bytesPerWordFlash == other.bytesPerWordFlash && bytesPerAddressFlash == other.bytesPerAddressFlash &&
           bytesPerWordEEPROM == other.bytesPerWordEEPROM && bytesPerAddressEEPROM == other.bytesPerAddressEEPROM &&
           bytesPerWordConfig == other.bytesPerWordConfig && bytesPerAddressConfig == other.bytesPerAddressConfig &&
           regions == other.regions;
}

uint32_t DeviceData::bytesPerAddress(uint8_t type) const
{
    switch (type)
    {
    case ProgramMemory:
        return bytesPerAddressFlash;
    case EepromMemory:
        return bytesPerAddressEEPROM;
    case ConfigMemory:
        return bytesPerAddressConfig;
    default:
        return 1;
    }
}
} // namespace Velorix::PICLoader

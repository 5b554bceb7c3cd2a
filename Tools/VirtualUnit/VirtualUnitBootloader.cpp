/*
 * Simulates a controller's bootloader on byte arrays, one per flash region, with the first array
 * serving as the program memory. handle() decodes a report and either changes those arrays, fills
 * a reply or records a reset request, which the owner collects later with takeResetRequest().
 * Device addresses go through locate(), which turns them into a region and a byte offset. Phantom
 * bytes, as VirtualUnitFirmware defines them for the family, stay 0 through construction, erase
 * and programming.
 */
#include "VirtualUnitBootloader.h"

#include "DataPacking.h"

#include <algorithm>

namespace Velorix
{
using namespace PICLoader;

VirtualUnitBootloader::VirtualUnitBootloader(uint8_t controllerFamily, uint8_t packetBytes,
                                             std::vector<VirtualUnitFlashRegion> layout,
                                             const std::vector<uint8_t>& program)
    : family(controllerFamily), bytesPerPacket(std::min<uint8_t>(packetBytes, uint8_t(dataAreaSize))),
      bytesPerAddress(VirtualUnitFirmware::bytesPerAddress(controllerFamily)), regions(std::move(layout))
{
    // Region sizes count addresses, not bytes, hence the scaling. 0xFF is the erased state, so
    // whatever the program does not cover reads as blank.
    for (const auto& region : regions)
        memories.emplace_back(size_t(region.size) * bytesPerAddress, uint8_t(0xFF));
    // Keeps memories.front() valid even without regions, since programMemory() and
    // programVersion() rely on it.
    if (memories.empty())
        memories.emplace_back();
    const auto stored = VirtualUnitFirmware::toMemory(program, family);
    // A program larger than the first region is cut at the region's end.
    std::copy_n(stored.begin(), std::min(stored.size(), memories.front().size()), memories.front().begin());
    // Comes last because both the 0xFF fill and the copied program write to phantom positions.
    for (auto& memory : memories)
        for (size_t i = 0; i < memory.size(); ++i)
            if (VirtualUnitFirmware::isPhantomByte(i, family))
                memory[i] = 0;
}

void VirtualUnitBootloader::handle(const uint8_t* message, size_t length, Reply& reply)
{
    if (length == 0)
        return;
    // Short messages are padded with zeros and long ones cut at 64 bytes, so the fixed offsets
    // below can be read whatever the length.
    std::array<uint8_t, 64> report{};
    std::copy_n(message, std::min(length, report.size()), report.begin());
    const uint32_t address = DataPacking::readWord(report.data() + 1);
    // The count comes from the host. Capping it at 58 keeps the right-aligned payload behind the 6
    // header bytes: 64 - 58 = 6.
    const size_t n = std::min<size_t>(report[5], dataAreaSize);
    switch (report[0])
    {
    case QUERY_DEVICE:
        queryReply(reply);
        break;
    case ERASE_DEVICE:
        // Erases every type 1 region whole, ignoring the address and count, and leaves other
        // regions as they are. Like programming and reset, it leaves the reply untouched.
        for (size_t r = 0; r < regions.size(); ++r)
            if (regions[r].type == 1)
                for (size_t i = 0; i < memories[r].size(); ++i)
                    memories[r][i] = VirtualUnitFirmware::isPhantomByte(i, family) ? 0 : 0xFF;
        break;
    case PROGRAM_DEVICE:
        // The payload ends at the report's last byte, so a count of 56 makes it start at byte 8.
        program(address, report.data() + report.size() - n, n);
        break;
    case GET_DATA:
        getData(address, n, reply);
        break;
    case RESET_DEVICE:
        resetRequested = true;
        break;
    default: // PROGRAM_COMPLETE: writes land at once here; unknown commands are ignored
        break;
    }
}

void VirtualUnitBootloader::queryReply(Reply& reply) const
{
    reply.bytes.fill(0);
    reply.bytes[0] = QUERY_DEVICE;
    reply.bytes[1] = bytesPerPacket;
    reply.bytes[2] = family;
    size_t at = 3;
    // Each region takes 9 bytes: type, 4 bytes of start, 4 of size. At most three are listed,
    // which puts the end marker at byte 30 at the latest; with two regions it lands at 3 + 2 * 9 =
    // 21.
    for (size_t k = 0; k < regions.size() && k < 3; ++k, at += 9)
    {
        reply.bytes[at] = regions[k].type;
        DataPacking::writeWord(reply.bytes.data() + at + 1, regions[k].start);
        DataPacking::writeWord(reply.bytes.data() + at + 5, regions[k].size);
    }
    reply.bytes[at] = 0xFF;
    reply.size = reply.bytes.size();
}

bool VirtualUnitBootloader::locate(uint32_t address, size_t& region, size_t& offset) const
{
    // Comparing the distance from the start avoids computing start + size, which could overflow 32
    // bits; the first test keeps the subtraction from wrapping. With 2 bytes per address, a region
    // at 0x100 maps address 0x110 to offset 0x20.
    for (size_t r = 0; r < regions.size(); ++r)
        if (address >= regions[r].start && address - regions[r].start < regions[r].size)
        {
            region = r;
            offset = size_t(address - regions[r].start) * bytesPerAddress;
            return true;
        }
    return false;
}

void VirtualUnitBootloader::program(uint32_t address, const uint8_t* payload, size_t n)
{
    size_t region = 0, offset = 0;
    // Writes outside the regions or into a region not of type 1 are dropped without a reply.
    if (!locate(address, region, offset) || regions[region].type != 1)
        return;
    auto& memory = memories[region];
    // Bytes past the region's end are discarded and do not continue into the next region. Skipping
    // phantom positions keeps them 0 whatever the host sends there.
    for (size_t i = 0; i < n && offset + i < memory.size(); ++i)
        if (!VirtualUnitFirmware::isPhantomByte(offset + i, family))
            memory[offset + i] = payload[i];
}

void VirtualUnitBootloader::getData(uint32_t address, size_t n, Reply& reply) const
{
    reply.bytes.fill(0);
    reply.bytes[0] = GET_DATA;
    DataPacking::writeWord(reply.bytes.data() + 1, address);
    reply.bytes[5] = uint8_t(n);
    uint8_t* data = reply.bytes.data() + reply.bytes.size() - n;
    // Bytes that no memory backs, at an unknown address or beyond the region's end, read as erased
    // flash.
    std::fill_n(data, n, uint8_t(0xFF));
    size_t region = 0, offset = 0;
    if (locate(address, region, offset))
    {
        const auto& memory = memories[region];
        for (size_t i = 0; i < n && offset + i < memory.size(); ++i)
            data[i] = memory[offset + i];
    }
    reply.size = reply.bytes.size();
}

void VirtualUnitBootloader::corrupt(Reply& reply)
{
    // Flips bits in the first data byte, found from the count in byte 5, and leaves the header
    // intact. XOR with a non-zero value guarantees a different byte. Other replies and empty reads
    // stay unchanged.
    if (reply.size > 0 && reply.bytes[0] == GET_DATA && reply.bytes[5] > 0)
        reply.bytes[reply.bytes.size() - reply.bytes[5]] ^= 0x5A;
}

bool VirtualUnitBootloader::takeResetRequest()
{
    // Reads and clears the flag, so one RESET_DEVICE is reported to one caller only.
    const bool requested = resetRequested;
    resetRequested = false;
    return requested;
}

bool VirtualUnitBootloader::programVersion(FirmwareVersion& version) const
{
    const auto& memory = memories.front();
    // Only the start of memory is converted back, which is enough for the version. Family 2 needs
    // its own length because this counts bytes as stored, not as in the program file. The min()
    // below copes with a region shorter than the header.
    const size_t headerBytes = family == 2 ? 12 : VirtualUnitFirmware::systemHeaderSize;
    const std::vector<uint8_t> head(memory.begin(), memory.begin() + long(std::min(headerBytes, memory.size())));
    return VirtualUnitFirmware::readSystemVersion(VirtualUnitFirmware::fromMemory(head, family), version);
}
} // namespace Velorix

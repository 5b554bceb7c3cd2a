#pragma once

#include "BootloaderCommand.h"
#include "FirmwareVersion.h"
#include "VirtualUnitFirmware.h"
#include "VirtualUnitResponder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Velorix
{
// The controller's USB bootloader: answers QUERY_DEVICE with its family and
// regions, erases and programs its program memory, reads memory back with
// GET_DATA and takes RESET_DEVICE as the request to restart. Output reports
// carry command, address (32-bit little-endian), count and the payload
// right-aligned in the 58-byte data area; GET_DATA replies carry command,
// address, count and the data right-aligned in the 64-byte report. Knows
// nothing of USB timing or faults. Not thread-safe: the unit guards it.
class VirtualUnitBootloader
{
public:
    using Reply = VirtualUnitResponder::Reply;

    // A controller of `family` with `regions`, its program memory holding
    // `program` (the family's layout is applied).
    VirtualUnitBootloader(uint8_t family, uint8_t bytesPerPacket, std::vector<VirtualUnitFlashRegion> regions,
                          const std::vector<uint8_t>& program);

    // One output report without its report id (`length` bytes available).
    void handle(const uint8_t* message, size_t length, Reply& reply);

    // Makes a GET_DATA reply carry other bytes than the memory holds.
    static void corrupt(Reply& reply);

    // Set by RESET_DEVICE; cleared by the call.
    bool takeResetRequest();

    // The version the program memory's program carries; false when it holds
    // none (erased or foreign code).
    bool programVersion(FirmwareVersion& version) const;
    // The program memory as stored (family layout, phantom bytes 0).
    const std::vector<uint8_t>& programMemory() const { return memories.front(); }

private:
    static constexpr size_t dataAreaSize = 58;

    void queryReply(Reply& reply) const;
    void program(uint32_t address, const uint8_t* payload, size_t n);
    void getData(uint32_t address, size_t n, Reply& reply) const;
    // The region and memory offset of a device address; false outside.
    bool locate(uint32_t address, size_t& region, size_t& offset) const;

    const uint8_t family;
    const uint8_t bytesPerPacket;
    const uint32_t bytesPerAddress;
    const std::vector<VirtualUnitFlashRegion> regions;
    std::vector<std::vector<uint8_t>> memories; // one per region
    bool resetRequested = false;
};
} // namespace Velorix

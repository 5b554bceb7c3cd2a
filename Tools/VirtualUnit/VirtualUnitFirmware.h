#pragma once

#include "FirmwareVersion.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Velorix
{
// One memory region of the virtual unit's controller as its bootloader
// reports it: type (1 program memory, 2 EEPROM, 3 configuration), start
// address and size in addresses.
struct VirtualUnitFlashRegion
{
    uint8_t type = 1;
    uint32_t start = 0;
    uint32_t size = 0;
};

// The virtual unit's firmware images and the layout they are built for.
//
// The system program's first bytes are "VXSYS", major, minor, patch: the
// version the controller reports after it starts from that program. A
// family-2 controller keeps three bytes in every four-byte word (the fourth
// is a phantom byte that reads as 0), so its program bytes are spread over
// the words, three at a time.
class VirtualUnitFirmware
{
public:
    static constexpr size_t systemHeaderSize = 8;
    static constexpr size_t systemProgramSize = 16 * 1024;
    static constexpr size_t dspHeaderSize = 8;

    // The regions a controller of `family` (1 or 2) reports by default.
    static std::vector<VirtualUnitFlashRegion> defaultRegions(uint8_t family);
    static uint32_t bytesPerAddress(uint8_t family) { return family == 2 ? 2 : 1; }

    // A system program of `size` bytes for `version`: header, then code.
    static std::vector<uint8_t> systemProgram(FirmwareVersion version, size_t size = systemProgramSize);
    // The version at the start of `program`; false when it carries no header.
    static bool readSystemVersion(const std::vector<uint8_t>& program, FirmwareVersion& version);

    // Program bytes laid out in a family's memory (phantom bytes 0) and back.
    static std::vector<uint8_t> toMemory(const std::vector<uint8_t>& program, uint8_t family);
    static std::vector<uint8_t> fromMemory(const std::vector<uint8_t>& memory, uint8_t family);
    static bool isPhantomByte(size_t memoryOffset, uint8_t family) { return family == 2 && memoryOffset % 4 == 3; }

    // Intel HEX text putting `program` at device address `start` of a
    // controller of `family`: 16-byte data records, extended linear address
    // records where needed, an end-of-file record, CR LF line ends.
    static std::string systemHex(const std::vector<uint8_t>& program, uint32_t start, uint8_t family);
    // The HEX of the release's system program for the default family-1 layout.
    static std::string systemHex(FirmwareVersion version);

    // A DSP image of `size` bytes: "VXDSP", major, minor, patch, then code
    // made from `seed`.
    static std::vector<uint8_t> dspImage(FirmwareVersion version, uint32_t seed, size_t size);
};
} // namespace Velorix

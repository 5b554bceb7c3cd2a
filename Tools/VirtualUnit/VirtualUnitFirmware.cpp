/*
 * Builds firmware images out of a version header and pseudo-random filler, and converts program
 * bytes to and from the controller's memory layout. systemHex chains these steps: the program goes
 * through toMemory, is cut into records, and each record gets its checksum in appendRecord. The
 * same version, seed and size give the same bytes, since the filler depends on the seed alone.
 */
#include "VirtualUnitFirmware.h"

#include <algorithm>
#include <cstdio>

namespace Velorix
{
namespace
{
constexpr uint8_t systemMagic[5] = {'V', 'X', 'S', 'Y', 'S'};
constexpr uint8_t dspMagic[5] = {'V', 'X', 'D', 'S', 'P'};
constexpr size_t hexRecordBytes = 16;

// Deterministic filler that looks like code: never a long run of 0xFF.
std::vector<uint8_t> codeBytes(uint32_t seed, size_t count)
{
    std::vector<uint8_t> bytes(count);
    uint32_t state = seed * 2654435761u + 0x9E3779B9u;
    for (auto& byte : bytes)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = uint8_t(state >> 11);
    }
    return bytes;
}

std::vector<uint8_t> withHeader(const uint8_t (&magic)[5], FirmwareVersion version, uint32_t seed, size_t size)
{
    // At least 8 bytes, because the magic and the three version bytes are written over the start
    // of the filler without a further size check.
    auto bytes = codeBytes(seed, std::max<size_t>(size, 8));
    std::copy(magic, magic + 5, bytes.begin());
    bytes[5] = version.major;
    bytes[6] = version.minor;
    bytes[7] = version.patch;
    return bytes;
}

void appendRecord(std::string& text, uint16_t address, uint8_t type, const uint8_t* data, size_t count)
{
    char field[16];
    uint32_t sum = uint32_t(count) + (address >> 8) + (address & 0xFFu) + type;
    std::snprintf(field, sizeof(field), ":%02X%04X%02X", unsigned(count), unsigned(address), unsigned(type));
    text += field;
    for (size_t i = 0; i < count; ++i)
    {
        std::snprintf(field, sizeof(field), "%02X", unsigned(data[i]));
        text += field;
        sum += data[i];
    }
    // The checksum byte makes all bytes of the record add up to 0 modulo 256. The end-of-file
    // record has count 0, address 0 and type 1, so its sum is 1 and its checksum FF. The outer
    // mask turns 0x100 into 00 when the sum's low byte is 0.
    std::snprintf(field, sizeof(field), "%02X\r\n", unsigned((0x100u - (sum & 0xFFu)) & 0xFFu));
    text += field;
}
} // namespace

std::vector<VirtualUnitFlashRegion> VirtualUnitFirmware::defaultRegions(uint8_t family)
{
    // Sizes count addresses, not bytes: at two bytes per address, 0x8000 addresses are 64 KiB of
    // memory, of which 48 KiB are program bytes.
    if (family == 2)
        return {{1, 0x1000, 0x8000}, {3, 0xF80000, 0x18}};
    return {{1, 0x1000, 0x7000}, {3, 0x300000, 14}};
}

std::vector<uint8_t> VirtualUnitFirmware::systemProgram(FirmwareVersion version, size_t size)
{
    return withHeader(systemMagic, version, 0x5157u, size);
}

bool VirtualUnitFirmware::readSystemVersion(const std::vector<uint8_t>& program, FirmwareVersion& version)
{
    if (program.size() < systemHeaderSize || !std::equal(systemMagic, systemMagic + 5, program.begin()))
        return false;
    version = {program[5], program[6], program[7], 0};
    return true;
}

std::vector<uint8_t> VirtualUnitFirmware::toMemory(const std::vector<uint8_t>& program, uint8_t family)
{
    if (family != 2)
        return program;
    std::vector<uint8_t> memory;
    memory.reserve(program.size() / 3 * 4 + 4);
    for (size_t i = 0; i < program.size(); ++i)
    {
        memory.push_back(program[i]);
        if (i % 3 == 2)
            memory.push_back(0);
    }
    // Fills up the last word with 0xFF and a zero phantom byte. Four program bytes give five in
    // memory, then FF, FF and 00 make it eight. fromMemory keeps such 0xFF padding, so a round
    // trip can return up to two bytes more than went in.
    while (memory.size() % 4 != 0)
        memory.push_back(memory.size() % 4 == 3 ? 0 : 0xFF);
    return memory;
}

std::vector<uint8_t> VirtualUnitFirmware::fromMemory(const std::vector<uint8_t>& memory, uint8_t family)
{
    if (family != 2)
        return memory;
    std::vector<uint8_t> program;
    program.reserve(memory.size());
    for (size_t i = 0; i < memory.size(); ++i)
        if (!isPhantomByte(i, family))
            program.push_back(memory[i]);
    return program;
}

std::string VirtualUnitFirmware::systemHex(const std::vector<uint8_t>& program, uint32_t start, uint8_t family)
{
    const auto memory = toMemory(program, family);
    // HEX addresses count bytes: start 0x1000 becomes 0x2000 for family 2 and stays 0x1000 for
    // family 1.
    const uint64_t first = uint64_t(start) * bytesPerAddress(family);
    std::string text;
    bool baseWritten = false;
    uint32_t upper = 0;
    for (size_t offset = 0; offset < memory.size();)
    {
        const uint64_t address = first + offset;
        // Data records carry only the low 16 address bits, so the upper half is written before the
        // first record and again whenever it changes.
        if (!baseWritten || uint32_t(address >> 16) != upper)
        {
            upper = uint32_t(address >> 16);
            const uint8_t base[2] = {uint8_t(upper >> 8), uint8_t(upper)};
            appendRecord(text, 0, 4, base, 2);
            baseWritten = true;
        }
        // A record never crosses a 64 KiB boundary.
        const size_t count = std::min({hexRecordBytes, memory.size() - offset, size_t(0x10000 - (address & 0xFFFF))});
        appendRecord(text, uint16_t(address), 0, memory.data() + offset, count);
        offset += count;
    }
    appendRecord(text, 0, 1, nullptr, 0);
    return text;
}

std::string VirtualUnitFirmware::systemHex(FirmwareVersion version)
{
    return systemHex(systemProgram(version), defaultRegions(1).front().start, 1);
}

std::vector<uint8_t> VirtualUnitFirmware::dspImage(FirmwareVersion version, uint32_t seed, size_t size)
{
    return withHeader(dspMagic, version, seed, size);
}
} // namespace Velorix

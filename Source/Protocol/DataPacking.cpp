/*
 * Converts parameter sets, names and samples to and from flat byte layouts. Everything passes
 * through readWord and writeWord, which fix the byte order, while floats travel as their raw bit
 * patterns. The block functions at the end combine these pieces at fixed offsets. Packers rely on
 * the caller for a large enough buffer, and the unpackers cut their work to the length they are
 * given.
 */
#include "DataPacking.h"

#include "Logging.h"

#include <algorithm>
#include <cstring>

namespace Velorix::DataPacking
{
uint32_t readWord(const uint8_t* bytes)
{
    // Assembling from single bytes gives the same result on any host byte order and needs no
    // alignment.
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

void writeWord(uint8_t* bytes, uint32_t word)
{
    bytes[0] = uint8_t(word);
    bytes[1] = uint8_t(word >> 8);
    bytes[2] = uint8_t(word >> 16);
    bytes[3] = uint8_t(word >> 24);
}

uint32_t floatBits(float value)
{
    uint32_t bits;
    // Copying the bytes is the defined way to see a float's bits; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float floatFromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

Result packParameters(const ParameterSet& params, size_t slotCount, uint8_t* out)
{
    // Checked before the first write, so a failure leaves the buffer as it was.
    if (params.size() > slotCount)
        return VELORIX_ERROR("Too many params");
    size_t slot = 0;
    for (const auto& [number, value] : params)
    {
        writeWord(out + slot * 8, number);
        writeWord(out + slot * 8 + 4, floatBits(value));
        ++slot;
    }
    // A completely full list gets no end marker; the reader then stops at its slot limit.
    for (; slot < slotCount; ++slot)
    {
        writeWord(out + slot * 8, parameterListEnd);
        writeWord(out + slot * 8 + 4, 0);
    }
    return Result::success();
}

void unpackParameters(const uint8_t* data, size_t length, ParameterSet& params, size_t maxSlots)
{
    params.clear();
    // A trailing partial slot is ignored: 20 bytes give 2 slots.
    const size_t slots = std::min(length / 8, maxSlots);
    for (size_t slot = 0; slot < slots; ++slot)
    {
        const uint32_t number = readWord(data + slot * 8);
        if (number == parameterListEnd)
            break;
        // If a number occurs twice, the later slot wins.
        params[number] = floatFromBits(readWord(data + slot * 8 + 4));
    }
}

void packName(const ByteString& name, size_t chars, uint8_t* out)
{
    // The cast to an unsigned byte keeps 0xE9 from widening to 0xFFFFFFE9 where char is signed.
    for (size_t k = 0; k < chars; ++k)
        writeWord(out + k * 4, k < name.size() ? uint8_t(name[k]) : 0u);
}

ByteString unpackName(const uint8_t* data, size_t length, size_t chars)
{
    ByteString name;
    const size_t words = std::min(chars, length / 4);
    for (size_t k = 0; k < words; ++k)
    {
        const auto byte = uint8_t(readWord(data + k * 4) & 0xFF);
        if (byte == 0)
            break;
        name.push_back(char(byte));
    }
    return name;
}

void packSamples(const float* samples, size_t count, uint8_t* out)
{
    for (size_t k = 0; k < count; ++k)
        writeWord(out + k * 4, floatBits(samples[k]));
}

void unpackSamples(const uint8_t* data, size_t length, size_t count, float* samples)
{
    const size_t words = std::min(count, length / 4);
    for (size_t k = 0; k < words; ++k)
        samples[k] = floatFromBits(readWord(data + k * 4));
}

namespace
{
constexpr size_t circuitAOffset = 2048;
constexpr size_t circuitBOffset = 3072;
constexpr size_t circuitTextBytes = circuitTextLength * 4;

ByteString unpackAt(const uint8_t* data, size_t length, size_t offset, size_t chars)
{
    // The test comes first because length - offset is unsigned and would wrap to a huge length for
    // a short block.
    return offset < length ? unpackName(data + offset, length - offset, chars) : ByteString {};
}
} // namespace

Result packCircuitBlock(const CircuitModel& circuit, uint8_t* out)
{
    auto result = packParameters(circuit.params, circuitParameterSlots, out);
    if (!result.ok)
        return result;
    packName(circuit.circuitA, circuitTextLength, out + circuitAOffset);
    // This word follows the text field, so even a text that fills the field ends in a zero.
    writeWord(out + circuitAOffset + circuitTextBytes, 0);
    packName(circuit.circuitB, circuitTextLength, out + circuitBOffset);
    writeWord(out + circuitBOffset + circuitTextBytes, 0);
    return result;
}

void unpackCircuitBlock(const uint8_t* data, size_t length, CircuitModel& circuit)
{
    unpackParameters(data, std::min(length, circuitAOffset), circuit.params, circuitParameterSlots);
    circuit.circuitA = unpackAt(data, length, circuitAOffset, circuitTextLength);
    circuit.circuitB = unpackAt(data, length, circuitBOffset, circuitTextLength);
}

void packPresetNameBlock(const ByteString& name, uint8_t* out)
{
    packName(name, presetNameLength, out);
    writeWord(out + presetNameLength * 4, 0);
}

ByteString unpackPresetNameBlock(const uint8_t* data, size_t length)
{
    return unpackName(data, length, presetNameLength);
}

void packAmpInfoBlock(const AmpInfo& info, uint8_t* out)
{
    writeWord(out, uint32_t(info.ampId));
    packName(info.name, ampNameLength, out + 4);
}

void unpackAmpInfoBlock(const uint8_t* data, size_t length, AmpInfo& info)
{
    // A block too short to hold the id yields -1 instead of reading past its end.
    info.ampId = length >= 4 ? int32_t(readWord(data)) : -1;
    info.name = unpackAt(data, length, 4, ampNameLength);
}

void packCabinetNameBlock(const ByteString& name, uint8_t* out)
{
    packName(name, cabinetNameLength, out);
    writeWord(out + cabinetNameLength * 4, 0);
}

ByteString unpackCabinetNameBlock(const uint8_t* data, size_t length)
{
    return unpackName(data, length, cabinetNameLength);
}
} // namespace Velorix::DataPacking

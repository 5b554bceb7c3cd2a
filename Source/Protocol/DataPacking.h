#pragma once

#include "Result.h"
#include "VelorixData.h"

#include <cstddef>
#include <cstdint>

namespace Velorix
{
// Packed forms of the records: arrays of 32-bit little-endian words. Every
// packer writes exactly the bytes its form occupies; callers supply buffers
// of at least that size. Unpackers given a length never read beyond it.
namespace DataPacking
{
constexpr size_t presetParameterSlots = 512;   // 4,096 bytes
constexpr size_t circuitParameterSlots = 256;  // 2,048 bytes
constexpr size_t globalParameterSlots = 128;   // 1,024 bytes

constexpr size_t circuitBlockSize = 4096;
constexpr size_t presetNameBlockSize = 68;
constexpr size_t ampInfoBlockSize = 68;
constexpr size_t cabinetNameBlockSize = 64;

uint32_t readWord(const uint8_t* bytes);
void writeWord(uint8_t* bytes, uint32_t word);
uint32_t floatBits(float value);
float floatFromBits(uint32_t bits);

// Fails with "Too many params" (writing nothing) when `params` has more
// entries than `slotCount`; free slots hold 0xFFFFFFFF / 0.
Result packParameters(const ParameterSet& params, size_t slotCount, uint8_t* out);
// Clears `params`, then reads at most min(length / 8, maxSlots) slots,
// stopping at the first number 0xFFFFFFFF.
void unpackParameters(const uint8_t* data, size_t length, ParameterSet& params, size_t maxSlots = SIZE_MAX);

// A name of `chars` words: byte k in the low 8 bits of word k, zero words
// after the last byte; longer strings are cut to `chars` bytes.
void packName(const ByteString& name, size_t chars, uint8_t* out);
// Reads the low byte of each of at most `chars` words (and at most length / 4
// words), stopping at the first zero byte.
ByteString unpackName(const uint8_t* data, size_t length, size_t chars);

void packSamples(const float* samples, size_t count, uint8_t* out);
// Reads min(count, length / 4) samples; the rest of `samples` is untouched.
void unpackSamples(const uint8_t* data, size_t length, size_t count, float* samples);

// Composite blocks. The unpackers read only within `length`; what the block
// does not cover is left empty.
Result packCircuitBlock(const CircuitModel& circuit, uint8_t* out);
void unpackCircuitBlock(const uint8_t* data, size_t length, CircuitModel& circuit);
void packPresetNameBlock(const ByteString& name, uint8_t* out);
ByteString unpackPresetNameBlock(const uint8_t* data, size_t length);
void packAmpInfoBlock(const AmpInfo& info, uint8_t* out);
void unpackAmpInfoBlock(const uint8_t* data, size_t length, AmpInfo& info);
void packCabinetNameBlock(const ByteString& name, uint8_t* out);
ByteString unpackCabinetNameBlock(const uint8_t* data, size_t length);
} // namespace DataPacking
} // namespace Velorix

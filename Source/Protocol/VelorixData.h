#pragma once

#include "ParameterSet.h"
#include "VersionInfo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velorix
{
// Byte strings as the unit stores them: one byte per character, raw.
using ByteString = std::string;

constexpr int presetCount = 128;
constexpr int userCabinetCount = 32;
constexpr int ampModelSlotCount = 256;
constexpr int cabinetSampleCount = 2048;  // 1,024 left then 1,024 right, 48 kHz
constexpr int impulseSampleCount = 1024;
constexpr int presetNameLength = 16;
constexpr int ampNameLength = 16;
constexpr int cabinetNameLength = 15;
constexpr int circuitTextLength = 255;

struct AmpInfo
{
    int32_t ampId = -1;  // -1: empty slot
    ByteString name;

    bool isEmpty() const { return ampId == -1; }
    friend bool operator==(const AmpInfo& a, const AmpInfo& b) { return a.ampId == b.ampId && a.name == b.name; }
    friend bool operator!=(const AmpInfo& a, const AmpInfo& b) { return !(a == b); }
};

struct CircuitModel
{
    ParameterSet params;
    ByteString circuitA;
    ByteString circuitB;

    friend bool operator==(const CircuitModel& a, const CircuitModel& b)
    {
        return a.params == b.params && a.circuitA == b.circuitA && a.circuitB == b.circuitB;
    }
    friend bool operator!=(const CircuitModel& a, const CircuitModel& b) { return !(a == b); }
};

struct AmpModel
{
    CircuitModel primary;
    AmpInfo info;
    std::array<float, cabinetSampleCount> cabinetSamples {};
    std::array<float, impulseSampleCount> impulse {};
    std::optional<CircuitModel> secondary;

    friend bool operator==(const AmpModel& a, const AmpModel& b)
    {
        return a.primary == b.primary && a.info == b.info && a.cabinetSamples == b.cabinetSamples
               && a.impulse == b.impulse && a.secondary == b.secondary;
    }
    friend bool operator!=(const AmpModel& a, const AmpModel& b) { return !(a == b); }
};

namespace VelorixData
{
struct Cabinet
{
    std::array<float, cabinetSampleCount> samples {};
    ByteString name;

    friend bool operator==(const Cabinet& a, const Cabinet& b) { return a.samples == b.samples && a.name == b.name; }
    friend bool operator!=(const Cabinet& a, const Cabinet& b) { return !(a == b); }
};

struct Preset
{
    ParameterSet params;
    ByteString name;
    std::optional<Cabinet> cabinet;

    friend bool operator==(const Preset& a, const Preset& b)
    {
        return a.params == b.params && a.name == b.name && a.cabinet == b.cabinet;
    }
    friend bool operator!=(const Preset& a, const Preset& b) { return !(a == b); }
};
} // namespace VelorixData

struct IndexedPreset
{
    int32_t index = 0;
    VelorixData::Preset preset;
};

struct IndexedCabinet
{
    int32_t index = 0;
    VelorixData::Cabinet cabinet;
};

struct IndexedAmpModel
{
    int32_t index = 0;
    AmpModel ampModel;
};

namespace VelorixData
{
// Everything one backup or firmware archive holds. Lists keep the order in
// which entries were read or added; DSP images are held as used (already
// bit-reversed from their stored form).
struct Archive
{
    std::optional<VersionInfo> versions;
    std::optional<std::vector<uint8_t>> systemFirmware;
    std::optional<std::vector<uint8_t>> dspFirmwareVX3;
    std::optional<std::vector<uint8_t>> dspFirmwareVX6;
    std::optional<std::vector<uint8_t>> dspFirmware2;
    std::vector<IndexedAmpModel> amps;
    std::vector<IndexedPreset> presets;
    std::vector<IndexedCabinet> cabinets;
    std::optional<ParameterSet> globals;
    // A release made for the virtual unit: its images are not firmware for
    // a real unit, and no update sends them to one.
    bool forVirtualUnitOnly = false;
};
} // namespace VelorixData
} // namespace Velorix

#pragma once

#include <cstddef>
#include <cstdint>

namespace Velorix
{
// The numbered data blocks the unit stores and transfers (one byte on the wire).
enum class DataBlockType : uint8_t
{
    Globals = 1,
    PresetName = 2,
    PresetData = 3,
    AmpModelInfo = 5,
    AmpModelParams = 6,
    AmpModelData2048 = 7,
    AmpModelData1024 = 8,
    UserCabinetName = 9,
    UserCabinetData = 10,
    PresetCabinetName = 12,
    PresetCabinetData = 13,
    CurrentCabinetName = 14,
    CurrentCabinetData = 15
};

// Store index meaning "every entry of the type" (deferred-store flush).
constexpr uint16_t storeAllEntries = 0xFFFF;
// Store index sent once with AmpModelInfo before amp models are restored.
constexpr uint16_t ampModelRestoreIndex = 0xFFFE;

// Size in bytes of one block of the type; 0 for a value that names no type.
constexpr size_t dataBlockSize(DataBlockType type)
{
    switch (type)
    {
        case DataBlockType::Globals: return 1024;
        case DataBlockType::PresetName: return 68;
        case DataBlockType::PresetData: return 4096;
        case DataBlockType::AmpModelInfo: return 68;
        case DataBlockType::AmpModelParams: return 4096;
        case DataBlockType::AmpModelData2048: return 8192;
        case DataBlockType::AmpModelData1024: return 4096;
        case DataBlockType::UserCabinetName: return 64;
        case DataBlockType::UserCabinetData: return 8192;
        case DataBlockType::PresetCabinetName: return 64;
        case DataBlockType::PresetCabinetData: return 8192;
        case DataBlockType::CurrentCabinetName: return 64;
        case DataBlockType::CurrentCabinetData: return 8192;
    }
    return 0;
}

constexpr bool isDataBlockType(uint8_t value)
{
    return dataBlockSize(DataBlockType(value)) != 0;
}
} // namespace Velorix

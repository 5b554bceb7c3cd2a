/*
 * Translates between the in-memory VirtualUnitContents and single packed blocks, picking for each
 * block type the field it covers and handing the byte work to the DataPacking functions. pack()
 * and unpack() mirror each other case by case, so a block written by one goes back into the same
 * field through the other. Both index the contents directly, so callers check isValidIndex()
 * first. entryOf() then tells which persistent entry a block belongs to, so that several block
 * types can count as one. No state is kept between calls.
 */
#include "VirtualUnitBlockCodec.h"

#include "DataPacking.h"

#include <cstring>

namespace Velorix
{
using namespace DataPacking;

namespace
{
// Number of valid indices per type, used as an exclusive upper bound by isValidIndex().
// Single-instance types return 1, so only index 0 passes. A type outside the switch returns 0 and
// thereby has no valid index at all.
int entryCount(DataBlockType type)
{
    switch (type)
    {
    case DataBlockType::Globals:
    case DataBlockType::CurrentCabinetName:
    case DataBlockType::CurrentCabinetData:
        return 1;
    case DataBlockType::PresetName:
    case DataBlockType::PresetData:
    case DataBlockType::PresetCabinetName:
    case DataBlockType::PresetCabinetData:
        // One more than the stored presets, because the working copy sits at workingCopyIndex ==
        // presetCount: with 128 presets, index 128 is accepted and 129 is not.
        return presetCount + 1;
    case DataBlockType::AmpModelInfo:
    case DataBlockType::AmpModelParams:
    case DataBlockType::AmpModelData2048:
    case DataBlockType::AmpModelData1024:
        return ampModelSlotCount;
    case DataBlockType::UserCabinetName:
    case DataBlockType::UserCabinetData:
        return userCabinetCount;
    }
    return 0;
}

// Stands in for a preset's missing cabinet when packing, so such a preset still yields a
// well-formed block from a default cabinet.
const VelorixData::Cabinet emptyCabinet{};

// Gives the preset's cabinet for writing and creates a default one first if there is none. The
// name and the samples come in separate blocks, and whichever arrives first creates the cabinet
// that the other then completes, so their order does not matter.
VelorixData::Cabinet& presetCabinet(VirtualUnitContents& contents, int index)
{
    auto& cabinet = contents.presets[size_t(index)].cabinet;
    if (!cabinet)
        cabinet.emplace();
    return *cabinet;
}
} // namespace

bool VirtualUnitBlockCodec::isValidIndex(DataBlockType type, int index)
{
    return index >= 0 && index < entryCount(type);
}

// The index is not checked here. Only the parameter and circuit blocks can report false for
// contents that do not fit; the name, info and sample cases always succeed. A type outside the
// switch also gives false, with nothing packed.
bool VirtualUnitBlockCodec::pack(const VirtualUnitContents& contents, DataBlockType type, int index, uint8_t* out)
{
    // Clearing comes before packing, so bytes the packer leaves alone are 0 and do not carry over
    // from the caller's buffer.
    std::memset(out, 0, dataBlockSize(type));
    const auto slot = size_t(index);
    switch (type)
    {
    case DataBlockType::Globals:
        return packParameters(contents.globals, globalParameterSlots, out).ok;
    case DataBlockType::PresetName:
        packPresetNameBlock(contents.presets[slot].name, out);
        return true;
    case DataBlockType::PresetData:
        return packParameters(contents.presets[slot].params, presetParameterSlots, out).ok;
    case DataBlockType::AmpModelInfo:
        packAmpInfoBlock(contents.amps[slot].info, out);
        return true;
    case DataBlockType::AmpModelParams:
        return packCircuitBlock(contents.amps[slot].primary, out).ok;
    case DataBlockType::AmpModelData2048:
        packSamples(contents.amps[slot].cabinetSamples.data(), cabinetSampleCount, out);
        return true;
    case DataBlockType::AmpModelData1024:
        packSamples(contents.amps[slot].impulse.data(), impulseSampleCount, out);
        return true;
    case DataBlockType::UserCabinetName:
        packCabinetNameBlock(contents.userCabinets[slot].name, out);
        return true;
    case DataBlockType::UserCabinetData:
        packSamples(contents.userCabinets[slot].samples.data(), cabinetSampleCount, out);
        return true;
    case DataBlockType::PresetCabinetName:
        packCabinetNameBlock(contents.presets[slot].cabinet.value_or(emptyCabinet).name, out);
        return true;
    case DataBlockType::PresetCabinetData:
    {
        // Bound by reference, and both branches below are const lvalues, so no cabinet is copied
        // and the sample pointer refers to storage that outlives the call.
        const auto& cabinet = contents.presets[slot].cabinet;
        packSamples((cabinet ? *cabinet : emptyCabinet).samples.data(), cabinetSampleCount, out);
        return true;
    }
    case DataBlockType::CurrentCabinetName:
        packCabinetNameBlock(contents.currentCabinet.name, out);
        return true;
    case DataBlockType::CurrentCabinetData:
        packSamples(contents.currentCabinet.samples.data(), cabinetSampleCount, out);
        return true;
    }
    return false;
}

// Changes only the field that the type covers; the other parts of the same preset, amp or cabinet
// keep their values. The index must already have passed isValidIndex(), while the length goes on
// to the unpackers so that they can limit their reading.
void VirtualUnitBlockCodec::unpack(VirtualUnitContents& contents, DataBlockType type, int index, const uint8_t* data,
                                   size_t length)
{
    const auto slot = size_t(index);
    switch (type)
    {
    case DataBlockType::Globals:
        unpackParameters(data, length, contents.globals, globalParameterSlots);
        break;
    case DataBlockType::PresetName:
        contents.presets[slot].name = unpackPresetNameBlock(data, length);
        break;
    case DataBlockType::PresetData:
        unpackParameters(data, length, contents.presets[slot].params, presetParameterSlots);
        break;
    case DataBlockType::AmpModelInfo:
        unpackAmpInfoBlock(data, length, contents.amps[slot].info);
        break;
    case DataBlockType::AmpModelParams:
        unpackCircuitBlock(data, length, contents.amps[slot].primary);
        break;
    case DataBlockType::AmpModelData2048:
        unpackSamples(data, length, cabinetSampleCount, contents.amps[slot].cabinetSamples.data());
        break;
    case DataBlockType::AmpModelData1024:
        unpackSamples(data, length, impulseSampleCount, contents.amps[slot].impulse.data());
        break;
    case DataBlockType::UserCabinetName:
        contents.userCabinets[slot].name = unpackCabinetNameBlock(data, length);
        break;
    case DataBlockType::UserCabinetData:
        unpackSamples(data, length, cabinetSampleCount, contents.userCabinets[slot].samples.data());
        break;
    case DataBlockType::PresetCabinetName:
        presetCabinet(contents, index).name = unpackCabinetNameBlock(data, length);
        break;
    case DataBlockType::PresetCabinetData:
        unpackSamples(data, length, cabinetSampleCount, presetCabinet(contents, index).samples.data());
        break;
    case DataBlockType::CurrentCabinetName:
        contents.currentCabinet.name = unpackCabinetNameBlock(data, length);
        break;
    case DataBlockType::CurrentCabinetData:
        unpackSamples(data, length, cabinetSampleCount, contents.currentCabinet.samples.data());
        break;
    }
}

// Groups blocks by what is saved together: the name, data and both cabinet blocks of preset 5 all
// give {Preset, 5}. Globals and the current cabinet use a fixed index 0, whatever index is passed,
// so their blocks always compare equal as entries.
VirtualUnitEntry VirtualUnitBlockCodec::entryOf(DataBlockType type, int index)
{
    switch (type)
    {
    case DataBlockType::Globals:
        return {VirtualUnitEntry::Globals, 0};
    case DataBlockType::PresetName:
    case DataBlockType::PresetData:
    case DataBlockType::PresetCabinetName:
    case DataBlockType::PresetCabinetData:
        return {VirtualUnitEntry::Preset, index};
    case DataBlockType::AmpModelInfo:
    case DataBlockType::AmpModelParams:
    case DataBlockType::AmpModelData2048:
    case DataBlockType::AmpModelData1024:
        return {VirtualUnitEntry::AmpModel, index};
    case DataBlockType::UserCabinetName:
    case DataBlockType::UserCabinetData:
        return {VirtualUnitEntry::UserCabinet, index};
    case DataBlockType::CurrentCabinetName:
    case DataBlockType::CurrentCabinetData:
        return {VirtualUnitEntry::Current, 0};
    }
    return {};
}
} // namespace Velorix

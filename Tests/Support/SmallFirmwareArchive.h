#pragma once

#include "VelorixData.h"
#include "VirtualUnitFirmware.h"

#include <cstdint>
#include <vector>

namespace Velorix::Testing
{
// A small firmware release for the virtual unit: the system program of
// `system` in Intel HEX for a bootloader of `family`, and DSP images of
// `dsp`, `dspBytes` long for the VX3 and VX6 and 2048 bytes for the other
// subtype. It holds no factory contents: callers add what their update is
// to restore.
inline VelorixData::Archive smallFirmwareArchive(FirmwareVersion system, FirmwareVersion dsp, uint8_t family = 1,
                                                 size_t dspBytes = 4096)
{
    VelorixData::Archive archive;
    archive.versions = VersionInfo{system, dsp, -1};
    const auto hex = VirtualUnitFirmware::systemHex(VirtualUnitFirmware::systemProgram(system),
                                                    VirtualUnitFirmware::defaultRegions(family).front().start, family);
    archive.systemFirmware = std::vector<uint8_t>(hex.begin(), hex.end());
    archive.dspFirmwareVX3 = VirtualUnitFirmware::dspImage(dsp, 3, dspBytes);
    archive.dspFirmwareVX6 = VirtualUnitFirmware::dspImage(dsp, 6, dspBytes);
    archive.dspFirmware2 = VirtualUnitFirmware::dspImage(dsp, 2, 2048);
    return archive;
}
} // namespace Velorix::Testing

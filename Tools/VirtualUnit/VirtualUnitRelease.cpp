/*
 * Assembles the built-in release by taking the version numbers from versions(), generating the
 * firmware images for them and copying the factory contents into archive entries. The images and
 * the archive's version fields come from the same VersionInfo, so they agree.
 */
#include "VirtualUnitRelease.h"

#include "VirtualUnitFactory.h"
#include "VirtualUnitFirmware.h"

namespace Velorix
{
namespace
{
constexpr size_t dspImageSize = 48 * 1024;
constexpr size_t dspSecondImageSize = 16 * 1024;
} // namespace

VersionInfo VirtualUnitRelease::versions()
{
    // The version text carries no subtype.
    return {{3, 4, 1, 0}, {6, 0, 0, 0}, -1};
}

VelorixData::Archive VirtualUnitRelease::archive()
{
    VelorixData::Archive archive;
    const auto release = versions();
    archive.versions = release;
    const auto hex = VirtualUnitFirmware::systemHex(release.system);
    archive.systemFirmware = std::vector<uint8_t>(hex.begin(), hex.end());
    // The three images share one version header; the seeds 3, 6 and 2 make the code after it
    // differ.
    archive.dspFirmwareVX3 = VirtualUnitFirmware::dspImage(release.dsp, 3, dspImageSize);
    archive.dspFirmwareVX6 = VirtualUnitFirmware::dspImage(release.dsp, 6, dspImageSize);
    archive.dspFirmware2 = VirtualUnitFirmware::dspImage(release.dsp, 2, dspSecondImageSize);

    const auto contents = VirtualUnitFactory::contents();
    // Empty slots are left out, so each entry carries its slot number; its position in
    // archive.amps may be lower.
    for (size_t i = 0; i < contents.amps.size(); ++i)
        if (!contents.amps[i].info.isEmpty())
            archive.amps.push_back({int32_t(i), contents.amps[i]});
    for (int i = 0; i < presetCount; ++i)
        archive.presets.push_back({i, contents.presets[size_t(i)]});
    for (int i = 0; i < userCabinetCount; ++i)
        archive.cabinets.push_back({i, contents.userCabinets[size_t(i)]});
    archive.globals = contents.globals;
    archive.forVirtualUnitOnly = true;
    return archive;
}
} // namespace Velorix

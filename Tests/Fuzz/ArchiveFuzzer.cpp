// Backup and firmware archives read from memory: the reader fails with its
// message or returns entries that the input's own bytes account for.
#include "BackupArchive.h"
#include "BuiltInArchive.h"
#include "FuzzSupport.h"

using namespace Velorix;
using Velorix::Fuzz::allFinite;

namespace Velorix
{
// The targets carry no built-in archive.
BuiltInArchiveBytes builtInArchiveBytes()
{
    return {};
}
} // namespace Velorix

namespace
{
// Deflate expands at most about 1,032 times; stored entries not at all.
constexpr size_t maxInflation = 1032;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VelorixData::Archive archive;
    const auto result = readArchiveData(data, size, archive);
    FUZZ_CHECK(result.ok == (result.message == nullptr));
    if (!result.ok)
        return 0;
    const size_t justified = size * maxInflation;
    size_t images = 0;
    for (const auto* image : {&archive.systemFirmware, &archive.dspFirmwareVX3, &archive.dspFirmwareVX6,
                              &archive.dspFirmware2})
        images += image->has_value() ? (*image)->size() : 0;
    FUZZ_CHECK(images <= justified);
    // Each record comes from an entry of its own, and each entry takes at
    // least a local header and a directory record (76 bytes).
    const size_t records = archive.presets.size() + archive.cabinets.size() + archive.amps.size();
    FUZZ_CHECK(records <= size / 76);
    for (const auto& entry : archive.cabinets)
        FUZZ_CHECK(allFinite(entry.cabinet.samples));
    for (const auto& entry : archive.presets)
        FUZZ_CHECK(entry.preset.name.size() <= 16);
    return 0;
}

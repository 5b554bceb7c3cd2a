// Data files (presets with their upgrade, cabinets, globals, amp models) and
// the version text: every reader either fails with its message or returns
// records within the format's limits, sized by what the input holds.
#include "DataPacking.h"
#include "FuzzSupport.h"
#include "VelorixDataFile.h"

using namespace Velorix;
using Velorix::Fuzz::allFinite;
using Velorix::Fuzz::MemoryInput;

namespace
{
// Every hex digit pair of the text makes at most one byte of a segment.
size_t bytesJustifiedBy(size_t size)
{
    return std::min(size, maxDataFileTextBytes) / 2;
}

void checkResult(const Result& result)
{
    FUZZ_CHECK(result.ok == (result.message == nullptr));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t justified = bytesJustifiedBy(size);
    {
        MemoryInput in(data, size);
        DataFile file;
        const auto result = readDataFile(in, file);
        checkResult(result);
        if (result.ok)
        {
            size_t total = 0;
            for (const auto& segment : file.segments)
                total += segment.size();
            FUZZ_CHECK(total <= justified);
            FUZZ_CHECK(int32_t(file.type) >= 0 && int32_t(file.type) <= 3);
        }
    }
    {
        MemoryInput in(data, size);
        VelorixData::Preset preset;
        int32_t index = 0;
        const auto result = readPresetFile(in, preset, &index);
        checkResult(result);
        if (result.ok)
        {
            FUZZ_CHECK(preset.name.size() <= 16);
            // The upgrade adds at most the current layout's parameters.
            FUZZ_CHECK(preset.params.size() <= justified / 8 + DataPacking::presetParameterSlots);
            if (preset.cabinet)
            {
                FUZZ_CHECK(allFinite(preset.cabinet->samples));
                FUZZ_CHECK(preset.cabinet->name.size() <= 15);
            }
        }
    }
    {
        MemoryInput in(data, size);
        VelorixData::Cabinet cabinet;
        const auto result = readCabinetFile(in, cabinet);
        checkResult(result);
        if (result.ok)
        {
            FUZZ_CHECK(allFinite(cabinet.samples));
            FUZZ_CHECK(cabinet.name.size() <= 15);
        }
    }
    {
        MemoryInput in(data, size);
        ParameterSet globals;
        const auto result = readGlobalsFile(in, globals);
        checkResult(result);
        if (result.ok)
            FUZZ_CHECK(globals.size() <= justified / 8);
    }
    {
        MemoryInput in(data, size);
        AmpModel amp;
        const auto result = readAmpFile(in, amp);
        checkResult(result);
        if (result.ok)
        {
            FUZZ_CHECK(amp.info.name.size() <= 16);
            FUZZ_CHECK(amp.primary.params.size() <= justified / 8);
            FUZZ_CHECK(allFinite(amp.cabinetSamples));
            FUZZ_CHECK(allFinite(amp.impulse));
        }
    }
    {
        MemoryInput in(data, size);
        VersionInfo versions;
        const auto result = readVersionText(in, versions);
        checkResult(result);
        FUZZ_CHECK(versions.subtype == -1);
    }
    return 0;
}

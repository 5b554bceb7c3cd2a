// Data files (presets with their upgrade, cabinets, globals, amp models) and
// the version text: every reader either fails with its message or returns
// records within the format's limits, sized by what the input holds.
//
// Every typed reader begins with readDataFile's parse of the whole text, and
// that parse is nearly all the work an input costs. The parse is run and
// checked once; the typed reader of the type the header names then runs in
// full on every input, and must agree with the parse. The other typed readers
// can only refuse such a file (wrong type, too few segments) or repeat the
// parse's own failure, after the same parse: they run on inputs of up to
// fullCheckBytes, where their refusals cost little, and are skipped on longer
// ones, which would only repeat the parse for them to refuse at its end.
#include "DataPacking.h"
#include "FuzzSupport.h"
#include "VelorixDataFile.h"

using namespace Velorix;
using Velorix::Fuzz::allFinite;
using Velorix::Fuzz::MemoryInput;

namespace
{
// Inputs up to this size go through every typed reader.
constexpr size_t fullCheckBytes = 2048;

// Every hex digit pair of the text makes at most one byte of a segment.
size_t bytesJustifiedBy(size_t size)
{
    return std::min(size, maxDataFileTextBytes) / 2;
}

void checkResult(const Result& result)
{
    FUZZ_CHECK(result.ok == (result.message == nullptr));
}

// What the parse found, for the typed readers to agree with.
struct Parse
{
    bool ok = false;
    DataFileType type = DataFileType::Preset;
    int32_t index = 0;
    size_t segments = 0;
};

// A typed reader accepts a file only when the parse did, named its type and
// found its segments, and reports the parse's index.
void checkAgreement(const Result& result, const Parse& parse, DataFileType type, size_t minSegments, int32_t index)
{
    if (!result.ok)
        return;
    FUZZ_CHECK(parse.ok && parse.type == type && parse.segments >= minSegments);
    FUZZ_CHECK(index == parse.index);
}

Parse checkDataFile(const uint8_t* data, size_t size, size_t justified)
{
    MemoryInput in(data, size);
    DataFile file;
    const auto result = readDataFile(in, file);
    checkResult(result);
    Parse parse;
    parse.ok = result.ok;
    if (result.ok)
    {
        size_t total = 0;
        for (const auto& segment : file.segments)
            total += segment.size();
        FUZZ_CHECK(total <= justified);
        FUZZ_CHECK(int32_t(file.type) >= 0 && int32_t(file.type) <= 3);
        parse.type = file.type;
        parse.index = file.index;
        parse.segments = file.segments.size();
    }
    return parse;
}

void checkPreset(const uint8_t* data, size_t size, size_t justified, const Parse& parse)
{
    MemoryInput in(data, size);
    VelorixData::Preset preset;
    int32_t index = 0;
    const auto result = readPresetFile(in, preset, &index);
    checkResult(result);
    checkAgreement(result, parse, DataFileType::Preset, 2, index);
    if (result.ok)
    {
        FUZZ_CHECK(preset.name.size() <= 16);
        // The upgrade adds at most the current layout's parameters.
        FUZZ_CHECK(preset.params.size() <= justified / 8 + DataPacking::presetParameterSlots);
        // A cabinet comes with the third and fourth segments.
        FUZZ_CHECK(preset.cabinet.has_value() == (parse.segments >= 4));
        if (preset.cabinet)
        {
            FUZZ_CHECK(allFinite(preset.cabinet->samples));
            FUZZ_CHECK(preset.cabinet->name.size() <= 15);
        }
    }
}

void checkCabinet(const uint8_t* data, size_t size, const Parse& parse)
{
    MemoryInput in(data, size);
    VelorixData::Cabinet cabinet;
    int32_t index = 0;
    const auto result = readCabinetFile(in, cabinet, &index);
    checkResult(result);
    checkAgreement(result, parse, DataFileType::Cabinet, 2, index);
    if (result.ok)
    {
        FUZZ_CHECK(allFinite(cabinet.samples));
        FUZZ_CHECK(cabinet.name.size() <= 15);
    }
}

void checkGlobals(const uint8_t* data, size_t size, size_t justified, const Parse& parse)
{
    MemoryInput in(data, size);
    ParameterSet globals;
    const auto result = readGlobalsFile(in, globals);
    checkResult(result);
    // Globals have no slot: their index is always 0.
    checkAgreement(result, parse, DataFileType::Globals, 1, 0);
    if (result.ok)
        FUZZ_CHECK(globals.size() <= justified / 8);
}

void checkAmp(const uint8_t* data, size_t size, size_t justified, const Parse& parse)
{
    MemoryInput in(data, size);
    AmpModel amp;
    int32_t index = 0;
    const auto result = readAmpFile(in, amp, &index);
    checkResult(result);
    checkAgreement(result, parse, DataFileType::AmpModel, 4, index);
    if (result.ok)
    {
        FUZZ_CHECK(amp.info.name.size() <= 16);
        FUZZ_CHECK(amp.primary.params.size() <= justified / 8);
        FUZZ_CHECK(amp.secondary.has_value() == (parse.segments >= 5));
        FUZZ_CHECK(allFinite(amp.cabinetSamples));
        FUZZ_CHECK(allFinite(amp.impulse));
    }
}

void checkVersionText(const uint8_t* data, size_t size)
{
    MemoryInput in(data, size);
    VersionInfo versions;
    const auto result = readVersionText(in, versions);
    checkResult(result);
    FUZZ_CHECK(versions.subtype == -1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t justified = bytesJustifiedBy(size);
    const Parse parse = checkDataFile(data, size, justified);
    const bool every = size <= fullCheckBytes;
    const auto named = [&](DataFileType type) { return every || (parse.ok && parse.type == type); };
    if (named(DataFileType::Preset))
        checkPreset(data, size, justified, parse);
    if (named(DataFileType::Cabinet))
        checkCabinet(data, size, parse);
    if (named(DataFileType::Globals))
        checkGlobals(data, size, justified, parse);
    if (named(DataFileType::AmpModel))
        checkAmp(data, size, justified, parse);
    checkVersionText(data, size);
    return 0;
}

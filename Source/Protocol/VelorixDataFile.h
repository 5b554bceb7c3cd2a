#pragma once

#include "IOUtils.h"
#include "Result.h"
#include "VelorixData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Velorix
{
// The record kinds a data file can hold, numbered as in the header line.
enum class DataFileType : int32_t
{
    Preset = 0,
    Cabinet = 1,
    Globals = 2,
    AmpModel = 3
};

// The header's type text ("Preset data", ...) and the file extension
// (".pre", ...) of each type.
const char* dataFileTypeText(DataFileType type);
const char* dataFileExtension(DataFileType type);

// A parsed data file: its type, its slot on the unit (0 for globals) and its
// segments in the order met, each the words in file order, least
// significant byte first.
struct DataFile
{
    DataFileType type = DataFileType::Preset;
    int32_t index = 0;
    std::vector<std::vector<uint8_t>> segments;
};

// The most text the readers take from one stream; what follows is not read.
// The largest file of this format (an amp model with its secondary circuit)
// is under 64 KB, even with CR LF line ends.
constexpr size_t maxDataFileTextBytes = size_t(1) << 20;

Result readDataFile(IInputStream& in, DataFile& file);
Result writeDataFile(const DataFile& file, IOutputStream& out);

// Typed readers check the segments, unpack them and (presets only) bring the
// parameters to the current layout. `index` may be null.
Result readPresetFile(IInputStream& in, VelorixData::Preset& preset, int32_t* index = nullptr);
Result writePresetFile(const VelorixData::Preset& preset, IOutputStream& out, int32_t index);
Result readCabinetFile(IInputStream& in, VelorixData::Cabinet& cabinet, int32_t* index = nullptr);
Result writeCabinetFile(const VelorixData::Cabinet& cabinet, IOutputStream& out, int32_t index);
Result readGlobalsFile(IInputStream& in, ParameterSet& globals);
Result writeGlobalsFile(const ParameterSet& globals, IOutputStream& out);
Result readAmpFile(IInputStream& in, AmpModel& amp, int32_t* index = nullptr);
Result writeAmpFile(const AmpModel& amp, IOutputStream& out, int32_t index);

// The two-line firmware version text of archives. The reader starts from a
// fresh VersionInfo and never sets the subtype.
Result readVersionText(IInputStream& in, VersionInfo& versions);
Result writeVersionText(const VersionInfo& versions, IOutputStream& out);
} // namespace Velorix

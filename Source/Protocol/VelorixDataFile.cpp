/*
 * Converts presets, cabinets, amp models and globals to and from a line-based text format, and
 * reads and writes a short version text. Reading goes from stream to lines to a header and then to
 * segments, which are blocks of bytes spelled out as 32-bit hex words between a start and an end
 * line. The function for each type checks segment count, file type and block sizes before it
 * unpacks anything. Writing packs the same blocks and prints them under the same frame lines.
 * Segments are identified by position alone, so each reader and its writer must agree on their
 * order.
 */
#include "VelorixDataFile.h"

#include "DataPacking.h"
#include "BsdChecksum.h"
#include "Logging.h"
#include "PresetUpgrade.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace Velorix
{
namespace
{
// Ties a file type to the text its header carries, which readHeader() compares exactly, and to its
// file name extension.
struct TypeRow
{
    DataFileType type;
    const char* text;
    const char* extension;
};

// dataFileTypeText() and dataFileExtension() index this table by the enum's numeric value, so the
// rows must stand in the order of the enumerators.
constexpr TypeRow typeRows[] = {
    {DataFileType::Preset, "Preset data", ".pre"},
    {DataFileType::Cabinet, "User Cabinet data", ".cab"},
    {DataFileType::Globals, "Globals data", ".glo"},
    {DataFileType::AmpModel, "Amp_Model data", ".amp"},
};

// A parameter slot takes 8 bytes and a sample 4, so a cabinet's sample block is 2048 * 4 = 8192
// bytes and an impulse block 4096.
constexpr size_t presetParamsBytes = DataPacking::presetParameterSlots * 8;
constexpr size_t globalParamsBytes = DataPacking::globalParameterSlots * 8;
constexpr size_t cabinetSamplesBytes = size_t(cabinetSampleCount) * 4;
constexpr size_t impulseBytes = size_t(impulseSampleCount) * 4;

// Longest line kept; the rest of a longer line is read and dropped. Every
// line this format uses is far shorter.
constexpr size_t maxLineLength = 4096;

// Lines read while looking for the header. Writers put it on the first line.
constexpr int maxLinesBeforeHeader = 100;

// Reads lines: a carriage return is dropped, a line feed or the end of the
// stream ends the line. A read that returns no byte counts as the end even
// when the stream does not say it is exhausted, so a source that lies about
// its length cannot keep the reader spinning, and so does the end of the
// first maxDataFileTextBytes bytes (a huge input costs milliseconds, not
// seconds). Reads ahead in blocks; the stream belongs to this
// reader until the file is read.
class LineReader
{
public:
    explicit LineReader(IInputStream& source) : in(source) {}

    // Success does not mean that a line feed was found: at the end of the input it returns success
    // with whatever was gathered, possibly nothing. Callers use exhausted() to notice the end.
    Result next(std::string& line)
    {
        line.clear();
        for (;;)
        {
            if (position == length)
            {
                auto result = refill();
                // Reaching the end here keeps the text already in `line`, so a last line without a
                // line feed is not lost.
                if (!result.ok || length == 0)
                    return result;
            }
            const char byte = buffer[position++];
            if (byte == '\n')
                return Result::success();
            if (byte != '\r' && line.size() < maxLineLength)
                line.push_back(byte);
        }
    }

    // Bytes still in the buffer count as input, even after the stream has run out. It already
    // turns true along with the last line when nothing follows that line.
    bool exhausted() { return position == length && (ended || in.isExhausted()); }

private:
    Result refill()
    {
        position = 0;
        length = 0;
        if (ended)
            return Result::success();
        // The read is capped at what remains of the text limit, so `consumed` cannot pass
        // maxDataFileTextBytes and the subtraction cannot wrap around.
        auto result = in.read(buffer, std::min(sizeof(buffer), maxDataFileTextBytes - consumed), length);
        // A failed read may have set a length; zeroing it keeps next() from handing out bytes of a
        // block that did not arrive properly.
        if (!result.ok)
            length = 0;
        consumed += length;
        // Reaching the limit sets `ended` while the last block is still unread. Its bytes are
        // still handed out, because next() looks at the buffer before it refills.
        ended = (result.ok && length == 0) || consumed >= maxDataFileTextBytes;
        return result;
    }

    IInputStream& in;
    char buffer[4096];
    size_t position = 0;
    size_t length = 0;
    size_t consumed = 0;
    bool ended = false;
};

// An empty line counts as blank. Carriage returns need no test because LineReader has already
// dropped them.
bool isBlank(const std::string& line)
{
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\v' && c != '\f')
            return false;
    return true;
}

// Segment frame lines. The trailing %n proves that the text after the number
// matched too, which the conversion count alone would not show.
bool isSegmentStart(const std::string& line)
{
    int number = 0;
    // For "# Data Segment 3 End" the number converts, but matching stops at "Start", so %n is not
    // reached and this stays -1. The number itself is not used, as segments count by position.
    int consumed = -1;
    return std::sscanf(line.c_str(), " # Data Segment %d Start%n", &number, &consumed) == 1 && consumed >= 0;
}

bool isSegmentEnd(const std::string& line)
{
    int number = 0;
    int consumed = -1;
    return std::sscanf(line.c_str(), " # Data Segment %d End%n", &number, &consumed) == 1 && consumed >= 0;
}

// Matches " # File Type : <text>[, Index = <n>]". The type text goes into a
// fixed buffer; an overlong one cannot equal any type text and is rejected.
bool matchHeader(const std::string& line, char (&typeText)[64], int& index, bool& hasIndex)
{
    // Leaves a valid empty string when the line does not match far enough to fill it.
    typeText[0] = '\0';
    // A blank in the format matches any run of white space, or none, so the "File Type:" that
    // writeDataFile() prints is accepted. For "# File Type: Preset data, Index = 5" the set stops
    // at the comma, giving the text "Preset data", index 5 and two fields. An empty line makes
    // sscanf return a negative count, which is no match.
    const int fields = std::sscanf(line.c_str(), " # File Type : %63[^,], Index = %d", typeText, &index);
    hasIndex = fields == 2;
    return fields >= 1;
}

Result readHeader(LineReader& in, DataFile& file)
{
    std::string line;
    char typeText[64];
    int index = 0;
    bool hasIndex = false;
    for (int lines = 0;; ++lines)
    {
        auto result = in.next(line);
        if (!result.ok)
            return result;
        // This test comes before the match, so a header with nothing after it is refused;
        // writeDataFile() follows it with an empty line. Line numbers 0 to 99 are tried, and the
        // line after those is not.
        if (in.exhausted() || lines == maxLinesBeforeHeader)
            return VELORIX_ERROR("Reached end of file looking for type");
        if (matchHeader(line, typeText, index, hasIndex))
            break;
    }
    const TypeRow* row = nullptr;
    for (const auto& candidate : typeRows)
        if (std::strcmp(candidate.text, typeText) == 0)
            row = &candidate;
    if (row == nullptr)
        return VELORIX_ERROR("Invalid file type string");
    // Globals exist once, so their index is 0 whatever the header says; for the other types an
    // index is required.
    file.type = row->type;
    if (file.type == DataFileType::Globals)
        file.index = 0;
    else if (!hasIndex)
        return VELORIX_ERROR("Missing index");
    else
        file.index = index;
    return Result::success();
}

// Only the start of the line has to match; text after the hex number is ignored.
bool parseWord(const std::string& line, uint32_t& word)
{
    unsigned int value = 0;
    if (std::sscanf(line.c_str(), " 0x%x", &value) != 1)
        return false;
    word = value;
    return true;
}

// Appends to `segment`, so the caller passes an empty one. A line that is neither blank, an end
// line nor a word is passed over without an error.
Result readSegment(LineReader& in, std::vector<uint8_t>& segment)
{
    std::string line;
    for (;;)
    {
        auto result = in.next(line);
        if (!result.ok)
            return result;
        // An end line with nothing after it is refused as well, since the end of input is tested
        // before the line is looked at. writeSegment() always puts more text behind it.
        if (in.exhausted())
            return VELORIX_ERROR("Reached end of file inside segment");
        if (isBlank(line))
            continue;
        if (isSegmentEnd(line))
            return Result::success();
        uint32_t word = 0;
        if (parseWord(line, word))
        {
            uint8_t bytes[4];
            // The writer turns bytes back into words with readWord(), so the two helpers must
            // agree on byte order for a file to survive a round trip.
            DataPacking::writeWord(bytes, word);
            segment.insert(segment.end(), bytes, bytes + 4);
        }
    }
}

// Formats one line of at most 512 characters and writes it with its line feed.
Result writeLine(IOutputStream& out, const char* format, ...) VELORIX_PRINTF_FORMAT(2, 3);
Result writeLine(IOutputStream& out, const char* format, ...)
{
    char text[514];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(text, 513, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had. For a 600-character line it
    // stores 512 and returns 600, so the length is cut to 512; the line feed then replaces the
    // terminator at text[512] and 513 bytes are written.
    length = length < 0 ? 0 : (length > 512 ? 512 : length);
    text[length] = '\n';
    return out.write(text, size_t(length) + 1);
}

Result writeEmptyLine(IOutputStream& out)
{
    return out.write("\n", 1);
}

Result writeSegment(IOutputStream& out, size_t number, const std::vector<uint8_t>& segment)
{
    const size_t wordCount = segment.size() / 4;
    auto result = writeEmptyLine(out);
    if (result.ok)
        result = writeEmptyLine(out);
    // This line has no leading "#", so the reader does not take it for the start of a segment.
    if (result.ok)
        result = writeLine(out, "Data Segment %zu: %zu bytes excluding CRC", number, segment.size());
    if (result.ok)
        result = writeEmptyLine(out);
    if (result.ok)
        result = writeLine(out, "# Data Segment %zu Start - Do Not Delete", number);
    // The loop also stops at the first failed write, and the checks after it then pass that error
    // on unchanged.
    for (size_t k = 0; k < wordCount && result.ok; ++k)
        result = writeLine(out, "0x%08x", DataPacking::readWord(segment.data() + k * 4));
    if (result.ok)
        result = writeLine(out, "# Data Segment %zu End - Do Not Delete", number);
    if (result.ok)
        result = writeEmptyLine(out);
    // The checksum is taken over the packed bytes, not over the hex text printed above.
    if (result.ok)
        result = writeLine(out, "CRC = 0x%04x", bsdChecksum(segment.data(), segment.size()));
    if (result.ok)
        result = writeEmptyLine(out);
    return result;
}

// A parameter block holds a fixed number of entries: a file listing more
// could never be written to the unit, so it is refused whole when read.
Result checkParameterCount(const ParameterSet& params, size_t slots)
{
    if (params.size() > slots)
        return VELORIX_ERROR("Too many parameters: %zu, the unit holds %zu", params.size(), slots);
    return Result::success();
}

// Sets a minimum only: a longer block is accepted, and its extra bytes do not count as an error.
Result checkSize(const std::vector<uint8_t>& segment, size_t required)
{
    if (segment.size() < required)
        return VELORIX_ERROR("Segment too small");
    return Result::success();
}

// Sample blocks go to the unit's DSP as they stand, so a word that is not a
// finite float (NaN or an infinity) refuses the file.
Result unpackSampleSegment(const std::vector<uint8_t>& segment, size_t count, float* samples)
{
    // The samples are stored before they are checked, so `samples` has been overwritten even when
    // the file is refused.
    DataPacking::unpackSamples(segment.data(), segment.size(), count, samples);
    if (!std::all_of(samples, samples + count, [](float sample) { return std::isfinite(sample); }))
        return VELORIX_ERROR("Sample data holds a value that is not a finite number");
    return Result::success();
}

std::vector<uint8_t> samplesSegment(const float* samples, size_t count)
{
    std::vector<uint8_t> segment(count * 4);
    DataPacking::packSamples(samples, count, segment.data());
    return segment;
}

Result circuitSegment(const CircuitModel& circuit, std::vector<uint8_t>& segment)
{
    // assign() replaces any earlier content with zeros, so bytes that the packing leaves alone are
    // written as 0.
    segment.assign(DataPacking::circuitBlockSize, 0);
    return DataPacking::packCircuitBlock(circuit, segment.data());
}
} // namespace

const char* dataFileTypeText(DataFileType type)
{
    // The mask keeps the index within the four rows whatever value is passed: 5 & 3 gives row 1.
    return typeRows[int(type) & 3].text;
}

const char* dataFileExtension(DataFileType type)
{
    return typeRows[int(type) & 3].extension;
}

Result readDataFile(IInputStream& stream, DataFile& file)
{
    // Lets a DataFile be used again without keeping the segments of the file read before.
    file.segments.clear();
    LineReader in(stream);
    auto result = readHeader(in, file);
    std::string line;
    while (result.ok && !in.exhausted())
    {
        result = in.next(line);
        // After a failed read, `continue` leads to the loop condition, which ends the loop. Lines
        // outside a segment, such as the byte count and the CRC, are skipped here.
        if (!result.ok || isBlank(line) || !isSegmentStart(line))
            continue;
        std::vector<uint8_t> segment;
        result = readSegment(in, segment);
        // A segment that breaks off is dropped, but the complete ones before it stay in `file`
        // although the result is a failure.
        if (result.ok)
            file.segments.push_back(std::move(segment));
    }
    return result;
}

Result writeDataFile(const DataFile& file, IOutputStream& out)
{
    // Globals are written without an index, which is the one case where readHeader() does not ask
    // for it.
    auto result = file.type == DataFileType::Globals
                      ? writeLine(out, "# File Type: %s", dataFileTypeText(file.type))
                      : writeLine(out, "# File Type: %s, Index = %d", dataFileTypeText(file.type), int(file.index));
    if (result.ok)
        result = writeEmptyLine(out);
    for (size_t i = 0; i < file.segments.size() && result.ok; ++i)
        result = writeSegment(out, i, file.segments[i]);
    return result;
}

// Segments are 0 parameters, 1 preset name, 2 cabinet samples and 3 cabinet name. Everything that
// can fail works on local objects, so `preset` and `index` keep their values when the file is
// refused.
Result readPresetFile(IInputStream& in, VelorixData::Preset& preset, int32_t* index)
{
    DataFile file;
    auto result = readDataFile(in, file);
    if (result.ok)
        result = file.segments.size() < 2            ? VELORIX_ERROR("Too few segments in preset file")
                 : file.type != DataFileType::Preset ? VELORIX_ERROR("Not a preset file")
                                                     : result;
    if (result.ok)
        result = checkSize(file.segments[1], DataPacking::presetNameBlockSize);
    // The cabinet needs both of its segments; with only three in the file the third is ignored and
    // the preset has no cabinet.
    const bool withCabinet = file.segments.size() >= 4;
    if (result.ok && withCabinet)
        result = checkSize(file.segments[2], cabinetSamplesBytes);
    if (result.ok && withCabinet)
        result = checkSize(file.segments[3], DataPacking::cabinetNameBlockSize);
    if (!result.ok)
        return result;

    std::optional<VelorixData::Cabinet> cabinet;
    if (withCabinet)
    {
        cabinet.emplace();
        result = unpackSampleSegment(file.segments[2], cabinetSampleCount, cabinet->samples.data());
        if (!result.ok)
            return result;
        cabinet->name = DataPacking::unpackCabinetNameBlock(file.segments[3].data(), file.segments[3].size());
    }

    const auto& params = file.segments[0];
    ParameterSet read;
    DataPacking::unpackParameters(params.data(), params.size(), read);
    // As the file lists them, then as brought to the current layout.
    result = checkParameterCount(read, DataPacking::presetParameterSlots);
    if (result.ok)
    {
        upgradePresetParameters(read);
        result = checkParameterCount(read, DataPacking::presetParameterSlots);
    }
    if (!result.ok)
        return result;
    // Nothing after this point returns an error, so the outputs are set together. Callers that do
    // not need the index pass null.
    if (index != nullptr)
        *index = file.index;
    preset.params = std::move(read);
    preset.name = DataPacking::unpackPresetNameBlock(file.segments[1].data(), file.segments[1].size());
    preset.cabinet = std::move(cabinet);
    return result;
}

Result writePresetFile(const VelorixData::Preset& preset, IOutputStream& out, int32_t index)
{
    DataFile file{DataFileType::Preset, index, {}};
    // emplace_back with a size adds a block of that many zero bytes, which the packer then fills
    // in place.
    file.segments.emplace_back(presetParamsBytes);
    auto result =
        DataPacking::packParameters(preset.params, DataPacking::presetParameterSlots, file.segments[0].data());
    if (!result.ok)
        return result;
    file.segments.emplace_back(DataPacking::presetNameBlockSize);
    DataPacking::packPresetNameBlock(preset.name, file.segments[1].data());
    if (preset.cabinet)
    {
        // The cabinet's two blocks are added together as segments 2 and 3, which makes the count
        // reach the four that readPresetFile() looks for.
        file.segments.push_back(samplesSegment(preset.cabinet->samples.data(), cabinetSampleCount));
        file.segments.emplace_back(DataPacking::cabinetNameBlockSize);
        DataPacking::packCabinetNameBlock(preset.cabinet->name, file.segments[3].data());
    }
    return writeDataFile(file, out);
}

// Segments are 0 samples and 1 cabinet name. The index and the name are set only after the samples
// have passed their check.
Result readCabinetFile(IInputStream& in, VelorixData::Cabinet& cabinet, int32_t* index)
{
    DataFile file;
    auto result = readDataFile(in, file);
    if (result.ok)
        result = file.segments.size() < 2             ? VELORIX_ERROR("Too few segments in cabinet file")
                 : file.type != DataFileType::Cabinet ? VELORIX_ERROR("Not a cabinet file")
                                                      : result;
    if (result.ok)
        result = checkSize(file.segments[0], cabinetSamplesBytes);
    if (result.ok)
        result = checkSize(file.segments[1], DataPacking::cabinetNameBlockSize);
    if (!result.ok)
        return result;

    result = unpackSampleSegment(file.segments[0], cabinetSampleCount, cabinet.samples.data());
    if (!result.ok)
        return result;
    if (index != nullptr)
        *index = file.index;
    cabinet.name = DataPacking::unpackCabinetNameBlock(file.segments[1].data(), file.segments[1].size());
    return result;
}

Result writeCabinetFile(const VelorixData::Cabinet& cabinet, IOutputStream& out, int32_t index)
{
    DataFile file{DataFileType::Cabinet, index, {}};
    file.segments.push_back(samplesSegment(cabinet.samples.data(), cabinetSampleCount));
    file.segments.emplace_back(DataPacking::cabinetNameBlockSize);
    DataPacking::packCabinetNameBlock(cabinet.name, file.segments[1].data());
    return writeDataFile(file, out);
}

Result readGlobalsFile(IInputStream& in, ParameterSet& globals)
{
    DataFile file;
    auto result = readDataFile(in, file);
    if (result.ok)
        result = file.segments.empty()                ? VELORIX_ERROR("Too few segments in globals file")
                 : file.type != DataFileType::Globals ? VELORIX_ERROR("Not a globals file")
                                                      : result;
    if (!result.ok)
        return result;
    // Parameters are unpacked into a local set and moved out only when their count fits, so
    // `globals` is unchanged on failure.
    ParameterSet read;
    DataPacking::unpackParameters(file.segments[0].data(), file.segments[0].size(), read);
    result = checkParameterCount(read, DataPacking::globalParameterSlots);
    if (result.ok)
        globals = std::move(read);
    return result;
}

Result writeGlobalsFile(const ParameterSet& globals, IOutputStream& out)
{
    DataFile file{DataFileType::Globals, 0, {}};
    file.segments.emplace_back(globalParamsBytes);
    auto result = DataPacking::packParameters(globals, DataPacking::globalParameterSlots, file.segments[0].data());
    return result.ok ? writeDataFile(file, out) : result;
}

Result readAmpFile(IInputStream& in, AmpModel& amp, int32_t* index)
{
    DataFile file;
    auto result = readDataFile(in, file);
    if (result.ok)
        result = file.segments.size() < 4              ? VELORIX_ERROR("Too few segments in amp file")
                 : file.type != DataFileType::AmpModel ? VELORIX_ERROR("Not an amp file")
                                                       : result;
    // Minimum sizes in segment order: primary circuit, amp info, cabinet samples, impulse and the
    // optional secondary circuit. The loop stops at the segments present, so a four-segment file
    // is checked against the first four only, and segments beyond the fifth are not looked at.
    const size_t required[] = {DataPacking::circuitBlockSize, DataPacking::ampInfoBlockSize, cabinetSamplesBytes,
                               impulseBytes, DataPacking::circuitBlockSize};
    for (size_t i = 0; i < 5 && result.ok && i < file.segments.size(); ++i)
        result = checkSize(file.segments[i], required[i]);
    if (!result.ok)
        return result;

    const auto& s = file.segments;
    result = unpackSampleSegment(s[2], cabinetSampleCount, amp.cabinetSamples.data());
    if (result.ok)
        result = unpackSampleSegment(s[3], impulseSampleCount, amp.impulse.data());
    if (!result.ok)
        return result;
    if (index != nullptr)
        *index = file.index;
    DataPacking::unpackCircuitBlock(s[0].data(), s[0].size(), amp.primary);
    DataPacking::unpackAmpInfoBlock(s[1].data(), s[1].size(), amp.info);
    // A model that is filled a second time must not keep the secondary circuit of the file before.
    amp.secondary.reset();
    if (s.size() >= 5)
    {
        CircuitModel secondary;
        DataPacking::unpackCircuitBlock(s[4].data(), s[4].size(), secondary);
        amp.secondary = std::move(secondary);
    }
    return result;
}

Result writeAmpFile(const AmpModel& amp, IOutputStream& out, int32_t index)
{
    // Starts with the four blocks that every amp file has. A fifth is appended only for a
    // secondary circuit, because the reader tells its presence from the segment count alone.
    DataFile file{DataFileType::AmpModel, index, std::vector<std::vector<uint8_t>>(4)};
    auto result = circuitSegment(amp.primary, file.segments[0]);
    if (!result.ok)
        return result;
    file.segments[1].resize(DataPacking::ampInfoBlockSize);
    DataPacking::packAmpInfoBlock(amp.info, file.segments[1].data());
    file.segments[2] = samplesSegment(amp.cabinetSamples.data(), cabinetSampleCount);
    file.segments[3] = samplesSegment(amp.impulse.data(), impulseSampleCount);
    if (amp.secondary)
    {
        file.segments.emplace_back();
        result = circuitSegment(*amp.secondary, file.segments[4]);
        if (!result.ok)
            return result;
    }
    return writeDataFile(file, out);
}

Result readVersionText(IInputStream& stream, VersionInfo& versions)
{
    // A version that the text does not mention is left at its default, not at the value the caller
    // passed in.
    versions = VersionInfo{};
    LineReader in(stream);
    std::string line;
    // Here the line is matched before the end is tested again, so the last line counts even
    // without a line feed.
    while (!in.exhausted())
    {
        auto result = in.next(line);
        if (!result.ok)
            return result;
        int major = 0, minor = 0, patch = 0;
        // All three numbers must convert: "1.2" yields a count of 2 and the line is ignored. If a
        // version appears twice, the later line wins.
        if (std::sscanf(line.c_str(), " SYSTEM_FW_VERSION : %d . %d . %d", &major, &minor, &patch) == 3)
            versions.system = {uint8_t(major), uint8_t(minor), uint8_t(patch), 0};
        else if (std::sscanf(line.c_str(), " DSP_FW_VERSION : %d . %d . %d", &major, &minor, &patch) == 3)
            versions.dsp = {uint8_t(major), uint8_t(minor), uint8_t(patch), 0};
    }
    return Result::success();
}

Result writeVersionText(const VersionInfo& versions, IOutputStream& out)
{
    const auto& s = versions.system;
    const auto& d = versions.dsp;
    // The blanks around the dots in the reader's format also match nothing, so this tighter
    // spelling reads back.
    auto result = writeLine(out, "SYSTEM_FW_VERSION : %d.%d.%d", s.major, s.minor, s.patch);
    return result.ok ? writeLine(out, "DSP_FW_VERSION : %d.%d.%d", d.major, d.minor, d.patch) : result;
}
} // namespace Velorix

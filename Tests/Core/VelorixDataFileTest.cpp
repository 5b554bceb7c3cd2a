/*
 * Checks the text format that holds presets, cabinets, globals and amp models, along with the
 * preset upgrade and the firmware version text. Most tests build a record, let writtenText capture
 * what a writer produces, alter that text where needed, and feed it through a TextSource to the
 * matching reader. The typed readers check the segment count, the file type, the block sizes and
 * the sample values, and a preset is upgraded as it is read. The remaining tests pass streams that
 * misbehave or run on without end, or call upgradePresetParameters on bare parameter sets.
 */
#include "VelorixDataFile.h"

#include "BsdChecksum.h"
#include "DataPacking.h"
#include "DataStreams.h"
#include "Logging.h"
#include "PresetUpgrade.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>

using namespace Velorix;
using VelorixTest::messageOf;
using VelorixTest::TextSource;
using VelorixTest::writtenText;

namespace
{
// The second channel continues the same sine at half the level and inverted, so swapped or
// repeated channels would not compare equal.
VelorixData::Cabinet makeCabinet(const char* name)
{
    VelorixData::Cabinet cabinet;
    for (size_t k = 0; k < cabinet.samples.size(); ++k)
        cabinet.samples[k] = std::sin(float(k) * 0.01f) * (k < 1024 ? 1.0f : -0.5f);
    cabinet.name = name;
    return cabinet;
}

// A current-layout preset, which the reader's upgrade leaves as it is.
VelorixData::Preset makePreset(bool withCabinet)
{
    VelorixData::Preset preset;
    // Covers the first slot and slot 511, a negative number and a very small one. The version
    // entry keeps the reader from upgrading the preset, which would add parameters and break the
    // comparison with the original.
    preset.params = {{0, 0.25f}, {7, -3.5f}, {161, 1.0f}, {presetVersionSlot, 393216.0f}, {511, 1e-20f}};
    // The two escaped bytes lie outside printable ASCII and must survive the trip through the
    // file.
    preset.name = "Crunch \x7f\x80 Lead";
    if (withCabinet)
        preset.cabinet = makeCabinet("4x12 Vintage");
    return preset;
}

AmpModel makeAmp(bool withSecondary)
{
    AmpModel amp;
    amp.primary.params = {{1, 0.5f}, {300, 2.0f}};
    amp.primary.circuitA = "R1 10k; C1 22n";
    // A long text beside a short one, and an empty one in the secondary circuit, exercise the text
    // fields at different fill levels.
    amp.primary.circuitB = std::string(255, 'b');
    amp.info = {12, "Plexi 1959"};
    for (size_t k = 0; k < amp.impulse.size(); ++k)
        amp.impulse[k] = float(k) / 1024.0f;
    amp.cabinetSamples = makeCabinet("").samples;
    if (withSecondary)
        amp.secondary = CircuitModel{{{9, 9.0f}}, "Q1 2N3904", ""};
    return amp;
}

std::string presetText(const VelorixData::Preset& preset, int32_t index = 5)
{
    return writtenText([&](IOutputStream& out) { return writePresetFile(preset, out, index); });
}

// Replaces every occurrence of `from` in `text`.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text. Turning "\n" into "\r\n" would otherwise find
    // the new line feed again and loop forever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Writes just the marker lines and the words, without the size line in front or the CRC behind.
// Files built from it show that the reader needs neither.
std::string segmentText(int number, const std::vector<uint32_t>& words)
{
    std::ostringstream text;
    text << "# Data Segment " << number << " Start - Do Not Delete\n";
    // Words are printed without leading zeros, such as 0xab. Returning to decimal after each one
    // keeps the segment number in the End line decimal.
    for (auto word : words)
        text << "0x" << std::hex << word << std::dec << "\n";
    text << "# Data Segment " << number << " End - Do Not Delete\n\n";
    return text.str();
}

Result readData(const std::string& text, DataFile& file)
{
    TextSource source(text);
    return readDataFile(source.get(), file);
}
} // namespace

TEST(VelorixDataFile, EveryTypeReadsBackWhatWasWritten)
{
    for (bool withCabinet : {false, true})
    {
        const auto preset = makePreset(withCabinet);
        // Each index starts out as -1 in the reading variable, so the expected number can only
        // have come from the file.
        TextSource source(presetText(preset, 127));
        VelorixData::Preset read;
        int32_t index = -1;
        ASSERT_TRUE(readPresetFile(source.get(), read, &index).ok);
        EXPECT_EQ(read, preset);
        EXPECT_EQ(index, 127);
    }
    {
        const auto cabinet = makeCabinet("123456789012345");
        TextSource source(writtenText([&](IOutputStream& out) { return writeCabinetFile(cabinet, out, 31); }));
        VelorixData::Cabinet read;
        int32_t index = -1;
        ASSERT_TRUE(readCabinetFile(source.get(), read, &index).ok);
        EXPECT_EQ(read, cabinet);
        EXPECT_EQ(index, 31);
    }
    {
        ParameterSet globals;
        // 128 parameters are as many as a globals file takes. Their slots lie three apart, which
        // shows that slot numbers are stored and not inferred from position.
        for (uint32_t slot = 0; slot < 128; ++slot)
            globals[slot * 3] = float(slot) - 64.0f;
        TextSource source(writtenText([&](IOutputStream& out) { return writeGlobalsFile(globals, out); }));
        ParameterSet read;
        ASSERT_TRUE(readGlobalsFile(source.get(), read).ok);
        EXPECT_EQ(read, globals);
    }
    for (bool withSecondary : {false, true})
    {
        const auto amp = makeAmp(withSecondary);
        TextSource source(writtenText([&](IOutputStream& out) { return writeAmpFile(amp, out, 255); }));
        AmpModel read;
        int32_t index = -1;
        ASSERT_TRUE(readAmpFile(source.get(), read, &index).ok);
        EXPECT_EQ(read, amp);
        EXPECT_EQ(index, 255);
    }
}

TEST(VelorixDataFile, WriterLaysOutHeaderSegmentsAndChecksums)
{
    const auto preset = makePreset(false);
    const std::string text = presetText(preset, 5);
    EXPECT_EQ(text.find("\r"), std::string::npos);
    // The first block is 512 pairs of slot and value at 8 bytes each, hence 4096 bytes. Slot 0
    // comes first with 0x3e800000, the bit pattern of 0.25f, and slot 7 follows.
    const std::string start = "# File Type: Preset data, Index = 5\n\n\n\nData Segment 0: 4096 bytes excluding CRC\n\n"
                              "# Data Segment 0 Start - Do Not Delete\n0x00000000\n0x3e800000\n0x00000007\n";
    EXPECT_EQ(text.substr(0, start.size()), start);

    // The checksum is taken over the 68 packed bytes of the name block, not over the hex text that
    // represents them.
    std::vector<uint8_t> name(68);
    DataPacking::packPresetNameBlock(preset.name, name.data());
    char expectedTail[128];
    std::snprintf(expectedTail, sizeof(expectedTail),
                  "0x00000000\n# Data Segment 1 End - Do Not Delete\n\nCRC = 0x%04x\n\n",
                  bsdChecksum(name.data(), name.size()));
    EXPECT_EQ(text.substr(text.size() - std::strlen(expectedTail)), expectedTail);
    EXPECT_NE(text.find("\n\n\nData Segment 1: 68 bytes excluding CRC\n"), std::string::npos);

    const std::string globals = writtenText([](IOutputStream& out) { return writeGlobalsFile({}, out); });
    EXPECT_EQ(globals.substr(0, 30), "# File Type: Globals data\n\n\n\nD");
    // An unused pair is written as slot 0xffffffff with value 0. Globals carry no index in their
    // header.
    EXPECT_NE(globals.find("0xffffffff\n0x00000000\n"), std::string::npos);

    // A file without segments still gets its header, and a negative index is written as it is.
    DataFile empty{DataFileType::Cabinet, -4, {}};
    EXPECT_EQ(writtenText([&](IOutputStream& out) { return writeDataFile(empty, out); }),
              "# File Type: User Cabinet data, Index = -4\n\n");
}

TEST(VelorixDataFile, ReaderToleratesWhatEditorsAndOtherWritersDo)
{
    const auto preset = makePreset(true);
    const std::string original = presetText(preset);
    // In turn: CRLF line ends, wrong checksums and size lines, other segment numbers, indented
    // words, and text before a loosely spaced header. All of them must read as the same preset, so
    // checksum, stated size and segment number do not decide anything on reading.
    const std::string variants[] = {
        replaced(original, "\n", "\r\n"),
        replaced(replaced(original, "CRC = 0x", "CRC = 0xdead"), "excluding CRC", "whatever"),
        replaced(replaced(original, "Segment 0 ", "Segment 5 "), "Segment 1 ", "Segment 9 "),
        replaced(original, "\n0x", "\n  \t0x"),
        "leading junk\n\n" + replaced(original, "# File Type: ", "  #File Type :"),
    };
    for (const auto& text : variants)
    {
        TextSource source(text);
        VelorixData::Preset read;
        EXPECT_EQ(messageOf(readPresetFile(source.get(), read)), "ok");
        EXPECT_EQ(read, preset);
    }
}

TEST(VelorixDataFile, SegmentsAreNumberedInTheOrderMetAndWordsParsedAsHex)
{
    // Segments keep the order in which they appear, whatever their numbers say. Inside a segment,
    // a line without 0x and digits after it adds no word, so the third one holds just its first
    // and last values. Words are stored lowest byte first: 0xab becomes ab 00 00 00.
    const std::string text = "# File Type: Globals data, Index = 7\n\n" + segmentText(5, {0x1}) +
                             segmentText(9, {0xffffffff, 0xab}) + "# Data Segment 2 Start\n0x1\n" +
                             "plain words here\n12345678\n0x\n\n   \n0xFFFFFFFF\n# Data Segment 2 End\ntrailer\n";
    DataFile file;
    ASSERT_EQ(messageOf(readData(text, file)), "ok");
    EXPECT_EQ(file.type, DataFileType::Globals);
    // The 7 in the header is not taken over, because globals have no index.
    EXPECT_EQ(file.index, 0);
    ASSERT_EQ(file.segments.size(), 3u);
    EXPECT_EQ(file.segments[0], (std::vector<uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(file.segments[1], (std::vector<uint8_t>{0xff, 0xff, 0xff, 0xff, 0xab, 0, 0, 0}));
    EXPECT_EQ(file.segments[2], (std::vector<uint8_t>{1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}));
}

TEST(VelorixDataFile, MalformedFilesFailWithTheirMessage)
{
    const std::string presetHeader = "# File Type: Preset data, Index = 1\n\n";
    const std::string word4k(1024, 'x');
    // 1024 words make up the full 4096-byte parameter block with every pair unused. The 17 name
    // words give the 68 bytes of a name block, so the valid text passes all size checks, and each
    // case breaks one thing.
    const std::vector<uint32_t> noParams(1024, 0xffffffff);
    const std::vector<uint32_t> name(17, 0x41);
    const std::string valid = presetHeader + segmentText(0, noParams) + segmentText(1, name);
    // Type names must match exactly, including case and trailing space. A header or an End line is
    // not accepted when the text stops right behind it, which is why both of these cases report
    // the end of the file. For a cabinet inside a preset, 2047 words fall one short of the 2048
    // samples, and the name block after them is checked as well.
    const std::pair<std::string, const char*> cases[] = {
        {"# File Type: Preset data, Index = 1\n", "Reached end of file looking for type"},
        {"", "Reached end of file looking for type"},
        {"no header at all\n\n\n", "Reached end of file looking for type"},
        {"# File Type: Preset Data, Index = 1\n\n", "Invalid file type string"},
        {"# File Type: " + std::string(5000, 'P') + ", Index = 1\n\n", "Invalid file type string"},
        {"# File Type: Globals data \n\n", "Invalid file type string"},
        {"# File Type: Preset data\n\n", "Missing index"},
        {"# File Type: Amp_Model data, Index = x\n\n", "Missing index"},
        {presetHeader + "# Data Segment 0 Start\n0x1\n", "Reached end of file inside segment"},
        {presetHeader + "# Data Segment 0 Start\n0x1\n# Data Segment 0 End\n", "Reached end of file inside segment"},
        {presetHeader + segmentText(0, noParams), "Too few segments in preset file"},
        {"# File Type: User Cabinet data, Index = 1\n\n" + segmentText(0, noParams) + segmentText(1, name),
         "Not a preset file"},
        {presetHeader + segmentText(0, noParams) + segmentText(1, {0x41}), "Segment too small"},
        {valid + segmentText(2, std::vector<uint32_t>(2047, 0)) + segmentText(3, name), "Segment too small"},
        {valid + segmentText(2, std::vector<uint32_t>(2048, 0)) + segmentText(3, {0}), "Segment too small"},
    };
    for (const auto& [text, message] : cases)
    {
        TextSource source(text);
        VelorixData::Preset preset;
        EXPECT_EQ(messageOf(readPresetFile(source.get(), preset)), message) << text.substr(0, 60);
    }
    // A preset with three segments simply has no cabinet.
    TextSource three(valid + segmentText(2, {1, 2, 3}));
    VelorixData::Preset preset;
    // An old cabinet in the target must be cleared and not survive the read. Segment 2 is far too
    // short here, yet this does no harm, since a cabinet is looked for only when a fourth segment
    // follows.
    preset.cabinet = makeCabinet("old");
    ASSERT_TRUE(readPresetFile(three.get(), preset).ok);
    EXPECT_FALSE(preset.cabinet.has_value());
    // Seventeen words of 0x41 yield sixteen letters, so the last word does not become part of the
    // name.
    EXPECT_EQ(preset.name, std::string(16, 'A'));
}

TEST(VelorixDataFile, TypedReadersCheckTypeAndSegmentCount)
{
    const std::string cabinetFile =
        writtenText([](IOutputStream& out) { return writeCabinetFile(makeCabinet("c"), out, 0); });
    const std::string globalsFile = writtenText([](IOutputStream& out) { return writeGlobalsFile({}, out); });
    const std::string ampFile = writtenText([](IOutputStream& out) { return writeAmpFile(makeAmp(false), out, 3); });
    // Kind 0 reads a cabinet, 1 reads globals and anything else an amp, each into a fresh record,
    // so that every mismatch below takes one line.
    auto readAs = [](const std::string& text, int kind)
    {
        TextSource source(text);
        VelorixData::Cabinet cabinet;
        ParameterSet globals;
        AmpModel amp;
        switch (kind)
        {
        case 0:
            return messageOf(readCabinetFile(source.get(), cabinet));
        case 1:
            return messageOf(readGlobalsFile(source.get(), globals));
        default:
            return messageOf(readAmpFile(source.get(), amp));
        }
    };
    // The segment count is checked before the type. A globals file has one segment and fails on
    // the count, while an amp file has enough of them and gets as far as the type check.
    EXPECT_EQ(readAs(globalsFile, 0), "Too few segments in cabinet file");
    EXPECT_EQ(readAs(ampFile, 0), "Not a cabinet file");
    EXPECT_EQ(readAs("# File Type: Globals data\n\n\n", 1), "Too few segments in globals file");
    EXPECT_EQ(readAs(cabinetFile, 1), "Not a globals file");
    EXPECT_EQ(readAs(cabinetFile, 2), "Too few segments in amp file");
    EXPECT_EQ(readAs(replaced(ampFile, "Amp_Model data", "Preset data"), 2), "Not an amp file");
    // Cut the impulse segment (segment 3) short.
    const size_t cut = ampFile.find("# Data Segment 3 Start");
    const size_t end = ampFile.find("# Data Segment 3 End");
    // The Start line is 39 characters long with its line feed, so this keeps the markers and drops
    // every word between them.
    EXPECT_EQ(readAs(ampFile.substr(0, cut + 39) + ampFile.substr(end), 2), "Segment too small");
    const size_t cabinetEnd = cabinetFile.find("# Data Segment 0 End");
    // A word line such as 0x00000000 takes 11 characters with its line feed. Stepping back by 11
    // removes the last sample and leaves 2047.
    EXPECT_EQ(readAs(cabinetFile.substr(0, cabinetEnd - 11) + cabinetFile.substr(cabinetEnd), 0), "Segment too small");
}

// Sample blocks are written into the unit's DSP as they stand: a NaN or an
// infinity among them refuses the file, whichever record carries them.
TEST(VelorixDataFile, SampleWordThatIsNotAFiniteFloatRefusesTheFile)
{
    const char* refused = "Sample data holds a value that is not a finite number";
    // Two NaN patterns, one of them negative, followed by both infinities.
    for (const char* word : {"0x7fc00000", "0xffc00001", "0x7f800000", "0xff800000"})
    {
        SCOPED_TRACE(word);
        // The cabinet's 1,500th sample, inside its second channel.
        auto withWord = [word](const std::string& text, int segment)
        {
            const size_t start = text.find("# Data Segment " + std::to_string(segment) + " Start");
            size_t line = start;
            for (int k = 0; k <= 1500; ++k)
                line = text.find('\n', line) + 1;
            return text.substr(0, line) + word + text.substr(text.find('\n', line));
        };
        const std::string cabinetFile =
            writtenText([](IOutputStream& out) { return writeCabinetFile(makeCabinet("c"), out, 0); });
        TextSource cabinetSource(withWord(cabinetFile, 0));
        VelorixData::Cabinet cabinet;
        EXPECT_EQ(messageOf(readCabinetFile(cabinetSource.get(), cabinet)), refused);

        TextSource presetSource(withWord(presetText(makePreset(true)), 2));
        VelorixData::Preset preset;
        EXPECT_EQ(messageOf(readPresetFile(presetSource.get(), preset)), refused);

        const std::string ampFile =
            writtenText([](IOutputStream& out) { return writeAmpFile(makeAmp(false), out, 3); });
        TextSource ampSource(withWord(ampFile, 2));
        AmpModel amp;
        EXPECT_EQ(messageOf(readAmpFile(ampSource.get(), amp)), refused);
    }
    // The largest finite floats are samples like any other.
    auto cabinet = makeCabinet("loud");
    // As a bit pattern this is 0x7f7fffff, directly below the infinity 0x7f800000 that is refused
    // above.
    cabinet.samples[7] = 3.4028235e38f;
    cabinet.samples[8] = -3.4028235e38f;
    TextSource source(writtenText([&](IOutputStream& out) { return writeCabinetFile(cabinet, out, 0); }));
    VelorixData::Cabinet read;
    ASSERT_TRUE(readCabinetFile(source.get(), read).ok);
    EXPECT_EQ(read, cabinet);
}

TEST(VelorixDataFile, SetsTooLargeForTheirBlockAreNeitherWrittenNorRead)
{
    ParameterSet big;
    for (uint32_t slot = 0; slot < 513; ++slot)
        big[slot] = 1.0f;
    VelorixData::Preset preset;
    preset.params = big;
    // The end iterator is exclusive, so this copies slots 0 to 128, which is 129 entries and one
    // too many for globals. The secondary circuit gets 257 in the same way.
    ParameterSet globals(big.begin(), big.find(129));
    AmpModel amp;
    amp.secondary = CircuitModel{ParameterSet(big.begin(), big.find(257)), "", ""};
    Result result;
    // An empty text means that the writer refuses the set before it puts out a first line; no
    // half-written file is left behind.
    EXPECT_EQ(writtenText([&](IOutputStream& out) { return writePresetFile(preset, out, 0); }, &result), "");
    EXPECT_EQ(messageOf(result), "Too many params");
    EXPECT_EQ(writtenText([&](IOutputStream& out) { return writeGlobalsFile(globals, out); }, &result), "");
    EXPECT_EQ(messageOf(result), "Too many params");
    EXPECT_EQ(writtenText([&](IOutputStream& out) { return writeAmpFile(amp, out, 0); }, &result), "");
    EXPECT_EQ(messageOf(result), "Too many params");

    // Readers refuse such files whole, saying how many they list.
    const auto oversize = [](DataFileType type, size_t count)
    {
        DataFile file{type, 0, {}};
        file.segments.emplace_back(count * 8);
        for (size_t i = 0; i < count; ++i)
            DataPacking::writeWord(file.segments[0].data() + i * 8, uint32_t(i));
        file.segments.emplace_back(DataPacking::presetNameBlockSize);
        return writtenText([&](IOutputStream& out) { return writeDataFile(file, out); });
    };
    {
        TextSource source(oversize(DataFileType::Preset, 600));
        VelorixData::Preset read;
        // The reader must leave the caller's record alone when it refuses a file, and this name
        // would reveal a partial result.
        read.name = "untouched";
        result = readPresetFile(source.get(), read);
        EXPECT_EQ(describe(result), "Too many parameters: 600, the unit holds 512");
        EXPECT_EQ(read.name, "untouched");
    }
    {
        TextSource source(oversize(DataFileType::Globals, 129));
        ParameterSet read{{1, 2.0f}};
        result = readGlobalsFile(source.get(), read);
        EXPECT_EQ(describe(result), "Too many parameters: 129, the unit holds 128");
        EXPECT_EQ(read, (ParameterSet{{1, 2.0f}}));
    }

    // Exactly 512 fill the preset block and come back whole.
    preset.params = ParameterSet(big.begin(), big.find(512));
    // Without the current version in its slot, the reader would treat this as an old preset and
    // rewrite some of its values.
    preset.params[presetVersionSlot] = 393216.0f;
    TextSource source(presetText(preset));
    VelorixData::Preset read;
    ASSERT_TRUE(readPresetFile(source.get(), read).ok);
    EXPECT_EQ(read.params.size(), 512u);
}

namespace
{
// Reports data it does not have: never exhausted, yet every read is empty.
class EndlessEmptyStream : public IInputStream
{
public:
    Result read(void*, size_t, size_t& bytesRead) override
    {
        bytesRead = 0;
        return Result::success();
    }
    bool isExhausted() override { return false; }
};

// Hands out its text one byte per call and then fails, without ever claiming to be exhausted.
// Readers must therefore cope with short reads and notice the error itself.
class FailingStream : public IInputStream
{
public:
    explicit FailingStream(std::string text) : data(std::move(text)) {}
    Result read(void* buffer, size_t, size_t& bytesRead) override
    {
        if (position >= data.size())
            return Result::failure("Stream read failed");
        static_cast<char*>(buffer)[0] = data[position++];
        bytesRead = 1;
        return Result::success();
    }
    bool isExhausted() override { return false; }

private:
    std::string data;
    size_t position = 0;
};
} // namespace

TEST(VelorixDataFile, HostileStreamsEndInAnErrorNotAHang)
{
    DataFile file;
    EndlessEmptyStream endless;
    // A successful read of zero bytes has to count as the end of the text. Waiting for isExhausted
    // would never finish here.
    EXPECT_EQ(messageOf(readDataFile(endless, file)), "Reached end of file looking for type");
    FailingStream failing("# File Type: Preset data, Index = 1\n\n# Data Segment 0 Start\n0x1\n");
    // The stream's own message is passed on, and the unfinished segment is not reported in its
    // place.
    EXPECT_EQ(messageOf(readDataFile(failing, file)), "Stream read failed");
    VersionInfo versions;
    EndlessEmptyStream endlessVersions;
    // Version text without any known line is no error, so an empty input succeeds.
    EXPECT_TRUE(readVersionText(endlessVersions, versions).ok);

    // Every truncation of a valid file before its fourth segment is complete
    // fails (the run under the address sanitizer shows no read beyond).
    const std::string text = writtenText([](IOutputStream& out) { return writeAmpFile(makeAmp(true), out, 1); });
    const std::string fourthEnd = "# Data Segment 3 End - Do Not Delete\n";
    // The bound includes the End line itself, because a text that stops right there is still
    // refused. The amp has a secondary circuit, so its file goes on beyond this point.
    const size_t lastEnd = text.find(fourthEnd) + fourthEnd.size();
    // A step of 97 keeps the run short. It shares no factor with the 11 characters of a word line,
    // so the cuts fall at different places within the lines.
    for (size_t length = 0; length <= lastEnd; length += 97)
    {
        TextSource source(text.substr(0, length));
        AmpModel amp;
        EXPECT_FALSE(readAmpFile(source.get(), amp).ok) << length;
    }
}

// The reader takes a bounded amount of text, and finds the header among the
// first lines or not at all: a huge input is refused in milliseconds.
TEST(VelorixDataFile, HugeInputsAreRefusedQuickly)
{
    const std::string lineFeeds(4 * maxDataFileTextBytes, '\n');
    const std::string header = "# File Type: Preset data, Index = 1\n";
    const std::pair<std::string, const char*> cases[] = {
        {std::string(size_t(64) << 20, '\n'), "Reached end of file looking for type"},
        {header + lineFeeds, "Too few segments in preset file"},
        {header + "# Data Segment 0 Start\n" + lineFeeds, "Reached end of file inside segment"},
        {std::string(100, '\n') + header + presetText(makePreset(false)), "Reached end of file looking for type"},
    };
    for (const auto& [text, message] : cases)
    {
        TextSource source(text);
        // The source already exists when the clock starts, so building the 64 MiB text does not
        // count towards the limit.
        const auto start = std::chrono::steady_clock::now();
        VelorixData::Preset preset;
        EXPECT_EQ(messageOf(readPresetFile(source.get(), preset)), message);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
    // The header on the hundredth line, and a file whose text ends just
    // inside the bound, still read.
    const std::string text = std::string(99, '\n') + presetText(makePreset(true));
    // The spaces and the line feed bring the text to 99 bytes below the bound, and the line feeds
    // added next carry the input far past it. The subtraction is unsigned, so the preset text must
    // stay at least 100 bytes shorter than the bound.
    const std::string padded = text + std::string(maxDataFileTextBytes - text.size() - 100, ' ') + "\n";
    TextSource source(padded + lineFeeds);
    VelorixData::Preset preset;
    ASSERT_TRUE(readPresetFile(source.get(), preset).ok);
    EXPECT_EQ(preset, makePreset(true));

    VersionInfo versions;
    // The DSP line starts behind more text than the reader takes in, so that version stays unset
    // while the first line is still used, its missing fourth part read as 0.
    TextSource versionSource("SYSTEM_FW_VERSION : 3.4.1\n" + lineFeeds + "DSP_FW_VERSION : 6.0.0\n");
    ASSERT_TRUE(readVersionText(versionSource.get(), versions).ok);
    EXPECT_EQ(versions.system, (FirmwareVersion{3, 4, 1, 0}));
    EXPECT_TRUE(versions.dsp.isNone());
}

TEST(PresetUpgrade, OldSingleModulationBlockIsSpreadOverTheFourBlocks)
{
    // Slot 22 selects the old effect and slot 23 switches it on. Mode 2 must enable slot 184 and
    // leave 161, 198 and 211 off, while slot 23 itself is rewritten to 4.
    ParameterSet params = {{22, 2.0f}, {23, 1.0f}, {25, 0.8f}, {26, 3.0f},
                           {27, 0.4f}, {28, 0.0f}, {95, 0.5f}, {112, 0.6f}};
    upgradePresetParameters(params);
    EXPECT_EQ(params[184], 1.0f);
    EXPECT_EQ(params[161], 0.0f);
    EXPECT_EQ(params[198], 0.0f);
    EXPECT_EQ(params[211], 0.0f);
    EXPECT_EQ(params[23], 4.0f);
    EXPECT_EQ(params[238], 393216.0f);
    EXPECT_EQ(params[22], 2.0f); // old values stay
    EXPECT_EQ(params[185], 0.8f);
    EXPECT_EQ(params[186], 0.6f);
    EXPECT_EQ(params[188], 0.5f * 0.01f);
    EXPECT_EQ(params[167], 0.5f * 0.03f);
    // Slot 28 sweeps this frequency from 30 at 0.0 to 3000 at 1.0, the second value being checked
    // with the next set.
    EXPECT_NEAR(params[168], 30.0f, 1e-4f);
    // The geometric mean, about 289.55, is the halfway point of a logarithmic range from 144.8 to
    // 579.
    EXPECT_NEAR(params[209], std::sqrt(144.8f * 579.0f), 1e-3f);
    EXPECT_EQ(params[215], 0.5f);
    EXPECT_EQ(params[183], 270.0f);
    EXPECT_EQ(params[178], -120.0f);

    // Slots 22 and 23 are absent, so the upgrade has to supply values for them: mode 0, switched
    // off.
    ParameterSet bright = {{28, 1.0f}, {238, -1.0f}};
    upgradePresetParameters(bright);
    EXPECT_NEAR(bright[168], 3000.0f, 0.01f);
    EXPECT_EQ(bright[23], 16.0f); // mode 0 is the tremolo
    EXPECT_EQ(bright[211], 0.0f); // switched off in the old preset

    // Each pair names a mode and the one slot it enables. Mode 7 is unknown, and its 0 matches
    // none of the four slots tested, so all of them must be off.
    const std::pair<float, uint32_t> modes[] = {{1.0f, 161}, {3.0f, 198}, {7.0f, 0}};
    for (const auto& [mode, enable] : modes)
    {
        ParameterSet p = {{22, mode}, {23, 1.0f}};
        upgradePresetParameters(p);
        for (uint32_t slot : {161u, 184u, 198u, 211u})
            EXPECT_EQ(p[slot], slot == enable ? 1.0f : 0.0f) << mode << " " << slot;
    }
}

TEST(PresetUpgrade, CurrentPresetsOnlyGetTheNewVersion)
{
    // 132353.6 counts as current although 132353 does not, so the fraction must not be cut off
    // before the comparison. Comparing the whole set shows that no slot besides the version
    // changes.
    for (float version : {132354.0f, 132353.6f, 393216.0f, 1e9f, -2.0f})
    {
        ParameterSet params = {{22, 2.0f}, {23, 1.0f}, {238, version}};
        upgradePresetParameters(params);
        EXPECT_EQ(params, (ParameterSet{{22, 2.0f}, {23, 1.0f}, {238, 393216.0f}})) << version;
    }
    for (float version : {132353.0f, 0.0f, -1.0f, NAN})
    {
        ParameterSet params = {{238, version}};
        upgradePresetParameters(params);
        // The set starts with nothing but the version, so slot 219 can only be there if the old
        // block was spread. A version that is NaN is handled as old.
        EXPECT_EQ(params.count(219), 1u) << version;
    }
}

TEST(PresetUpgrade, ReaderUpgradesPresetsButNoOtherType)
{
    VelorixData::Preset old;
    // There is no version entry, which marks the preset as old. Mode 1 then enables slot 161
    // during the read, without a separate call to the upgrade.
    old.params = {{22, 1.0f}, {23, 1.0f}};
    TextSource source(presetText(old));
    VelorixData::Preset read;
    ASSERT_TRUE(readPresetFile(source.get(), read).ok);
    EXPECT_EQ(read.params[161], 1.0f);
    EXPECT_EQ(read.params[238], 393216.0f);

    // Slot 22 has no such meaning in globals, so the set must come back without added slots.
    ParameterSet globals = {{22, 1.0f}};
    TextSource globalsSource(writtenText([&](IOutputStream& out) { return writeGlobalsFile(globals, out); }));
    ParameterSet readGlobals;
    ASSERT_TRUE(readGlobalsFile(globalsSource.get(), readGlobals).ok);
    EXPECT_EQ(readGlobals, globals);
}

TEST(VersionText, RoundTripsAndIgnoresOtherLines)
{
    VersionInfo versions;
    versions.system = {1, 2, 3, 0};
    versions.dsp = {4, 5, 255, 0};
    versions.subtype = 7;
    const std::string text = writtenText([&](IOutputStream& out) { return writeVersionText(versions, out); });
    // Three of the four version parts are written, and the subtype is not written at all, which is
    // why it reads back as -1 below.
    EXPECT_EQ(text, "SYSTEM_FW_VERSION : 1.2.3\nDSP_FW_VERSION : 4.5.255\n");

    VersionInfo read;
    // Spaces around the colon and the dots, CRLF line ends and a last line without a line feed are
    // all accepted.
    TextSource source("junk\r\n  SYSTEM_FW_VERSION:1 . 2 . 3\r\nDSP_FW_VERSION : 4.5.255");
    ASSERT_TRUE(readVersionText(source.get(), read).ok);
    EXPECT_EQ(read.system, versions.system);
    EXPECT_EQ(read.dsp, versions.dsp);
    EXPECT_EQ(read.subtype, -1);

    TextSource partial("SYSTEM_FW_VERSION : 1.2\n");
    ASSERT_TRUE(readVersionText(partial.get(), read).ok);
    // A version with two parts is ignored like any other unknown line. The values of the previous
    // read must be gone as well, so the reader resets its target first.
    EXPECT_EQ(read, VersionInfo{});
}

/*
 * Checks that a backup archive survives being written to a zip file and read back, and that
 * foreign, damaged or oversized input is skipped or refused with a fixed message. Small helpers
 * build presets, a whole backup and hand-made zips in memory; the tests hand these to the file or
 * memory reader and compare the records that come out. Tests that write files work in a folder the
 * fixture creates before the test and deletes after it. Records are compared exactly, so a field
 * that is lost or rounded on the way shows up as a failure.
 */
#include "BackupArchive.h"

#include "DataStreams.h"
#include "LogCapture.h"
#include "PresetUpgrade.h"
#include "VelorixDataFile.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <csignal>
#ifndef _WIN32
 #include <sys/resource.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

using namespace Velorix;
using VelorixTest::LogCapture;
using VelorixTest::messageOf;
using VelorixTest::writtenText;

namespace
{
// The number n makes each preset distinguishable, and its parity decides whether a cabinet is
// attached. makePreset(3) has no cabinet, while makePreset(4) carries "Cab 4" with a first sample
// of 4.0, so a full set of presets covers both shapes of the record.
VelorixData::Preset makePreset(int n)
{
    VelorixData::Preset preset;
    preset.params = {{1, float(n)}, {presetVersionSlot, 393216.0f}};
    preset.name = "Preset " + std::to_string(n);
    if (n % 2 == 0)
    {
        preset.cabinet.emplace();
        preset.cabinet->samples[0] = float(n);
        preset.cabinet->name = "Cab " + std::to_string(n);
    }
    return preset;
}

// Records are added in index order, so position and index agree; the round-trip and entry-order
// tests rely on that. Versions, firmware and amps stay unset, and a test that needs them adds them
// itself.
VelorixData::Archive makeBackup()
{
    VelorixData::Archive archive;
    for (int i = 0; i < presetCount; ++i)
        archive.presets.push_back({i, makePreset(i)});
    for (int i = 0; i < userCabinetCount; ++i)
    {
        VelorixData::Cabinet cabinet;
        // Dividing by 32 is exact in binary floating point (31 gives 0.96875), so equality after a
        // round trip is a fair demand.
        cabinet.samples[1024] = float(i) / 32.0f;
        cabinet.name = "User " + std::to_string(i);
        archive.cabinets.push_back({i, cabinet});
    }
    archive.globals = ParameterSet{{3, 1.0f}, {90, 0.5f}};
    return archive;
}

std::vector<std::string> entryNames(const juce::File& file)
{
    juce::ZipFile zip(file);
    std::vector<std::string> names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.push_back(zip.getEntry(i)->filename.toStdString());
    return names;
}

// Builds a zip in memory from (name, contents) pairs, as another tool would.
juce::MemoryBlock makeZip(const std::vector<std::pair<std::string, std::string>>& entries, int compression = 0)
{
    juce::ZipFile::Builder builder;
    // The builder takes ownership of each stream and deletes it. The stream keeps its own copy of
    // the contents, because the data is only read later, in writeToStream.
    for (const auto& [name, contents] : entries)
        builder.addEntry(new juce::MemoryInputStream(contents.data(), contents.size(), true), compression,
                         juce::String(name), juce::Time::getCurrentTime());
    juce::MemoryOutputStream out;
    builder.writeToStream(out, nullptr);
    return out.getMemoryBlock();
}

Result readZip(const juce::MemoryBlock& zip, VelorixData::Archive& archive)
{
    return readArchiveData(zip.getData(), zip.getSize(), archive);
}

// The contents come from n and the index is stored inside the file, so a test can make the two
// differ from each other and from the entry's name.
std::string presetFile(int n, int index)
{
    return writtenText([&](IOutputStream& out) { return writePresetFile(makePreset(n), out, index); });
}

std::string globalsFile(float value)
{
    return writtenText([&](IOutputStream& out) { return writeGlobalsFile({{1, value}}, out); });
}

class BackupArchiveTest : public testing::Test
{
protected:
    // createTempFile only picks an unused name; the folder itself does not exist until SetUp
    // creates it.
    juce::File folder = juce::File::createTempFile("archives");
    void SetUp() override { ASSERT_TRUE(folder.createDirectory().wasOk()); }
    void TearDown() override { folder.deleteRecursively(); }
};
} // namespace

TEST_F(BackupArchiveTest, FullArchiveRoundTrips)
{
    // The VX6 image is deliberately left unset below, to show that an absent image reads back as
    // absent and not as an empty one.
    VelorixData::Archive archive = makeBackup();
    archive.versions = VersionInfo{{2, 1, 0, 0}, {6, 0, 3, 0}, -1};
    archive.systemFirmware = std::vector<uint8_t>{':', '0', '0', '\n'};
    archive.dspFirmwareVX3 = std::vector<uint8_t>{0x01, 0x02, 0xF0};
    archive.dspFirmware2 = std::vector<uint8_t>(1000, 0x5A);
    AmpModel amp;
    amp.info = {77, "Alpha"};
    amp.primary.circuitA = "V1 12AX7";
    amp.secondary = CircuitModel{{{4, 4.0f}}, "x", "y"};
    archive.amps.push_back({40, amp});

    const auto file = folder.getChildFile("unit.vbu");
    ASSERT_EQ(messageOf(writeArchiveFile(archive, file)), "ok");
    VelorixData::Archive read;
    ASSERT_EQ(messageOf(readArchiveFile(file, read)), "ok");
    EXPECT_EQ(read.versions, archive.versions);
    EXPECT_EQ(read.systemFirmware, archive.systemFirmware);
    EXPECT_EQ(read.dspFirmwareVX3, archive.dspFirmwareVX3);
    EXPECT_FALSE(read.dspFirmwareVX6.has_value());
    EXPECT_EQ(read.dspFirmware2, archive.dspFirmware2);
    ASSERT_EQ(read.amps.size(), 1u);
    EXPECT_EQ(read.amps[0].index, 40);
    EXPECT_EQ(read.amps[0].ampModel, amp);
    ASSERT_EQ(read.presets.size(), archive.presets.size());
    for (size_t i = 0; i < read.presets.size(); ++i)
    {
        EXPECT_EQ(read.presets[i].index, archive.presets[i].index);
        EXPECT_EQ(read.presets[i].preset, archive.presets[i].preset);
    }
    ASSERT_EQ(read.cabinets.size(), archive.cabinets.size());
    for (size_t i = 0; i < read.cabinets.size(); ++i)
        EXPECT_EQ(read.cabinets[i].cabinet, archive.cabinets[i].cabinet);
    EXPECT_EQ(read.globals, archive.globals);

    // The images are stored bit-reversed, entry names as the unit's tools expect.
    juce::ZipFile zip(file);
    // createStreamForEntry hands over a stream the caller must delete, hence the unique_ptr.
    std::unique_ptr<juce::InputStream> image(zip.createStreamForEntry(zip.getIndexOfFileName("QuorraAmp.ldr")));
    ASSERT_NE(image, nullptr);
    // The image was given as 0x01, 0x02, 0xF0. With the bits of each byte reversed, the stored
    // bytes must be 0x80, 0x40, 0x0F.
    EXPECT_EQ(image->readByte(), char(0x80));
    EXPECT_EQ(image->readByte(), char(0x40));
    EXPECT_EQ(uint8_t(image->readByte()), 0x0F);
    const auto names = entryNames(file);
    // Only the first six names are compared: the version text, the firmware, the single amp and
    // the first preset. The image that was not set has no entry between the others.
    const std::vector<std::string> head = {"ArchiveInfo.txt", "System.hex",     "QuorraAmp.ldr",
                                           "QuorraAmp2.ldr",  "40 - Alpha.amp", "Quorra_Velorix_0.pre"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6), head);
}

TEST_F(BackupArchiveTest, BackupHoldsOneEntryPerRecordInOrder)
{
    const auto file = folder.getChildFile("backup.vbu");
    ASSERT_TRUE(writeArchiveFile(makeBackup(), file).ok);
    std::vector<std::string> expected;
    // 128 presets, 32 cabinets and one globals file make 161 entries, and nothing else may appear,
    // since this backup has no versions or firmware.
    for (int i = 0; i < 128; ++i)
        expected.push_back("Quorra_Velorix_" + std::to_string(i) + ".pre");
    for (int i = 0; i < 32; ++i)
        expected.push_back("Quorra_Velorix_" + std::to_string(i) + ".cab");
    expected.push_back("Quorra_Velorix_0.glo");
    EXPECT_EQ(entryNames(file), expected);
    juce::ZipFile zip(file);
    // Entry 160 is the last one, the globals. First and last must carry the same time, however
    // long the writing took.
    EXPECT_EQ(zip.getEntry(0)->fileTime, zip.getEntry(160)->fileTime);
}

TEST(BackupArchive, AmpEntryNamesCannotLeaveTheArchiveFolder)
{
    EXPECT_EQ(ampEntryName(40, "Alpha"), "40 - Alpha.amp");
    // Both kinds of slash become underscores, so the name has no path separator left. The dots may
    // stay, as they are harmless without one, and a negative index is kept as it is.
    EXPECT_EQ(ampEntryName(-3, "../..\\x/y"), "-3 - .._.._x_y.amp");
    EXPECT_EQ(reverseBits(uint8_t(0x01)), 0x80);
    // 0xC4 is 11000100 in binary, which reads 00100011 backwards, or 0x23.
    EXPECT_EQ(reverseBits(uint8_t(0xC4)), 0x23);
    std::vector<uint8_t> all(256);
    for (int b = 0; b < 256; ++b)
        all[size_t(b)] = uint8_t(b);
    auto twice = all;
    reverseBits(twice);
    // Without this check a reversal that did nothing would also pass the comparison after the
    // second call.
    EXPECT_NE(twice, all);
    reverseBits(twice);
    EXPECT_EQ(twice, all);
}

TEST_F(BackupArchiveTest, FailedWriteLeavesThePreviousFileAlone)
{
    const auto file = folder.getChildFile("keep.vbu");
    ASSERT_TRUE(file.replaceWithText("previous backup"));

    // A writer failure: nothing is touched.
    VelorixData::Archive tooBig;
    tooBig.presets.emplace_back();
    // Parameters are keyed by slot, so slots 0 to 512 give 513 separate entries, which the writer
    // refuses.
    for (uint32_t slot = 0; slot < 513; ++slot)
        tooBig.presets[0].preset.params[slot] = 0.0f;
    EXPECT_EQ(messageOf(writeArchiveFile(tooBig, file)), "Too many params");
    EXPECT_EQ(file.loadFileAsString(), "previous backup");

#ifndef _WIN32
    // The disk fills up half way: the old backup survives, no partial file
    // stays. (A file-size limit in a child process: POSIX only.)
    const pid_t child = fork();
    // The size limit applies to a whole process. Setting it in a child leaves the test program and
    // the tests after this one unaffected.
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // By default SIGXFSZ ends the process. Ignored, a write past the limit fails with an error
        // instead, which is the path under test.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit has to stay below the size of the full backup, or the write would succeed and
        // the child would report failure.
        rlimit limit{40000, 40000};
        setrlimit(RLIMIT_FSIZE, &limit);
        const auto result = writeArchiveFile(makeBackup(), file);
        // A failed expectation in the child would not reach the parent, so the outcome travels in
        // the exit status. _exit leaves at once, without running exit handlers or flushing output
        // buffers copied from the parent.
        _exit(!result.ok && std::string(result.message) == "Failed to write zip file" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(file.loadFileAsString(), "previous backup");
    // This count includes folders but not hidden entries, and the next one includes hidden files.
    // Together they reveal a leftover partial file under either kind of name.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
              1);
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), 1);
#endif

    // A target that cannot be replaced.
    const auto blocked = folder.getChildFile("blocked.vbu");
    // Creating the inner file also creates blocked.vbu as a folder. Since it is not empty, a file
    // cannot take its place, and its contents must survive the attempt.
    ASSERT_TRUE(blocked.getChildFile("inside").create().wasOk());
    EXPECT_EQ(messageOf(writeArchiveFile(makeBackup(), blocked)), "Failed to overwrite file");
    EXPECT_TRUE(blocked.getChildFile("inside").existsAsFile());
    EXPECT_EQ(messageOf(writeArchiveFile(makeBackup(), folder.getChildFile("no/such/folder.vbu"))),
              "Failed to overwrite file");
}

// Entries are recognised without regard to folder or letter case, and the index comes from the
// file's contents: the preset sits under the name 7 but is read as 12. Of two globals files the
// later one wins, so slot 1 ends at 2.0.
TEST(BackupArchive, ReaderSkipsForeignEntriesAndMatchesNamesLoosely)
{
    LogCapture logs;
    VelorixData::Archive archive;
    const auto zip = makeZip({
        {"__MACOSX/._Quorra_Velorix_1.pre", "junk"},
        {".DS_Store", "junk"},
        {"presets/QUORRA_VELORIX_7.PRE", presetFile(3, 12)},
        {"readme.txt", "hello"},
        {"a.glo", globalsFile(1.0f)},
        {"b.GLO", globalsFile(2.0f)},
        {"firmware/system.HEX", ":00000001FF\n"},
    });
    ASSERT_EQ(messageOf(readZip(zip, archive)), "ok");
    ASSERT_EQ(archive.presets.size(), 1u);
    EXPECT_EQ(archive.presets[0].index, 12);
    EXPECT_EQ(archive.presets[0].preset, makePreset(3));
    EXPECT_EQ(archive.globals, (ParameterSet{{1, 2.0f}}));
    EXPECT_EQ(archive.systemFirmware,
              (std::vector<uint8_t>{':', '0', '0', '0', '0', '0', '0', '0', '1', 'F', 'F', '\n'}));
    EXPECT_TRUE(logs.contains("WARNING: Unrecognized entry in backup archive: 'readme.txt'"));
    // Only the readme earns a warning; the __MACOSX entry and the dot file are passed over
    // silently.
    EXPECT_EQ(logs.lines().size(), 1u);

    // An archive with nothing but skipped entries still reads as ok and gives no records, unlike a
    // zip without any entries, which is refused.
    VelorixData::Archive hidden;
    EXPECT_TRUE(readZip(makeZip({{"__MACOSX/x.pre", "junk"}, {".hidden.glo", "junk"}}), hidden).ok);
    EXPECT_TRUE(hidden.presets.empty() && !hidden.globals);

    // A re-zipped (compressed) backup reads too.
    VelorixData::Archive compressed;
    ASSERT_TRUE(readZip(makeZip({{"Quorra_Velorix_0.pre", presetFile(4, 0)}}, 9), compressed).ok);
    EXPECT_EQ(compressed.presets.at(0).preset, makePreset(4));
}

TEST(BackupArchive, BadArchivesFailWithTheirMessage)
{
    const std::string corrupt = presetFile(1, 1).substr(0, 2000);
    // The second case starts with a zip signature but has no directory behind it. The cabinet case
    // shows that the name's ending picks the reader, which then checks that the contents are of
    // that kind.
    const std::pair<juce::MemoryBlock, const char*> cases[] = {
        {makeZip({}), "Not a valid backup file"},
        {juce::MemoryBlock("PK\3\4 this is not a zip", 22), "Not a valid backup file"},
        {juce::MemoryBlock(), "Not a valid backup file"},
        {makeZip({{"Quorra_Velorix_0.pre", presetFile(1, 0)}, {"Quorra_Velorix_1.pre", corrupt}}),
         "Reached end of file inside segment"},
        {makeZip({{"Quorra_Velorix_0.cab", presetFile(1, 0)}}), "Not a cabinet file"},
        // A slot the unit lacks refuses the whole archive, not only its entry.
        {makeZip({{"Quorra_Velorix_0.pre", presetFile(1, 0)}, {"Quorra_Velorix_128.pre", presetFile(2, 128)}}),
         "Invalid preset index: %d"},
    };
    for (const auto& [zip, message] : cases)
    {
        VelorixData::Archive archive;
        EXPECT_EQ(messageOf(readZip(zip, archive)), message);
    }
    VelorixData::Archive missing;
    EXPECT_EQ(messageOf(readArchiveFile(juce::File("/nonexistent/backup.vbu"), missing)), "Not a valid backup file");
}

// A backup of 65 KB can inflate to 64 MiB of line feeds. It is refused
// before its text is read (a generous bound: it takes milliseconds, where
// reading it line by line took seconds).
TEST(BackupArchive, HugeTextEntryIsRefusedWithoutReadingIt)
{
    // The sizes run from 64 MiB down to a single byte over the limit, and between them the names
    // cover each kind of text entry.
    const std::pair<const char*, size_t> entries[] = {{"Quorra_Velorix_0.pre", size_t(64) << 20},
                                                      {"Quorra_Velorix_0.cab", 2 * maxDataFileTextBytes},
                                                      {"ArchiveInfo.txt", 2 * maxDataFileTextBytes},
                                                      {"x.amp", 2 * maxDataFileTextBytes},
                                                      {"y.glo", maxDataFileTextBytes + 1}};
    for (const auto& [name, size] : entries)
    {
        const auto zip = makeZip({{name, std::string(size, '\n')}}, 9);
        // Confirms that the zip really is tiny next to its contents, otherwise the case would not
        // test what it is meant to.
        EXPECT_LT(zip.getSize(), size / 100);
        LogCapture logs;
        VelorixData::Archive archive;
        // The clock starts after the zip has been built, so compressing the text does not count
        // against the bound.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(messageOf(readZip(zip, archive)), "Not a valid backup file") << name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << name;
    }
    // Text entries up to the bound still read: a preset padded with blank lines.
    const std::string padded = presetFile(2, 7) + std::string(maxDataFileTextBytes / 2, '\n');
    VelorixData::Archive archive;
    ASSERT_TRUE(readZip(makeZip({{"Quorra_Velorix_7.pre", padded}}, 9), archive).ok);
    ASSERT_EQ(archive.presets.size(), 1u);
    EXPECT_EQ(archive.presets[0].preset, makePreset(2));
}

TEST(BackupArchive, DamagedZipsNeverReadBeyondTheirData)
{
    const auto good = makeZip({{"ArchiveInfo.txt", "SYSTEM_FW_VERSION : 1.2.3\n"},
                               {"QuorraAmp.ldr", std::string(3000, '\x12')},
                               {"Quorra_Velorix_5.pre", presetFile(2, 5)}});
    // Truncated at many points, and with size fields that lie.
    for (size_t length = 0; length < good.getSize(); length += 53)
    {
        VelorixData::Archive archive;
        // The result is ignored because only the absence of a crash or a bad memory access counts
        // here.
        readArchiveData(good.getData(), length, archive);
    }
    // The bound keeps at + 3 inside the data. The odd step makes the damage fall on every
    // alignment.
    for (size_t at = 0; at + 4 <= good.getSize(); at += 29)
    {
        // Each round starts from a fresh copy, so damage does not pile up.
        juce::MemoryBlock bad(good);
        static_cast<uint8_t*>(bad.getData())[at] ^= 0xFF;
        // Where this lands on the top byte of a little-endian 32-bit size, the size becomes at
        // least 0x7F000000, about two billion bytes.
        static_cast<uint8_t*>(bad.getData())[at + 3] = 0x7F;
        VelorixData::Archive archive;
        readZip(bad, archive);
    }
    // A raw entry whose stored bytes fall short of its declared size fails.
    juce::MemoryBlock shortImage(good);
    auto* bytes = static_cast<uint8_t*>(shortImage.getData());
    // Searches for the image's record in the zip's central directory: signature PK 1 2, then fixed
    // fields up to byte 46, where the name begins. The sizes sit at offsets 20 and 24, lowest byte
    // first.
    for (size_t i = 0; i + 46 < shortImage.getSize(); ++i)
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 1 && bytes[i + 3] == 2 &&
            std::memcmp(bytes + i + 46, "QuorraAmp.ldr", 13) == 0)
        {
            // 3000 is 0x0BB8, so replacing the low byte gives 0x0BFF, or 3071.
            bytes[i + 20] = 0xFF; // compressed size: 3000 becomes far more than stored
            // Here the second byte changes, turning 0x0BB8 into 0x20B8, or 8376.
            bytes[i + 25] = 0x20; // uncompressed size grows too
        }
    VelorixData::Archive archive;
    EXPECT_EQ(messageOf(readZip(shortImage, archive)), "Stream read failed");
}

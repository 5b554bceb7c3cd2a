// Backup, restore, data-file transfers and the firmware update through
// velorix-cli, run in-process against a virtual unit kept in a state folder.
#include "BackupArchive.h"
#include "CliApplication.h"
#include "DeviceCommands.h"
#include "FirmwareCommands.h"
#include "IOUtils.h"
#include "ImpulseWav.h"
#include "Logging.h"
#include "SafetyBackup.h"
#include "TransferCommands.h"
#include "VelorixDataFile.h"
#include "VirtualUnit.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <sstream>

namespace Velorix
{
namespace
{
// Drops whatever is logged. run() and TearDown() put it in place, so a sink set during a command
// does not outlast it.
void silent(void*, const char*) {}

class TransferCommandsTest : public testing::Test
{
protected:
    // The three command groups share one application because single tests mix them, such as backup
    // followed by update-firmware on the same unit.
    TransferCommandsTest()
    {
        registerDeviceCommands(application);
        registerTransferCommands(application);
        registerFirmwareCommands(application);
    }
    // createTempFile only picks an unused name, so the folder must be made here before a test can
    // write into it.
    void SetUp() override { ASSERT_TRUE(folder.createDirectory().wasOk()); }
    // The virtual unit's state lies inside the folder and goes with it. Safety backups are kept
    // elsewhere, so a test that causes one deletes it itself.
    void TearDown() override
    {
        folder.deleteRecursively();
        setLogSink(&silent, nullptr);
    }

    std::string path(const char* name) const { return folder.getChildFile(name).getFullPathName().toStdString(); }
    // Only a path: nothing is made here, so a test can tell from the folder's absence that no
    // command opened the unit.
    std::string unitFolder() const { return path("unit"); }

    // Runs one command line in-process and returns its exit code. Both streams are emptied first,
    // so out and err hold the text of the last command alone, and a test that needs earlier output
    // must copy it before the next run. The unit's option is put last: {"list", "--json"} runs as
    // list --json --virtual=.../unit.
    int run(std::vector<std::string> arguments)
    {
        out.str({});
        err.str({});
        arguments.push_back("--virtual=" + unitFolder());
        const int code = application.run(arguments, out, err);
        setLogSink(&silent, nullptr);
        return code;
    }

    // The unit as its state folder holds it between runs.
    std::unique_ptr<VirtualUnit> unit() const
    {
        // Each call opens another unit on the folder the commands use, so it reads what they
        // saved, and the next command sees what is set on it. The tests let it go before they run
        // a command that opens the folder again.
        VirtualUnitConfig config;
        config.stateFolder = unitFolder();
        return std::make_unique<VirtualUnit>(config);
    }

    CliApplication application{"velorix-cli"};
    // googletest makes a new fixture for each test, so each has its own folder and starts without
    // a saved unit.
    juce::File folder = juce::File::createTempFile("cli-transfer");
    std::ostringstream out, err;
};

// Reads a little-endian number of up to four bytes, starting from its highest byte: 50 4b 05 06
// gives 0x06054b50. There is no bounds check, so the caller must keep the whole field inside the
// block.
uint32_t le(const juce::MemoryBlock& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int k = size - 1; k >= 0; --k)
        value = (value << 8) | uint8_t(bytes[at + size_t(k)]);
    return value;
}

// The compression method of every entry, from the zip's central directory.
std::vector<uint32_t> compressionMethods(const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    // The zip's end record takes 22 bytes when it carries no comment, so this is the last place it
    // can begin. A comment would push it further from the end, hence the search backwards for its
    // signature.
    size_t end = bytes.getSize() - 22;
    while (end > 0 && le(bytes, end, 4) != 0x06054b50)
        --end;
    std::vector<uint32_t> methods;
    // In the end record, offset 16 holds where the central directory starts and offset 10 how many
    // entries it has.
    size_t at = le(bytes, end + 16, 4);
    // The signature is checked as well as the count, so a directory that breaks off early gives a
    // shorter list, which the caller's comparison then shows.
    for (uint32_t entry = 0; entry < le(bytes, end + 10, 2) && le(bytes, at, 4) == 0x02014b50; ++entry)
    {
        methods.push_back(le(bytes, at + 10, 2));
        // A directory entry has 46 fixed bytes, then a name, an extra field and a comment of the
        // lengths given at 28, 30 and 32. With the 20-character name Quorra_Velorix_0.pre and
        // neither of the others, the next entry is 66 bytes on.
        at += 46 + le(bytes, at + 28, 2) + le(bytes, at + 30, 2) + le(bytes, at + 32, 2);
    }
    return methods;
}

// A preset read from the unit names the cabinet it carries itself (-4) for
// any choice but none, filter only or matched.
ParameterSet withOwnCabinet(ParameterSet params)
{
    // The set is keyed by slot and not by parameter id, so the slot is looked up first. The
    // argument is a copy, so the caller's set stays as it was.
    params[uint32_t(VelorixParamMap().findInfo(ParameterId::cabinetChoice)->slot)] = -4.0f;
    return params;
}

} // namespace

// Takes a listing and the globals, backs the unit up, changes one preset, one cabinet and one
// global value, then restores. The listing and the contents must match the first state again, and
// the safety backup must hold the changed one.
TEST_F(TransferCommandsTest, RestoreGivesBackWhatTheBackupHeld)
{
    ASSERT_EQ(run({"list", "--json"}), 0) << err.str();
    const auto listed = out.str();
    const auto globals = unit()->globals();

    ASSERT_EQ(run({"backup", path("unit.vbu")}), 0) << err.str();
    EXPECT_EQ(out.str(), "Wrote " + path("unit.vbu") + ": 128 presets, 32 user cabinets, the globals\n");
    juce::ZipFile zip(folder.getChildFile("unit.vbu"));
    ASSERT_EQ(zip.getNumEntries(), 161);
    // Entries come in a fixed order, and the numbering starts again with each kind: entry 130 is
    // cabinet 2, and entry 160 is the single globals file.
    for (int k = 0; k < 161; ++k)
    {
        const auto expected = k < 128   ? "Quorra_Velorix_" + std::to_string(k) + ".pre"
                              : k < 160 ? "Quorra_Velorix_" + std::to_string(k - 128) + ".cab"
                                        : std::string("Quorra_Velorix_0.glo");
        EXPECT_EQ(zip.getEntry(k)->filename.toStdString(), expected);
    }
    // Method 0 means stored without compression, and the list must have it for all 161 entries.
    EXPECT_EQ(compressionMethods(folder.getChildFile("unit.vbu")), std::vector<uint32_t>(161, 0));

    {
        // The inner block closes this unit before the restore opens the same folder.
        auto changed = unit();
        auto preset = changed->preset(7);
        preset.name = "Changed";
        preset.params[2] = 0.125f;
        changed->setPreset(7, preset);
        auto cabinet = changed->userCabinet(4);
        cabinet.name = "Other";
        cabinet.samples.fill(0.25f);
        changed->setUserCabinet(4, cabinet);
        auto changedGlobals = globals;
        // One changed value is enough to show whether the globals come back.
        changedGlobals.begin()->second += 1.0f;
        changed->setGlobals(changedGlobals);
    }
    ASSERT_EQ(run({"restore", path("unit.vbu")}), 0) << err.str();
    const auto safetyBackups = SafetyBackup().existingBackups();
    ASSERT_EQ(safetyBackups.size(), 1u);
    EXPECT_EQ(out.str(), "Restored 128 presets, 32 user cabinets, the globals from " + path("unit.vbu") +
                             "\nSafety backup of the unit as it was: " +
                             safetyBackups[0].getFullPathName().toStdString() + "\n");
    // The safety backup holds the unit as it was before the restore.
    VelorixData::Archive before;
    ASSERT_TRUE(readArchiveFile(safetyBackups[0], before).ok);
    EXPECT_EQ(before.presets[7].preset.name, "Changed");
    EXPECT_EQ(before.cabinets[4].cabinet.name, "Other");
    // Other tests count the safety backups and expect one or none, so this one must not be left
    // behind.
    safetyBackups[0].deleteFile();

    ASSERT_EQ(run({"list", "--json"}), 0) << err.str();
    EXPECT_EQ(out.str(), listed);
    const auto restored = unit();
    EXPECT_EQ(restored->globals(), globals);
    // A VirtualUnit without a state folder serves as the reference for the untouched contents.
    EXPECT_EQ(restored->userCabinet(4).samples, VirtualUnit().userCabinet(4).samples);
    EXPECT_EQ(restored->preset(7).params, withOwnCabinet(VirtualUnit().preset(7).params));
}

// Sends a preset and a cabinet out to files and back into other slots, so source and copy can be
// compared within one unit. A WAV file goes into the last cabinet slot, 31, as an impulse.
TEST_F(TransferCommandsTest, PresetsAndCabinetsGoThroughFiles)
{
    ASSERT_EQ(run({"export-preset", "5", path("p.pre")}), 0) << err.str();
    ASSERT_EQ(run({"import-preset", path("p.pre"), "9"}), 0) << err.str();
    ASSERT_EQ(run({"export-cabinet", "1", path("c.cab")}), 0) << err.str();
    ASSERT_EQ(run({"import-cabinet", path("c.cab"), "6"}), 0) << err.str();
    const auto wav = threeSampleImpulseWav();
    // The file name matters: without its extension it becomes the cabinet's name, "Room Mic".
    ASSERT_TRUE(folder.getChildFile("Room Mic.wav").replaceWithData(wav.getData(), wav.getSize()));
    ASSERT_EQ(run({"import-cabinet", path("Room Mic.wav"), "31"}), 0) << err.str();
    EXPECT_EQ(out.str(), "Wrote user cabinet 31: \"Room Mic\"\n");

    const auto state = unit();
    const auto exported = state->preset(5);
    const auto imported = state->preset(9);
    EXPECT_EQ(imported.name, exported.name);
    EXPECT_EQ(imported.params, withOwnCabinet(exported.params));
    // Both cabinets are dereferenced next, so a missing one has to end the test here.
    ASSERT_TRUE(imported.cabinet && exported.cabinet);
    EXPECT_EQ(imported.cabinet->samples, exported.cabinet->samples);
    EXPECT_EQ(imported.cabinet->name, exported.cabinet->name);

    EXPECT_EQ(state->userCabinet(6).samples, state->userCabinet(1).samples);
    EXPECT_EQ(state->userCabinet(6).name, state->userCabinet(1).name);
    const auto impulse = state->userCabinet(31);
    EXPECT_EQ(impulse.name, "Room Mic");
    EXPECT_EQ(impulse.samples[0], 0.5f);
    EXPECT_EQ(impulse.samples[1025], -0.25f);
    EXPECT_EQ(impulse.samples[3], 0.0f);

    // The exported files read as data files with slot 0 in their headers.
    VelorixData::Cabinet cabinet;
    // Starts at a value no slot has, so an index the reader never filled in cannot pass for 0. The
    // cabinet came from slot 1, yet its file must say 0.
    int32_t index = -1;
    juce::FileInputStream stream(folder.getChildFile("c.cab"));
    InStreamWrapper in(stream);
    ASSERT_TRUE(readCabinetFile(in, cabinet, &index).ok);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(cabinet.samples, state->userCabinet(1).samples);
}

// Each case must fail with its own message, print nothing to standard output and leave no trace on
// disk. The input files are broken at different depths, so that each check is reached in turn.
TEST_F(TransferCommandsTest, BadArgumentsAndFilesAreRefusedBeforeTheUnitIsOpened)
{
    // Breaks off right after the segment's start line, so the reader fails inside the segment and
    // not at the header.
    folder.getChildFile("bad.pre").replaceWithText("# File Type: Preset data, Index = 1\n\n# Data Segment 0 Start\n");
    folder.getChildFile("noise.wav").replaceWithText("not audio");
    folder.getChildFile("bad.vbu").replaceWithText("not a zip");
    {
        juce::ZipFile::Builder builder;
        // The zip itself is sound and only the preset in it is cut short, which takes the restore
        // past the check that refuses bad.vbu. The length 25 counts the text with its newline, and
        // the builder takes ownership of the stream.
        builder.addEntry(new juce::MemoryInputStream("# File Type: Preset data\n", 25, true), 0, "Quorra_Velorix_0.pre",
                         juce::Time::getCurrentTime());
        juce::FileOutputStream stream(folder.getChildFile("corrupt.vbu"));
        ASSERT_TRUE(builder.writeToStream(stream, nullptr));
    }
    // A valid archive with globals alone: asking it for presets and amp models leaves nothing to
    // restore.
    VelorixData::Archive globalsOnly;
    globalsOnly.globals = ParameterSet{{1, 1.0f}};
    ASSERT_TRUE(writeArchiveFile(globalsOnly, folder.getChildFile("globals.vbu")).ok);

    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"export-preset", "128", path("x.pre")}, "invalid preset index '128' (0 to 127)"},
        {{"export-cabinet", "-1", path("x.cab")}, "invalid user cabinet index '-1' (0 to 31)"},
        {{"import-preset", path("bad.pre"), "3"}, "bad.pre: Reached end of file inside segment"},
        {{"import-preset", path("missing.pre"), "3"}, "missing.pre: Cannot open file"},
        {{"import-cabinet", path("noise.wav"), "3"}, "noise.wav: Error loading impulse file"},
        {{"import-cabinet", path("bad.pre"), "32"}, "invalid user cabinet index '32' (0 to 31)"},
        {{"restore", path("bad.vbu")}, "bad.vbu: Not a valid backup file"},
        {{"restore", path("corrupt.vbu")}, "corrupt.vbu: Reached end of file looking for type"},
        {{"restore", path("globals.vbu"), "--presets", "--amp-models"}, "holds none of the parts to restore"},
        {{"backup", path("missing/x.vbu")}, "the folder does not exist"},
        {{"update-firmware", path("bad.vbu")}, "bad.vbu: Not a valid backup file"},
        {{"update-firmware", "--restore", "presets,bogus"}, "unknown part to restore 'bogus'"},
    };
    for (const auto& [arguments, message] : cases)
    {
        EXPECT_EQ(run(arguments), CliApplication::exitFailure) << arguments[0];
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    // Nothing opened the unit (its folder is made on opening) and nothing was written.
    EXPECT_FALSE(juce::File(unitFolder()).exists());
    // The five are the input files made above. A sixth would be output from a refused command,
    // such as x.pre.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
              5);
}

// Updates the unit twice. The first run stays on the same system version and replaces the presets,
// so it needs a safety backup; the second changes the system version and replaces nothing, so it
// goes through the bootloader and makes none.
TEST_F(TransferCommandsTest, FirmwareUpdateFromTheBuiltInArchiveAndAcrossTheBootloader)
{
    VelorixData::Archive builtIn;
    ASSERT_TRUE(readBuiltInArchive(builtIn).ok);
    unit()->setPreset(0, VelorixData::Preset{{}, "Mine", std::nullopt});

    // Same system version: the DSP download and the chosen factory parts.
    ASSERT_EQ(run({"update-firmware", "--restore=presets"}), 0) << err.str();
    // Factory presets replace the unit's own: they were backed up first.
    const auto safetyBackups = SafetyBackup().existingBackups();
    ASSERT_EQ(safetyBackups.size(), 1u);
    EXPECT_EQ(out.str(), "Firmware updated: system 3.4.1, DSP 6.0.0\nSafety backup of the unit as it was: " +
                             safetyBackups[0].getFullPathName().toStdString() + "\n");
    EXPECT_EQ(err.str().find("bootloader"), std::string::npos) << err.str();
    EXPECT_EQ(unit()->preset(0).name, builtIn.presets.front().preset.name);
    VelorixData::Archive before;
    ASSERT_TRUE(readArchiveFile(safetyBackups[0], before).ok);
    EXPECT_EQ(before.presets[0].preset.name, "Mine");
    // Must go before the second update, after which the test expects no safety backup at all.
    safetyBackups[0].deleteFile();

    // Another system version: the virtual unit is restarted into its bootloader.
    auto other = builtIn;
    // Only the system version differs from the built-in archive, so that alone accounts for the
    // restart.
    other.versions->system.patch = 2;
    ASSERT_TRUE(writeArchiveFile(other, folder.getChildFile("other.vxu")).ok);
    // The first update replaced this preset. Setting it again lets the check below show that
    // --restore none leaves it alone.
    unit()->setPreset(0, VelorixData::Preset{{}, "Mine", std::nullopt});
    ASSERT_EQ(run({"update-firmware", path("other.vxu"), "--restore", "none"}), 0) << err.str();
    EXPECT_NE(err.str().find("Restarted the virtual unit into its bootloader."), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "Firmware updated: system 3.4.1, DSP 6.0.0\n");
    EXPECT_EQ(unit()->preset(0).name, "Mine");
    // Nothing of the unit's own was replaced: no safety backup.
    EXPECT_TRUE(SafetyBackup().existingBackups().empty());
}

// The file is a readable archive, unlike bad.vbu above, so the refusal has to come from what it
// contains.
TEST_F(TransferCommandsTest, ABackupOfferedAsFirmwareIsRefusedBeforeTheSafetyBackup)
{
    ASSERT_EQ(run({"backup", path("unit.vbu")}), 0) << err.str();
    EXPECT_EQ(run({"update-firmware", path("unit.vbu")}), CliApplication::exitFailure);
    EXPECT_NE(err.str().find(VelorixEditorService::notFirmware), std::string::npos) << err.str();
    EXPECT_TRUE(SafetyBackup().existingBackups().empty());
}

// The same options object goes through each call, so the list must set all four flags and not just
// add to them: "none" clears what "presets,globals" switched on. Names are case-sensitive, and the
// first unknown one is handed back.
TEST(FirmwareCommandHelpersTest, RestoreLists)
{
    VelorixEditorService::RestoreOptions options;
    std::string unknown;
    ASSERT_TRUE(parseRestoreList("presets,globals", options, unknown));
    EXPECT_TRUE(options.presets && options.globals && !options.cabinets && !options.ampModels);
    ASSERT_TRUE(parseRestoreList("none", options, unknown));
    EXPECT_TRUE(!options.presets && !options.cabinets && !options.globals && !options.ampModels);
    ASSERT_TRUE(parseRestoreList("all", options, unknown));
    EXPECT_TRUE(options.presets && options.cabinets && options.globals && options.ampModels);
    EXPECT_FALSE(parseRestoreList("amp-models,Presets", options, unknown));
    EXPECT_EQ(unknown, "Presets");
}
TEST_F(TransferCommandsTest, RestoreWithoutSafetyBackupOnlyRestores)
{
    ASSERT_EQ(run({"backup", path("unit.vbu")}), 0) << err.str();
    ASSERT_EQ(run({"restore", path("unit.vbu"), "--no-safety-backup"}), 0) << err.str();
    EXPECT_EQ(out.str(), "Restored 128 presets, 32 user cabinets, the globals from " + path("unit.vbu") + "\n");
    EXPECT_TRUE(SafetyBackup().existingBackups().empty());
}

// A safety backup that cannot be written must end the restore with an error that names the way
// round it. This relies on standard input being no terminal.
TEST_F(TransferCommandsTest, AFailedSafetyBackupStopsTheRestoreWithoutATerminal)
{
    ASSERT_EQ(run({"backup", path("unit.vbu")}), 0) << err.str();
    {
        auto changed = unit();
        auto preset = changed->preset(2);
        preset.name = "Mine";
        changed->setPreset(2, preset);
    }
    // A file where the folder should be.
    const auto blocked = SafetyBackup::defaultFolder();
    // The parent may not exist yet if no earlier run made a safety backup.
    ASSERT_TRUE(blocked.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE(blocked.replaceWithText("in the way"));
    EXPECT_EQ(run({"restore", path("unit.vbu")}), 1);
    // Cleared away at once, or later tests could not make their safety backups.
    blocked.deleteFile();
    EXPECT_NE(err.str().find(std::string("the safety backup failed: ") + SafetyBackup::folderFailed),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("--no-safety-backup"), std::string::npos) << err.str();
    // The backup was taken before the rename, so a restore that went ahead would have lost this
    // name.
    EXPECT_EQ(unit()->preset(2).name, "Mine");
}

} // namespace Velorix

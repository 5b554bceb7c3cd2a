// The unit commands against a virtual unit kept in a state folder, and the
// parameter naming, parsing and formatting they use.
#include "CliApplication.h"
#include "DeviceCommands.h"
#include "ExclusiveFileLock.h"
#include "Logging.h"
#include "ParameterText.h"
#include "VirtualHidBackend.h"
#include "VirtualUnit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Velorix
{
namespace
{
// Runs the unit commands through a CliApplication and then opens the same state folder with a
// VirtualUnit, so a change counts only once it has reached the disk. The fixture gives each test
// its own folder, which starts out absent and is shared by that test's successive runs, so an
// earlier command sets the stage for a later one. Each run clears the captured output first, so
// the two streams hold the last command's text alone. The helper tests at the end need no unit and
// call the naming, parsing, formatting and ordering functions directly.
void silent(void*, const char*) {}

class DeviceCommandsTest : public testing::Test
{
protected:
    // The process id and the test's name keep tests that run side by side in separate processes
    // out of each other's folder.
    DeviceCommandsTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("velorix-cli-device-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        // Process ids are reused, so a folder left by an aborted run is cleared before the first
        // command.
        std::filesystem::remove_all(folder);
        registerDeviceCommands(application);
    }
    ~DeviceCommandsTest() override
    {
        std::filesystem::remove_all(folder);
        setLogSink(&silent, nullptr);
    }

    int run(std::vector<std::string> arguments)
    {
        out.str({});
        err.str({});
        arguments.push_back("--virtual=" + folder.string());
        const int code = application.run(arguments, out, err);
        setLogSink(&silent, nullptr);
        return code;
    }

    // Opens the folder anew instead of trusting a command's output, so it sees only what was
    // stored.
    VelorixData::Preset workingCopy() const
    {
        VirtualUnitConfig config;
        config.stateFolder = folder.string();
        return VirtualUnit(config).preset(workingCopyIndex);
    }

    std::filesystem::path folder;
    CliApplication application{"velorix-cli"};
    std::ostringstream out;
    std::ostringstream err;
};
} // namespace

TEST_F(DeviceCommandsTest, SetValueIsReadBackFromTheWorkingCopy)
{
    ASSERT_EQ(run({"set", "Amp: Gain", "7.5"}), 0) << err.str();
    // Gain runs from 0 to 10 and is stored as a fraction, so 7.5 becomes 0.75. The key is the
    // slot, 2, and not the id, 3.
    EXPECT_FLOAT_EQ(workingCopy().params.at(2), 0.75f);

    ASSERT_EQ(run({"get", "amp: gain", "--json"}), 0) << err.str();
    EXPECT_EQ(out.str(), "{\"id\": 3, \"name\": \"Gain\", \"value\": 7.5, \"text\": \"7.5\"}\n");

    EXPECT_EQ(run({"set", "Amp: Level", "99"}), CliApplication::exitFailure);
    EXPECT_NE(err.str().find("Value out of range: '99' (-24.0 dB to 24.0 dB)"), std::string::npos) << err.str();
    // The refused level must leave the gain from the first command standing.
    EXPECT_FLOAT_EQ(workingCopy().params.at(2), 0.75f);
}

TEST_F(DeviceCommandsTest, ListShowsPresetsCurrentAndCabinets)
{
    ASSERT_EQ(run({"list", "--json"}), 0) << err.str();
    const auto text = out.str();
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix.
    EXPECT_EQ(text.rfind("{\n  \"presets\": [\n    {\"index\": 0, \"number\": ", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("{\"index\": 127, \"number\": "), std::string::npos);
    EXPECT_NE(text.find("\"current\": 0,"), std::string::npos);
    EXPECT_NE(text.find("{\"index\": 31, \"name\": "), std::string::npos);
}

TEST_F(DeviceCommandsTest, RenameThenMoveAPreset)
{
    ASSERT_EQ(run({"rename", "3", "Moved~preset"}), 0) << err.str();
    ASSERT_EQ(run({"reorder", "3", "0"}), 0) << err.str();
    ASSERT_EQ(run({"list"}), 0) << err.str();
    // The tilde comes back as a question mark, here in the list and below in the stored name.
    EXPECT_NE(out.str().find(" - Moved?preset\n"), std::string::npos) << out.str();
    VirtualUnitConfig config;
    config.stateFolder = folder.string();
    VirtualUnit unit(config);
    EXPECT_EQ(unit.preset(0).name, "Moved?preset");
    EXPECT_EQ(run({"select", "128"}), CliApplication::exitFailure);
}

TEST_F(DeviceCommandsTest, RenameIsRefusedWhileAnotherProgramHoldsTheUnit)
{
    // This rename puts state files in the folder, so there is something to compare after the
    // refusal.
    ASSERT_EQ(run({"rename", "3", "Before"}), 0) << err.str();
    // The unit's files, byte for byte (the lock file is the holder's).
    const auto unitFiles = [this]
    {
        // Keyed by file name, so the order in which the folder is walked does not affect the
        // comparison.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".vstate")
            {
                std::ifstream file(entry.path(), std::ios::binary);
                files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(file), {});
            }
        return files;
    };
    const auto before = unitFiles();
    // Without this, two empty maps would compare equal and the check after the refusal would prove
    // nothing.
    ASSERT_FALSE(before.empty());

    // Another program holds the unit: its lock on the folder's lock file.
    ExclusiveFileLock::Options options;
    options.create = true;
    options.writeOwner = true;
    auto outcome = ExclusiveFileLock::Outcome::Unavailable;
    // The holder lives in this same process, so the refusal must work within one process too, and
    // the message names the test program itself.
    auto holder = ExclusiveFileLock::tryLock(VirtualHidBackend::claimFileIn(folder.string()), options, outcome);
    ASSERT_NE(holder, nullptr);
    const long self = ExclusiveFileLock::thisProcessId();
    const std::string refusal =
        "The unit is in use by " + ExclusiveFileLock::programNameOf(self) + " (process " + std::to_string(self) + ")";

    EXPECT_EQ(run({"rename", "3", "X"}), CliApplication::exitFailure);
    EXPECT_NE(err.str().find(refusal), std::string::npos) << err.str();
    EXPECT_EQ(unitFiles(), before);

    // Destroying the holder releases the lock, and the same command must then succeed.
    holder.reset();
    ASSERT_EQ(run({"rename", "3", "X"}), 0) << "taken once free: " << err.str();
    VirtualUnitConfig config;
    config.stateFolder = folder.string();
    EXPECT_EQ(VirtualUnit(config).preset(3).name, "X");
}

TEST(DeviceCommandHelpersTest, ParameterNames)
{
    VelorixParamMap map;
    // A parameter is found by its id or by its block and name, with case and outer spaces ignored.
    // A name without its block, such as "Gain", finds nothing, while the global "Preset Index" has
    // no block to give.
    EXPECT_EQ(findParameterId(map, "3"), 3);
    EXPECT_EQ(findParameterId(map, "Amp: Gain"), 3);
    EXPECT_EQ(findParameterId(map, " amp: level "), 9);
    EXPECT_EQ(findParameterId(map, "Preset Index"), ParameterId::globalPresetIndex);
    EXPECT_EQ(findParameterId(map, "11"), std::nullopt); // not shown
    EXPECT_EQ(findParameterId(map, "Gain"), std::nullopt);
    EXPECT_EQ(findParameterId(map, "Nothing: Such"), std::nullopt);
}

TEST(DeviceCommandHelpersTest, ValuesParseAndFormat)
{
    VelorixParamMap map;
    const auto& gain = *map.findInfo(3);
    const auto& level = *map.findInfo(9);
    const auto& cabinet = *map.findInfo(ParameterId::cabinetChoice);
    ParameterValue value;
    ASSERT_TRUE(parseParameterValue(gain, "7.5", value).ok);
    EXPECT_EQ(value, (ParameterValue{ParameterValue::Real, 7.5}));
    // The top of the range is 10.0, so 10.5 is refused, and text after the number is refused as
    // well.
    EXPECT_FALSE(parseParameterValue(gain, "10.5", value).ok);
    EXPECT_FALSE(parseParameterValue(gain, "7.5x", value).ok);
    // The cabinet takes a word or a number: "matched" gives -1 and "-2" is accepted, but 5 is not.
    ASSERT_TRUE(parseParameterValue(cabinet, "matched", value).ok);
    EXPECT_EQ(value.value, -1.0);
    ASSERT_TRUE(parseParameterValue(cabinet, "-2", value).ok);
    EXPECT_FALSE(parseParameterValue(cabinet, "5", value).ok);

    EXPECT_EQ(ParameterText::value(gain, {ParameterValue::Real, 7.5}), "7.5");
    EXPECT_EQ(ParameterText::value(level, {ParameterValue::Real, -16}), "-16.0 dB");
    EXPECT_EQ(ParameterText::value(cabinet, {ParameterValue::Integer, -3}), "NONE");
}

TEST(DeviceCommandHelpersTest, MoveOrderShiftsTheOthers)
{
    // Entry k tells which old position ends up at k. Moving 0 to 5 puts old 1 to 5 in places 0 to
    // 4 and old 0 in place 5, while 6 stays.
    const auto forward = moveOrder(0, 5);
    EXPECT_EQ(std::vector<int>(forward.begin(), forward.begin() + 7), (std::vector<int>{1, 2, 3, 4, 5, 0, 6}));
    const auto back = moveOrder(5, 0);
    EXPECT_EQ(std::vector<int>(back.begin(), back.begin() + 7), (std::vector<int>{5, 0, 1, 2, 3, 4, 6}));
    EXPECT_EQ(moveOrder(7, 7)[7], 7);
}
} // namespace Velorix

// "diff <a> <b>" over preset files and against a virtual unit kept in a
// state folder: its lines, its JSON and its exit codes.
#include "DiffCommands.h"

#include "BatchParser.h"
#include "BatchSession.h"
#include "CliApplication.h"
#include "ExclusiveFileLock.h"
#include "IOUtils.h"
#include "Logging.h"
#include "ParameterIds.h"
#include "SafeFileWriter.h"
#include "VelorixDataFile.h"
#include "VelorixParamMap.h"
#include "VirtualHidBackend.h"
#include "VirtualUnit.h"
#include "VirtualUnitContents.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <sstream>

namespace Velorix
{
namespace
{
using namespace ParameterId;

// Writes presets to files or into a virtual unit, runs "diff" on two of them and compares the
// text, the JSON and the exit code with what is expected. The tests start from one known preset
// and change a few values in display units, so the expected lines follow directly from the edits.
// File comparisons go through run, comparisons with a slot or the working copy through runOnUnit,
// which adds the unit's folder and then calls run. The batch test drives a BatchSession itself,
// because there a difference must not count as a failure.
void silent(void*, const char*) {}

// Stores `shown` (display units) as the unit would for parameter `id`.
void set(VelorixData::Preset& preset, int32_t id, double shown)
{
    // The lookup result is used unchecked, so the id must be one the catalogue knows.
    const VelorixParamMap map;
    const auto& info = *map.findInfo(id);
    float unitValue = 0.0f;
    fromParameterValue({info.kind, shown}, info.kind, info.scale, unitValue);
    // Presets are keyed by slot, which differs from the id: the gain has id 3 but slot 2, where
    // 5.2 is stored as 0.52.
    preset.params[uint32_t(info.slot)] = unitValue;
}

class DiffCommandsTest : public testing::Test
{
protected:
    DiffCommandsTest() { registerDiffCommands(application); }
    // createTempFile only picks an unused name, so the folder has to be made here. It is done in
    // SetUp because a fatal assertion cannot be used in a constructor.
    void SetUp() override { ASSERT_TRUE(folder.createDirectory().wasOk()); }
    void TearDown() override
    {
        folder.deleteRecursively();
        // Puts back a sink that ignores its context, so no later log line can reach this fixture's
        // streams after they are gone.
        setLogSink(&silent, nullptr);
    }

    // Both streams are emptied first, so a test can compare the whole output of one command with
    // an exact text.
    int run(std::vector<std::string> arguments)
    {
        out.str({});
        err.str({});
        arguments.insert(arguments.begin(), "diff");
        const int code = application.run(arguments, out, err);
        setLogSink(&silent, nullptr);
        return code;
    }
    int runOnUnit(std::vector<std::string> arguments)
    {
        arguments.push_back("--virtual=" + unitFolder().getFullPathName().toStdString());
        return run(std::move(arguments));
    }

    std::string path(const char* name) const { return folder.getChildFile(name).getFullPathName().toStdString(); }

    // A failed assertion here leaves only this helper. The test goes on and then fails at the
    // command that needs the file.
    void writePreset(const char* name, const VelorixData::Preset& preset)
    {
        ASSERT_EQ(SafeFileWriter::writeData(folder.getChildFile(name),
                                            [&](IOutputStream& stream) { return writePresetFile(preset, stream, 0); }),
                  SafeFileWriter::Outcome::written);
    }

    juce::File unitFolder() const { return folder.getChildFile("unit"); }
    // Each call opens the folder again, so a unit fetched after a command shows what is stored at
    // that moment.
    std::unique_ptr<VirtualUnit> unit() const
    {
        VirtualUnitConfig config;
        config.stateFolder = unitFolder().getFullPathName().toStdString();
        return std::make_unique<VirtualUnit>(config);
    }

    // Factory preset 3 with the gain at 5.2 and the chorus off, before the amp.
    static VelorixData::Preset lead()
    {
        // Built afresh from a default unit at each call, so a test can edit its copy and still
        // call lead() for the untouched values.
        auto preset = VirtualUnit().preset(3);
        set(preset, ampGain, 5.2);
        set(preset, chorusEnable, 0);
        set(preset, chorusInsert, 0);
        return preset;
    }

    CliApplication application{"velorix-cli"};
    juce::File folder = juce::File::createTempFile("cli-diff");
    std::ostringstream out, err;
};

TEST_F(DiffCommandsTest, FilesAnswerAsDiffDoes)
{
    // The gain is edited first, yet the chorus lines are expected first: the order of the output
    // does not follow the order of the edits.
    auto edited = lead();
    set(edited, ampGain, 7.5);
    set(edited, chorusEnable, 1);
    set(edited, chorusInsert, 1);
    writePreset("lead.pre", lead());
    writePreset("edited.pre", edited);
    ASSERT_TRUE(folder.getChildFile("bad.pre").replaceWithText("not a preset"));

    // Each case fixes the full text of both streams. Equal presets print nothing, and swapping the
    // sides swaps the values on every line. Switching a block on or off gives a line with the
    // block's name alone, while other parameters are named too.
    const struct
    {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;
        std::string err;
    } cases[] = {
        {{path("lead.pre"), path("lead.pre")}, CliApplication::exitSuccess, "", ""},
        {{path("lead.pre"), path("edited.pre")},
         CliApplication::exitDifferent,
         "Chorus: off -> on\nChorus: Routing PRE -> POST\nAmp: Gain 5.2 -> 7.5\n",
         ""},
        {{path("edited.pre"), path("lead.pre")},
         CliApplication::exitDifferent,
         "Chorus: on -> off\nChorus: Routing POST -> PRE\nAmp: Gain 7.5 -> 5.2\n",
         ""},
        {{path("lead.pre"), path("missing.pre")},
         CliApplication::exitTrouble,
         "",
         "velorix-cli: " + path("missing.pre") + ": Cannot open file\n"},
        {{path("bad.pre"), path("lead.pre")},
         CliApplication::exitTrouble,
         "",
         "velorix-cli: " + path("bad.pre") + ": Reached end of file looking for type\n"},
        {{path("lead.pre"), "128"},
         CliApplication::exitTrouble,
         "",
         "velorix-cli: invalid preset index '128' (0 to 127)\n"},
    };
    for (const auto& entry : cases)
    {
        EXPECT_EQ(run(entry.arguments), entry.exitCode) << entry.arguments[1] << err.str();
        EXPECT_EQ(out.str(), entry.out) << entry.arguments[1];
        EXPECT_EQ(err.str(), entry.err) << entry.arguments[1];
    }
    // One side or three give the same exit code as an unreadable file, which keeps it apart from
    // the code for presets that differ.
    EXPECT_EQ(run({path("lead.pre")}), CliApplication::exitTrouble) << "a side missing";
    EXPECT_EQ(run({path("lead.pre"), path("lead.pre"), path("lead.pre")}), CliApplication::exitTrouble);
    EXPECT_FALSE(unitFolder().exists()) << "no side was on the unit";
}

TEST_F(DiffCommandsTest, InABatchPresetsThatDifferAreNoFailure)
{
    auto edited = lead();
    set(edited, ampGain, 7.5);
    writePreset("lead.pre", lead());
    writePreset("edited.pre", edited);
    // Goes round run(), since the script itself holds the "diff" words and its result is the
    // batch's exit code, not that of a single command.
    const auto runScript = [this](const std::string& script)
    {
        out.str({});
        err.str({});
        std::istringstream in(script);
        BatchSession batch(application, {"", false});
        return batch.run(BatchParser::parse(in), out, err);
    };
    // From here on the name lead means this quoted path and hides the function, so the files had
    // to be written before it. The quotes keep a path with spaces in one piece.
    const auto lead = "'" + path("lead.pre") + "'";
    const auto other = "'" + path("edited.pre") + "'";

    // Both lines find a difference, and both must still run: the second one's output shows that
    // the first did not stop the script.
    EXPECT_EQ(runScript("diff " + lead + " " + other + "\ndiff " + other + " " + lead + "\n"),
              CliApplication::exitSuccess)
        << err.str();
    EXPECT_EQ(out.str(), "Amp: Gain 5.2 -> 7.5\nAmp: Gain 7.5 -> 5.2\n");
    // The missing file ends the script with the batch's own failure code, and the valid comparison
    // on the second line never prints.
    EXPECT_EQ(runScript("diff " + lead + " '" + path("missing.pre") + "'\ndiff " + lead + " " + other + "\n"),
              CliApplication::exitFailure);
    EXPECT_EQ(out.str(), "") << "trouble stops the batch";
}

TEST_F(DiffCommandsTest, JsonListsEachDifferenceWithItsValues)
{
    auto edited = lead();
    set(edited, echoLevel, -10.5);
    set(edited, ampGain, 7.5);
    writePreset("lead.pre", lead());
    writePreset("edited.pre", edited);
    ASSERT_EQ(run({path("lead.pre"), path("edited.pre"), "--json"}), CliApplication::exitDifferent) << err.str();

    juce::var parsed;
    ASSERT_TRUE(juce::JSON::parse(juce::String(out.str()), parsed).wasOk()) << out.str();
    ASSERT_TRUE(parsed.isArray()) << out.str();
    ASSERT_EQ(parsed.size(), 2) << out.str();
    // Only the new value of the echo level is checked, as its old one is whatever the factory
    // preset holds.
    const auto echo = parsed[0];
    EXPECT_EQ(echo["block"].toString(), "Echo");
    EXPECT_EQ(echo["parameter"].toString(), "Level");
    EXPECT_EQ(int(echo["id"]), echoLevel);
    EXPECT_EQ(echo["unit"].toString(), "dB");
    EXPECT_EQ(double(echo["b"]), -10.5);
    EXPECT_EQ(echo["bText"].toString(), "-10.5 dB");
    const auto gain = parsed[1];
    EXPECT_EQ(gain["block"].toString(), "Amp");
    EXPECT_EQ(gain["parameter"].toString(), "Gain");
    EXPECT_EQ(gain["unit"].toString(), "");
    // Widened directly, the float nearest 5.2 would read 5.1999998 and fail this exact comparison.
    EXPECT_EQ(double(gain["a"]), 5.2) << "the float as its shortest text";
    EXPECT_EQ(double(gain["b"]), 7.5);
    EXPECT_EQ(gain["aText"].toString(), "5.2");
    EXPECT_EQ(gain["bText"].toString(), "7.5");

    ASSERT_EQ(run({path("lead.pre"), path("lead.pre"), "--json"}), CliApplication::exitSuccess) << err.str();
    // Equal presets print nothing as text, but as JSON they still give a valid, empty array.
    EXPECT_EQ(out.str(), "[]\n");
}

TEST_F(DiffCommandsTest, SlotsAndTheCurrentPresetComeFromTheUnit)
{
    {
        // The inner block closes this unit before any command opens the folder.
        auto state = unit();
        state->setPreset(3, lead());
        state->setCurrentProgram(3);
        // An edit on the unit, not stored: the working copy alone has it.
        auto playing = lead();
        set(playing, ampGain, 6.0);
        // Written after the program is selected, so that selecting cannot replace the edit. The
        // gain is now 6.0 here and 5.2 in slot 3.
        state->setPreset(workingCopyIndex, playing);
    }
    auto file = lead();
    set(file, reverbEnable, 1);
    writePreset("lead.pre", file);

    // Only the reverb may differ. Had the slot number led to the working copy, a gain line would
    // appear as well.
    ASSERT_EQ(runOnUnit({"3", path("lead.pre")}), CliApplication::exitDifferent) << err.str();
    EXPECT_EQ(out.str(), "Reverb: off -> on\n");

    // --current keeps its place: here it is <a>.
    ASSERT_EQ(runOnUnit({"--current", "3"}), CliApplication::exitDifferent) << err.str();
    EXPECT_EQ(out.str(), "Amp: Gain 6.0 -> 5.2\n");
    // With the sides swapped, the slot's 5.2 becomes the first value and the working copy's 6.0
    // the second.
    ASSERT_EQ(runOnUnit({"3", "--current", "--json"}), CliApplication::exitDifferent) << err.str();
    EXPECT_NE(out.str().find("\"aText\": \"5.2\", \"bText\": \"6.0\""), std::string::npos) << out.str();
    EXPECT_EQ(unit()->preset(3).params, lead().params) << "nothing was stored";
}

TEST_F(DiffCommandsTest, AUnitThatCannotBeUsedIsTrouble)
{
    writePreset("lead.pre", lead());
    // The lock file lives inside the unit's folder, so the folder must exist before the lock can
    // be taken.
    ASSERT_TRUE(unitFolder().createDirectory().wasOk());
    ExclusiveFileLock::Options options;
    options.create = true;
    options.writeOwner = true;
    auto outcome = ExclusiveFileLock::Outcome::Unavailable;
    auto holder = ExclusiveFileLock::tryLock(
        VirtualHidBackend::claimFileIn(unitFolder().getFullPathName().toStdString()), options, outcome);
    ASSERT_NE(holder, nullptr);

    // The file side is readable, but a unit in use must still give the code for trouble, not the
    // one for a difference, and print no partial result.
    EXPECT_EQ(runOnUnit({path("lead.pre"), "--current"}), CliApplication::exitTrouble);
    EXPECT_NE(err.str().find("The unit is in use by"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
}
} // namespace
} // namespace Velorix

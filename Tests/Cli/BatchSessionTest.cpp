// A batch of commands: checked before anything runs, run against a virtual
// unit through one session, stopped (or not) at a failing line.
#include "BatchParser.h"
#include "BatchSession.h"
#include "CatalogueCommands.h"
#include "CliApplication.h"
#include "DeviceCommands.h"
#include "DeviceSession.h"
#include "FileCommands.h"
#include "Logging.h"
#include "VelorixEditorService.h"
#include "VirtualUnit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sstream>

namespace Velorix
{
namespace
{
// Log sink that drops every message. It replaces whatever sink a run has left behind, so nothing
// logged afterwards goes there.
void silent(void*, const char*) {}

// Counts the waits for the unit: a session connects in Connecting.
class ConnectCounter : public VelorixEditorService::Listener
{
public:
    void allDataChanged() override {}
    void stateChanged(VelorixEditorService::State state) override
    {
        if (state == VelorixEditorService::State::Connecting)
            ++connects;
    }
    void presetEntryChanged(int32_t) override {}
    void currentPresetIndexChanged(int32_t) override {}
    void userCabinetEntryChanged(int32_t) override {}
    void parameterChanged(int32_t, const ParameterValue&) override {}
    void currentPresetChanged() override {}

    // Atomic, so the count stays correct even if the service reports its states on a thread other
    // than the test's.
    std::atomic<int> connects{0};
    // Raised by the fixture's hook, once for each session opened on a virtual unit, and not by a
    // callback of this class.
    std::atomic<int> sessions{0};
};

class BatchSessionTest : public testing::Test
{
protected:
    // The process id and the test name make the folder unique, so tests running in parallel
    // processes do not share a unit's state.
    BatchSessionTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("velorix-cli-batch-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        // An earlier process with the same id may have left this folder behind; its presets would
        // otherwise be this test's starting state.
        std::filesystem::remove_all(folder);
        registerCatalogueCommands(application);
        registerFileCommands(application);
        registerDeviceCommands(application);
        registerBatchCommand(application);
        // The hook must add the listener before the service starts connecting, or the Connecting
        // state would pass uncounted.
        DeviceSession::setVirtualUnitHook(
            [this](VirtualUnit&, VirtualHidBackend&, VelorixEditorService& service)
            {
                ++counter.sessions;
                service.addListener(&counter);
            });
    }
    ~BatchSessionTest() override
    {
        // The hook is static and captures this fixture, so it has to go before the counter does; a
        // later session would otherwise call into a destroyed object.
        DeviceSession::setVirtualUnitHook({});
        std::filesystem::remove_all(folder);
        setLogSink(&silent, nullptr);
    }

    // Parses the script and hands it straight to BatchSession, without going through the batch
    // command line. The output streams are not cleared here, so a second call in one test would
    // add to the text of the first.
    int runScript(const std::string& script, bool keepGoing = false)
    {
        std::istringstream in(script);
        BatchSession batch(application, {folder.string(), keepGoing});
        const int code = batch.run(BatchParser::parse(in), out, err);
        setLogSink(&silent, nullptr);
        return code;
    }

    // Opens a new VirtualUnit on the state folder, so it sees what a batch has saved there and not
    // the memory of the session that ran it. The preset is returned by value because that unit is
    // gone when the call ends.
    VelorixData::Preset unitPreset(int index) const
    {
        VirtualUnitConfig config;
        config.stateFolder = folder.string();
        return VirtualUnit(config).preset(index);
    }

    std::vector<std::string> outputLines() const
    {
        std::vector<std::string> lines;
        std::istringstream text(out.str());
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }

    ConnectCounter counter;
    std::filesystem::path folder;
    CliApplication application{"velorix-cli"};
    std::ostringstream out;
    std::ostringstream err;
};
} // namespace

// One session for every line: the unit is waited for and read once, the
// JSON documents come one a line, and the failing line stops the batch with
// the unit as the lines before it left it.
TEST_F(BatchSessionTest, RunsAgainstOneSessionAndStopsAtTheFailingLine)
{
    const auto name = unitPreset(4).name;
    const int code = runScript("# tone for the gig\n"
                               "set 'Amp: Gain' 7.5\n"
                               "rename 3 \"Gig lead\"   # slot 3\n"
                               "get \"amp: gain\" --json\n"
                               "\n"
                               "list --json\n"
                               "set 'Amp: Level' 99\n"
                               "rename 4 'Never reached'\n");

    EXPECT_EQ(code, CliApplication::exitFailure);
    // Five unit commands, one session that waited for the unit once.
    EXPECT_EQ(counter.sessions, 1);
    EXPECT_EQ(counter.connects, 1);
    EXPECT_NE(err.str().find("velorix-cli: Value out of range: '99'"), std::string::npos) << err.str();
    // The number counts the comment and the blank line too: set is 2, rename 3, get 4, the blank
    // 5, list 6 and the failing set 7.
    EXPECT_NE(err.str().find("velorix-cli: stopped at line 7: set 'Amp: Level' 99\n"), std::string::npos) << err.str();
    const auto lines = outputLines();
    // Only get and list print to the output; set and rename add nothing to it, so two documents
    // make exactly two lines.
    ASSERT_EQ(lines.size(), 2u) << out.str();
    EXPECT_EQ(lines[0], "{\"id\": 3, \"name\": \"Gain\", \"value\": 7.5, \"text\": \"7.5\"}");
    // rfind with position 0 tests for a prefix. In a batch the list is compact and stays on one
    // line, while the list command on its own spreads its JSON over several.
    EXPECT_EQ(lines[1].rfind("{\"presets\":[{\"index\":0,\"number\":", 0), 0u) << lines[1].substr(0, 80);
    EXPECT_NE(lines[1].find("{\"index\":3,\"number\":\"004\",\"name\":\"Gig lead\"}"), std::string::npos);

    EXPECT_FLOAT_EQ(unitPreset(workingCopyIndex).params.at(2), 0.75f);
    EXPECT_EQ(unitPreset(3).name, "Gig lead");
    EXPECT_EQ(unitPreset(4).name, name);
}

// Malformed lines are all reported with their numbers, and nothing runs.
TEST_F(BatchSessionTest, MalformedLinesRunNothing)
{
    const int code = runScript("params --json\n"
                               "rename 3 'Lead\n"
                               "sett 'Amp: Gain' 5\n"
                               "select\n"
                               "list --virtual /elsewhere\n"
                               "batch\n");
    EXPECT_EQ(code, CliApplication::exitUsage);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "velorix-cli: line 2: unclosed single quote\n"
                         "velorix-cli: line 3: unknown command 'sett'\n"
                         "velorix-cli: line 4: select: missing argument for 'select'\n"
                         "velorix-cli: line 5: --virtual goes before 'batch' and holds for every line\n"
                         "velorix-cli: line 6: a batch cannot run another batch\n"
                         "velorix-cli: nothing was run\n");
    // The check needs no unit: no session is opened for a script that is refused.
    EXPECT_EQ(counter.sessions, 0);
}

TEST_F(BatchSessionTest, KeepGoingRunsEveryLineAndFailsAtTheEnd)
{
    // No such file exists in the test's folder, so both inspect lines fail, one before and one
    // after a command that works.
    const auto missing = (folder / "missing.pre").string();
    const int code = runScript("inspect '" + missing + "'\nparams --json\ninspect '" + missing + "'\n", true);
    EXPECT_EQ(code, CliApplication::exitFailure);
    const auto lines = outputLines();
    ASSERT_EQ(lines.size(), 1u) << out.str();
    EXPECT_EQ(lines[0].rfind("[{\"id\":1,", 0), 0u) << lines[0].substr(0, 80);
    EXPECT_NE(err.str().find("velorix-cli: line 1 failed: inspect "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("velorix-cli: 2 of 3 commands failed (lines 1, 3)\n"), std::string::npos) << err.str();
}
} // namespace Velorix

// The long commands of velorix-cli say they succeeded only when the unit is
// back, ready and read: a unit pulled out at the end of the operation, while
// it is read again, makes the command fail and say so.
#include "CliApplication.h"
#include "DeviceCommands.h"
#include "DeviceSession.h"
#include "FirmwareCommands.h"
#include "Logging.h"
#include "TransferCommands.h"
#include "VirtualHidBackend.h"
#include "VirtualUnit.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>

namespace Velorix
{
namespace
{
using State = VelorixEditorService::State;

void silent(void*, const char*) {}

// Pulls the unit out as soon as the service starts reading it again after
// `operation`.
class PullOutWhenReadAgain : public VelorixEditorService::Listener
{
public:
    PullOutWhenReadAgain(VirtualUnit& target, State operationState) : unit(target), operation(operationState) {}

    void allDataChanged() override {}
    void stateChanged(State state) override
    {
        if (state == operation)
            operationSeen = true;
        else if (state == State::Refreshing && operationSeen && !pulled.exchange(true))
            unit.unplug();
    }
    void presetEntryChanged(int32_t) override {}
    void currentPresetIndexChanged(int32_t) override {}
    void userCabinetEntryChanged(int32_t) override {}
    void parameterChanged(int32_t, const ParameterValue&) override {}
    void currentPresetChanged() override {}

    std::atomic<bool> pulled{false};

private:
    VirtualUnit& unit;
    const State operation;
    bool operationSeen = false;
};

struct PullOutCase
{
    const char* name;
    std::vector<std::string> arguments;
    State operation;
    // What the command must not print on success, and what it must say instead.
    const char* successText;
    const char* failureText;
};

void PrintTo(const PullOutCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandOutcomeTest : public testing::TestWithParam<PullOutCase>
{
protected:
    CommandOutcomeTest()
    {
        registerDeviceCommands(application);
        registerTransferCommands(application);
        registerFirmwareCommands(application);
    }
    void SetUp() override { ASSERT_TRUE(folder.createDirectory().wasOk()); }
    void TearDown() override
    {
        DeviceSession::setVirtualUnitHook({});
        folder.deleteRecursively();
        setLogSink(&silent, nullptr);
    }

    std::string path(const char* name) const { return folder.getChildFile(name).getFullPathName().toStdString(); }

    int run(std::vector<std::string> arguments)
    {
        out.str({});
        err.str({});
        for (auto& argument : arguments)
            if (argument == "BACKUP")
                argument = path("unit.vbu");
        arguments.push_back("--virtual=" + path("unit"));
        const int code = application.run(arguments, out, err);
        setLogSink(&silent, nullptr);
        return code;
    }

    CliApplication application{"velorix-cli"};
    juce::File folder = juce::File::createTempFile("cli-outcome");
    std::ostringstream out, err;
};
} // namespace

TEST_P(CommandOutcomeTest, UnitPulledOutAtTheEndFailsTheCommand)
{
    const auto& c = GetParam();
    if (c.operation == State::Restoring)
    {
        ASSERT_EQ(run({"backup", "BACKUP"}), 0) << err.str();
    }

    std::unique_ptr<PullOutWhenReadAgain> puller;
    DeviceSession::setVirtualUnitHook(
        [&](VirtualUnit& unit, VirtualHidBackend&, VelorixEditorService& service)
        {
            puller = std::make_unique<PullOutWhenReadAgain>(unit, c.operation);
            service.addListener(puller.get());
        });
    const int code = run(c.arguments);
    ASSERT_TRUE(puller && puller->pulled) << "the unit was not pulled out; " << err.str();
    EXPECT_NE(code, 0) << out.str();
    EXPECT_EQ(out.str().find(c.successText), std::string::npos) << out.str();
    EXPECT_NE(err.str().find(c.failureText), std::string::npos) << err.str();

    // Plugged in again, the same command succeeds.
    DeviceSession::setVirtualUnitHook({});
    EXPECT_EQ(run(c.arguments), 0) << err.str();
    EXPECT_NE(out.str().find(c.successText), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    LongCommands, CommandOutcomeTest,
    testing::Values(PullOutCase{"UpdateFirmware",
                                {"update-firmware", "--restore=none"},
                                State::UpdatingFirmware,
                                "Firmware updated",
                                // The unit may go while the update ends or while it is read
                                // again: either way the command names what happened.
                                "velorix-cli: "},
                    PullOutCase{"Restore", {"restore", "BACKUP"}, State::Restoring, "Restored", "velorix-cli: "}),
    [](const auto& param) { return std::string(param.param.name); });

// The built-in firmware is the virtual unit's: refused for a unit that
// does not identify as the virtual unit, before anything reaches it, with
// what to do instead.
TEST(UpdateFirmwareCommandTest, BuiltInFirmwareIsRefusedForAUnitThatIsNotVirtual)
{
    CliApplication application{"velorix-cli"};
    registerFirmwareCommands(application);
    juce::TemporaryFile folder;
    DeviceSession::setVirtualUnitHook([](VirtualUnit&, VirtualHidBackend& bus, VelorixEditorService&)
                                      { bus.setIdentity({"Velorix", "VX6A012345"}); });
    std::ostringstream out, err;
    const int code = application.run(
        {"update-firmware", "--virtual=" + folder.getFile().getFullPathName().toStdString()}, out, err);
    DeviceSession::setVirtualUnitHook({});
    setLogSink(&silent, nullptr);
    folder.getFile().deleteRecursively();

    EXPECT_NE(code, 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), std::string("velorix-cli: ") + VelorixEditorService::virtualUnitFirmwareRefused +
                             "\nUsage: velorix-cli update-firmware <firmware.vxu>\n");
}
} // namespace Velorix

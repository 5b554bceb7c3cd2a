#include "FirmwareCommands.h"

#include "Logging.h"
#include "BackupArchive.h"
#include "CliApplication.h"
#include "DeviceCommands.h"
#include "DeviceSession.h"
#include "DeviceSessionLease.h"
#include "ProgressBar.h"
#include "SafetyBackupStep.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <ostream>
#include <sstream>
#include <thread>

namespace Velorix
{
namespace
{
using Service = VelorixEditorService;
using State = Service::State;

constexpr int exitSuccess = CliApplication::exitSuccess;
constexpr int exitFailure = CliApplication::exitFailure;
// Unless --restore says otherwise only the firmware's amp models are
// restored: the factory presets, cabinets and globals would replace the
// user's own.
constexpr const char* defaultRestoreList = "amp-models";
constexpr const char* bootloaderInstruction =
    "Please power cycle Velorix\nHold the rightmost footswitch while connecting the power cable.";

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int)
{
    interrupted = 1;
}

// Routes Ctrl-C to a flag while it lives, then puts the old handler back.
class InterruptCatcher
{
public:
#ifdef _WIN32
    // Windows has no sigaction; its console delivers Ctrl-C as SIGINT.
    InterruptCatcher()
    {
        interrupted = 0;
        previous = std::signal(SIGINT, &onInterrupt);
    }
    ~InterruptCatcher() { std::signal(SIGINT, previous == SIG_ERR ? SIG_DFL : previous); }
#else
    InterruptCatcher()
    {
        interrupted = 0;
        struct sigaction action = {};
        action.sa_handler = &onInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previous);
    }
    ~InterruptCatcher() { sigaction(SIGINT, &previous, nullptr); }
#endif

    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

private:
#ifdef _WIN32
    void (*previous)(int) = SIG_DFL;
#else
    struct sigaction previous = {};
#endif
};

// The service's refusal, and what to do instead.
int firmwareRefused(std::ostream& err, const char* message)
{
    commandFailed(err, message);
    err << "Usage: velorix-cli update-firmware <firmware.vxu>\n";
    return exitFailure;
}

Result loadArchive(const CliArguments& arguments, VelorixData::Archive& archive)
{
    if (arguments.positionals.empty())
        return readBuiltInArchive(archive);
    return readArchiveFile(juce::File::getCurrentWorkingDirectory().getChildFile(arguments.positionals[0]), archive);
}

// Whether the update puts factory presets or cabinets over the unit's own:
// only then is the unit backed up first.
bool resetsUnitContents(const VelorixData::Archive& archive, const Service::RestoreOptions& options)
{
    return (options.presets && !archive.presets.empty()) || (options.cabinets && !archive.cabinets.empty());
}

// Follows the update until its task has ended: tells the user (or, for a
// virtual unit, does it) to restart the unit in its bootloader, and cancels
// on Ctrl-C.
void followUpdate(DeviceSession& session, const std::atomic<bool>& finished, ProgressBar& bar, std::ostream& err)
{
    bool askedForBootloader = false;
    bool cancelled = false;
    while (!finished.load())
    {
        if (interrupted != 0 && !cancelled)
        {
            cancelled = true;
            bar.finish();
            err << "Cancelling the update...\n" << std::flush;
            session.service().cancelAll();
        }
        if (!askedForBootloader && session.service().getState() == State::WaitingForBootloader)
        {
            askedForBootloader = true;
            bar.finish();
            if (session.restartVirtualUnitIntoBootloader())
                err << "Restarted the virtual unit into its bootloader.\n" << std::flush;
            else
                err << bootloaderInstruction << "\nWaiting for the unit's bootloader (Ctrl-C cancels)...\n"
                    << std::flush;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int runUpdateFirmware(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    Service::RestoreOptions options;
    std::string unknown;
    if (!parseRestoreList(arguments.value("restore").value_or(defaultRestoreList), options, unknown))
        return commandFailed(err, "unknown part to restore '" + unknown +
                                      "' (presets, cabinets, globals, amp-models, all, none)");
    const std::string source = arguments.positionals.empty() ? "built-in archive" : arguments.positionals[0];
    VelorixData::Archive archive;
    auto result = loadArchive(arguments, archive);
    if (!result.ok)
        return commandFailed(err, source + ": " + describe(result));

    showWarningsAndErrorsOnly();
    DeviceSessionLease lease(arguments.value("virtual").value_or(""));
    DeviceSession& session = *lease;
    result = session.open();
    if (!result.ok)
    {
        // A unit that is attached but does not become ready can still be updated.
        if (session.service().getState() != State::Error)
            return commandFailed(err, result.message);
        err << "velorix-cli: " << result.message << "; updating anyway\n";
    }

    // Firmware made for the virtual unit goes to nothing else.
    result = session.service().checkFirmwareTarget(archive);
    if (!result.ok)
        return firmwareRefused(err, result.message);
    // An archive that cannot carry the update is refused before the safety
    // backup spends time on it.
    result = session.service().checkFirmwareArchive(archive);
    if (!result.ok)
        return commandFailed(err, source + ": " + describe(result));

    const bool tookSafetyBackup = resetsUnitContents(archive, options) && !arguments.has(noSafetyBackupOption);
    std::string safetyBackup;
    if (tookSafetyBackup)
    {
        const auto taken = takeSafetyBackup(session, std::cin, err, canAskOnTerminal(),
                                            [&session] { return session.service().canStartFirmwareUpdate(); });
        if (!taken)
            return exitFailure;
        safetyBackup = *taken;
    }

    InterruptCatcher catcher;
    std::atomic<bool> finished{false};
    // The update's own outcome, taken when its task ends and before the
    // refresh it queued can change the state.
    std::atomic<bool> updateFailed{false};
    ProgressBar bar(err, "Updating firmware");
    session.startWatching();
    auto& service = session.service();
    result = service.beginFirmwareUpdate(archive, options, bar.callback(),
                                         [&]
                                         {
                                             updateFailed = service.getState() == State::Error;
                                             finished = true;
                                         });
    if (!result.ok)
        return result.message == std::string(Service::virtualUnitFirmwareRefused)
                   ? firmwareRefused(err, result.message)
                   : commandFailed(err, result.message);
    followUpdate(session, finished, bar, err);
    bar.finish();
    if (updateFailed)
        return failedAfterSafetyBackup(err, session.errorText("The firmware update failed"), tookSafetyBackup,
                                       safetyBackup);
    // The refresh the update queued: only a unit back in Ready and read
    // again shows what it now runs.
    session.waitIdle();
    result = session.outcome(true);
    if (!result.ok)
        return failedAfterSafetyBackup(err,
                                       std::string("The firmware was sent, but the unit was not read back "
                                                   "afterwards: ") +
                                           result.message + ". Check it with 'velorix-cli info'.",
                                       tookSafetyBackup, safetyBackup);
    const auto versions = session.service().getUnitVersions();
    out << "Firmware updated: system " << versions.system.text() << ", DSP " << versions.dsp.text() << "\n";
    if (tookSafetyBackup)
        nameSafetyBackup(out, safetyBackup);
    return exitSuccess;
}
} // namespace

bool parseRestoreList(const std::string& list, Service::RestoreOptions& options, std::string& unknown)
{
    options = {};
    std::istringstream parts(list);
    std::string part;
    while (std::getline(parts, part, ','))
    {
        if (part == "presets")
            options.presets = true;
        else if (part == "cabinets")
            options.cabinets = true;
        else if (part == "globals")
            options.globals = true;
        else if (part == "amp-models")
            options.ampModels = true;
        else if (part == "all")
            options = {true, true, true, true};
        else if (part != "none" && !part.empty())
        {
            unknown = part;
            return false;
        }
    }
    return true;
}

void registerFirmwareCommands(CliApplication& application)
{
    auto command = deviceCommand(
        "update-firmware", "[<firmware.vxu>]", 0,
        "Update the firmware from an archive (default: the built-in one). When the unit must restart in its "
        "bootloader you are told how; a --virtual unit is restarted there for you. Ctrl-C cancels.",
        {{"restore", "list",
          "factory parts to restore, a comma list of presets, cabinets, globals, amp-models, or all or none "
          "(default: amp-models; presets, cabinets and globals replace the unit's own)"},
         {noSafetyBackupOption, "",
          "do not back the unit up first (a backup is made when factory presets or cabinets are restored)"}},
        runUpdateFirmware);
    command.group = "Firmware";
    command.maxPositionals = 1;
    application.addCommand(command);
}
} // namespace Velorix

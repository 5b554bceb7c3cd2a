// Firmware update of the editor service: the system firmware through the
// unit's bootloader, the DSP firmware through the protocol, then the factory
// contents. The unit leaves the bus after each download; the task keeps
// running across that and learns of the new attachment through
// expectingReconnect.
#include "VelorixEditorService.h"

#include "Logging.h"
#include "VelorixBootloader.h"

namespace Velorix
{
namespace
{
using Archive = VelorixData::Archive;
using Image = std::vector<uint8_t>;

// The system firmware is rewritten only when the archive carries a version
// and a HEX image and its system version differs from the unit's.
bool updatesSystemFirmware(const Archive& archive, const VersionInfo& unit)
{
    return archive.versions.has_value() && archive.systemFirmware.has_value() &&
           archive.versions->system != unit.system;
}

struct DspImages
{
    const Image* first = nullptr;
    const Image* second = nullptr;
    const char* choice = nullptr;
};

// The two images a unit of `subtype` gets: VX6 units (subtypes 1 and 2) take
// the VX6 image when the archive has it, every unit can fall back on VX3.
std::optional<DspImages> chooseDspImages(const Archive& archive, int32_t subtype)
{
    if (!archive.dspFirmware2)
        return std::nullopt;
    if ((subtype == 1 || subtype == 2) && archive.dspFirmwareVX6)
        return DspImages{&*archive.dspFirmwareVX6, &*archive.dspFirmware2,
                         "VelorixEditorService: Using VX6 firmware from archive"};
    if (archive.dspFirmwareVX3)
        return DspImages{&*archive.dspFirmwareVX3, &*archive.dspFirmware2,
                         "VelorixEditorService: Using VX3 firmware from archive"};
    return std::nullopt;
}

// Before the update starts the subtype may not be known yet (a unit in its
// bootloader reports none): then either first image will do.
bool hasDspImagesFor(const Archive& archive, int32_t subtype)
{
    if (subtype == -1)
        return archive.dspFirmware2 && (archive.dspFirmwareVX3 || archive.dspFirmwareVX6);
    return chooseDspImages(archive, subtype).has_value();
}

// Maps a phase's own 0..1 onto its share of the whole update.
VelorixEditorService::Progress phaseProgress(const VelorixEditorService::Progress& progress, int phase, int phases)
{
    if (!progress)
        return {};
    return [progress, phase, phases](double fraction) { progress((double(phase) + fraction) / double(phases)); };
}

constexpr const char* dspFirmwareMissing = "DSP firmware not found";
constexpr const char* systemFirmwareFailed = "Could not update system firmware";
constexpr const char* damagedSystemFirmware = "The system firmware in the file is damaged";
constexpr const char* noProtocolForDsp = "Tried to update DSP firmware without protocol";
} // namespace

// ---------------------------------------------------------------------------
// Start

Result VelorixEditorService::beginFirmwareUpdate(const Archive& archive, RestoreOptions options, Progress progress,
                                                 Done onDone)
{
    log(Debug, "VelorixEditorService: beginFirmwareUpdate()");
    VersionInfo versions;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        if (auto allowed = firmwareUpdateAllowed(); !allowed.ok)
            return allowed;
        if (auto target = firmwareTargetAllowedLocked(archive); !target.ok)
            return target;
        versions = unitVersions;
    }
    // Checked before anything is queued, so that an archive that could not
    // finish never leaves the unit half updated; a refusal changes nothing.
    if (auto checked = checkFirmwareArchive(archive, versions); !checked.ok)
        return checked;

    auto copy = std::make_shared<const Archive>(archive);
    std::lock_guard<std::mutex> lock(dataLock);
    if (auto allowed = firmwareUpdateAllowed(); !allowed.ok)
        return allowed;
    // Listeners hear of the new state from the task's first state change.
    state = State::UpdatingFirmware;
    taskQueue->addTask(
        [this, copy, options, progress](Task& task)
        {
            auto result = updateFirmware(task, *copy, options, progress);
            // Whatever ended the update, nobody awaits the unit any more; a
            // failed system update leaves expectingReconnect set on its own.
            std::lock_guard<std::mutex> guard(dataLock);
            updateAwaitsUnit = false;
            reattached = false;
            return result;
        },
        std::move(onDone));
    return Result::success();
}

bool VelorixEditorService::canStartFirmwareUpdate() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return firmwareUpdateAllowed().ok && (protocol != nullptr || bootloader != nullptr);
}

Result VelorixEditorService::firmwareUpdateAllowed() const
{
    if (!running || taskQueue == nullptr)
        return VELORIX_ERROR("Cannot start task while not running");
    const bool attached = protocol != nullptr || bootloader != nullptr;
    if (state == State::Ready || state == State::UpdateRequired || (state == State::Error && attached))
        return Result::success();
    return VELORIX_ERROR("Cannot start task while busy");
}

Result VelorixEditorService::checkFirmwareTarget(const Archive& archive) const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return firmwareTargetAllowedLocked(archive);
}

Result VelorixEditorService::firmwareTargetAllowedLocked(const Archive& archive) const
{
    if (!archive.forVirtualUnitOnly || attachedUnitIsVirtual)
        return Result::success();
    log(Warning, "Refusing to send firmware made for the virtual unit to a unit that is not virtual");
    return VELORIX_ERROR(virtualUnitFirmwareRefused);
}

Result VelorixEditorService::checkFirmwareArchive(const Archive& archive) const
{
    VersionInfo versions;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        versions = unitVersions;
    }
    return checkFirmwareArchive(archive, versions);
}

Result VelorixEditorService::checkFirmwareArchive(const Archive& archive, const VersionInfo& versions) const
{
    const bool holdsFirmware =
        archive.systemFirmware || archive.dspFirmware2 || archive.dspFirmwareVX3 || archive.dspFirmwareVX6;
    const bool holdsContents = !archive.presets.empty() || !archive.cabinets.empty() || archive.globals;
    if (!holdsFirmware && holdsContents)
        return VELORIX_ERROR(notFirmware);
    if (!hasDspImagesFor(archive, versions.subtype))
        return VELORIX_ERROR(dspFirmwareMissing);
    if (updatesSystemFirmware(archive, versions))
        if (auto hex = checkSystemFirmware(*archive.systemFirmware); !hex.ok)
            return VELORIX_ERROR(damagedSystemFirmware);
    return Result::success();
}

// ---------------------------------------------------------------------------
// Waiting for the unit to come back

Result VelorixEditorService::waitForReconnect(Task& task, std::optional<int64_t> limitMs)
{
    int64_t waitedMs = 0;
    for (;;)
    {
        clock.sleepFor(std::chrono::milliseconds(reconnectPollMs));
        if (acceptReattachment())
            return Result::success();
        if (limitMs)
        {
            waitedMs += reconnectPollMs;
            if (waitedMs > *limitMs)
                break;
        }
        if (task.isCancelled())
            break;
    }
    clearExpectingReconnect();
    return VELORIX_ERROR("Wait aborted");
}

void VelorixEditorService::clearExpectingReconnect()
{
    std::lock_guard<std::mutex> lock(dataLock);
    expectingReconnect = false;
    updateAwaitsUnit = false;
    reattached = false;
}

void VelorixEditorService::expectReconnectLocked()
{
    expectingReconnect = true;
    updateAwaitsUnit = true;
    reattached = false;
}

// A unit that restarts can be listed, opened and attached for a moment after
// its old handle failed, and then leave: such an attachment does not count.
// One that answers a ping (a refusal while it boots is an answer) does, and
// so does a bootloader. Until then updateAwaitsUnit stays set, so a removal
// in between keeps the task waiting.
bool VelorixEditorService::acceptReattachment()
{
    uint64_t candidate = 0;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        if (!reattached)
            return false;
        if (bootloader != nullptr)
        {
            updateAwaitsUnit = false;
            reattached = false;
            return true;
        }
        candidate = attachCount;
    }
    const auto answered = withProtocol(
        [](VelorixProtocol* link)
        {
            if (link == nullptr)
                return Result::failure("No unit attached");
            bool acknowledged = false;
            return link->ping(acknowledged);
        });
    std::lock_guard<std::mutex> lock(dataLock);
    if (!answered.ok || !reattached || attachCount != candidate)
    {
        log(Debug, "VelorixEditorService: The unit attached meanwhile does not answer");
        return false;
    }
    updateAwaitsUnit = false;
    reattached = false;
    return true;
}

// ---------------------------------------------------------------------------
// The update task

Result VelorixEditorService::updateFirmware(Task& task, const Archive& archive, const RestoreOptions& options,
                                            const Progress& progress)
{
    log(Debug, "VelorixEditorService: Starting update");
    VersionInfo versions;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        versions = unitVersions;
    }
    const bool systemUpdate = updatesSystemFirmware(archive, versions);
    const int phases = systemUpdate ? 3 : 2;

    withProtocol(
        [](VelorixProtocol* link)
        {
            if (link != nullptr)
                link->clearError();
            return Result::success();
        });

    if (systemUpdate)
    {
        auto result = updateSystemFirmwarePhase(task, archive, phaseProgress(progress, 0, phases));
        if (!result.ok)
            return result;
    }
    else
    {
        log(Warning, "Skipping system firmware update");
        setState(State::UpdatingFirmware);
    }

    auto result = updateDspFirmwarePhase(task, archive, versions, phaseProgress(progress, phases - 2, phases));
    if (!result.ok)
        return result;

    log(Debug, "VelorixEditorService: Restoring assets");
    result = restoreArchive(archive, options, phaseProgress(progress, phases - 1, phases), &task);
    if (!result.ok)
        return fail("Could not restore assets", result);

    log(Debug, "VelorixEditorService: Update complete");
    setState(State::Ready);
    beginRefreshAll(nullptr);
    return Result::success();
}

Result VelorixEditorService::waitForBootloader(Task& task)
{
    log(Debug, "VelorixEditorService: Waiting to connect to bootloader");
    for (;;)
    {
        {
            // Checked and armed under one lock, so a bootloader attached in
            // between cannot be missed.
            std::lock_guard<std::mutex> lock(dataLock);
            if (bootloader != nullptr)
                return Result::success();
            expectReconnectLocked();
        }
        setState(State::WaitingForBootloader);
        auto result = waitForReconnect(task, std::nullopt);
        if (!result.ok)
        {
            clearExpectingReconnect();
            return fail("Could not reconnect to the device (1)", result);
        }
    }
}

Result VelorixEditorService::withProtocol(const std::function<Result(VelorixProtocol*)>& use)
{
    std::lock_guard<std::mutex> inUse(deviceUseLock);
    return use(attachedProtocol());
}

Result VelorixEditorService::withBootloader(const std::function<Result(BootloaderDevice*)>& use)
{
    std::lock_guard<std::mutex> inUse(deviceUseLock);
    BootloaderDevice* device = nullptr;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        device = bootloader;
    }
    return use(device);
}

Result VelorixEditorService::updateSystemFirmwarePhase(Task& task, const Archive& archive, const Progress& progress)
{
    auto result = waitForBootloader(task);
    if (!result.ok)
        return result;

    setState(State::UpdatingFirmware);
    {
        std::lock_guard<std::mutex> lock(dataLock);
        expectReconnectLocked();
    }
    log(Debug, "VelorixEditorService: Updating system firmware");
    bool refused = false;
    result = withBootloader(
        [&](BootloaderDevice* device)
        {
            // The unit may have left the bootloader since it was found.
            if (device == nullptr)
                return VELORIX_ERROR("The bootloader is no longer attached");
            // Another unit may have come in its place.
            if (auto target = checkFirmwareTarget(archive); !target.ok)
            {
                refused = true;
                return target;
            }
            return updateSystemFirmware(*device, *archive.systemFirmware, progress);
        });
    // The unit stays in its bootloader; expectingReconnect stays set so that
    // the update can be started again from Error across a reattachment.
    if (!result.ok)
        return fail(refused ? virtualUnitFirmwareRefused : systemFirmwareFailed, result);

    log(Debug, "VelorixEditorService: Reconnecting");
    result = waitForReconnect(task, reconnectLimitMs);
    if (!result.ok)
    {
        clearExpectingReconnect();
        return fail("Could not reconnect to the device (2)", result);
    }
    if (attachedProtocol() == nullptr)
        return fail("Could not reconnect to the device (3)", VELORIX_ERROR("Failed to reconnect to protocol"));
    clock.sleepFor(std::chrono::milliseconds(afterSystemUpdatePauseMs));
    return Result::success();
}

Result VelorixEditorService::updateDspFirmwarePhase(Task& task, const Archive& archive, const VersionInfo& versions,
                                                    const Progress& progress)
{
    VersionInfo current = versions;
    const Result versionResult = withProtocol(
        [&current](VelorixProtocol* link)
        {
            if (link == nullptr)
                return Result::failure(noProtocolForDsp);
            VersionInfo read;
            auto result = link->getVersion(read);
            if (result.ok)
                current = read;
            return result;
        });
    if (!versionResult.ok)
        log(Warning, "Failed to refresh version information");

    log(Debug, "VelorixEditorService: Device subType: %d", int(current.subtype));
    if (current.subtype == -1)
        log(Warning, "Device subtype is unknown!");
    log(Debug, "VelorixEditorService: Archive contains VX3 fw: %d", archive.dspFirmwareVX3 ? 1 : 0);
    log(Debug, "VelorixEditorService: Archive contains VX6 fw: %d", archive.dspFirmwareVX6 ? 1 : 0);

    const auto images = chooseDspImages(archive, current.subtype);
    if (!images)
        return fail(dspFirmwareMissing, VELORIX_ERROR("DSP firmware not found!"));
    log(Debug, "%s", images->choice);

    bool attached = false;
    Result target = Result::success();
    auto result = withProtocol(
        [&](VelorixProtocol* link)
        {
            {
                std::lock_guard<std::mutex> lock(dataLock);
                unitVersions = current;
                attached = link != nullptr;
                // Another unit may have come in the place of the one the
                // update started on.
                target = firmwareTargetAllowedLocked(archive);
                if (attached && target.ok)
                    expectReconnectLocked();
            }
            if (!attached || !target.ok)
                return Result::success();
            return link->updateDspFirmware(*images->first, *images->second, progress);
        });
    if (attached && !target.ok)
        return fail(virtualUnitFirmwareRefused, target);
    if (!attached)
    {
        log(LogLevel::Error, "%s", noProtocolForDsp);
        return fail("Could not communicate with the device",
                    versionResult.ok ? Result::failure(noProtocolForDsp) : versionResult);
    }
    if (!result.ok)
    {
        clearExpectingReconnect();
        return fail("Could not update DSP firmware", result);
    }

    log(Debug, "VelorixEditorService: Reconnecting");
    result = waitForReconnect(task, reconnectLimitMs);
    if (!result.ok)
        return fail("Could not reconnect to the device (4)", result);

    log(Debug, "VelorixEditorService: Waiting for ready");
    result = waitForReady(task);
    if (!result.ok)
        return fail("Could not reconnect to the device (5)", result);
    return Result::success();
}
} // namespace Velorix

/*
 * Runs the service's asynchronous operations to completion on the caller's thread. open() starts
 * the scan and polls until the attachment has connected the service, and later work goes through
 * run() or runToIdle(). Both record the service's state with startWatching(), start the operation,
 * block until it is finished and let outcome() compare the service with that record. refresh()
 * takes the same path and adds a listener for progress. Removals are noticed by a listener that
 * stays registered for the whole session.
 */
#include "DeviceSession.h"

#include "Logging.h"
#include "VirtualHidBackend.h"
#include "VirtualUnit.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace Velorix
{
namespace
{
using State = VelorixEditorService::State;

// One hook for the whole process, created on first use and empty until set. Setting an empty hook
// turns it off, as the constructor tests it before the call.
DeviceSession::VirtualUnitHook& virtualUnitHook()
{
    static DeviceSession::VirtualUnitHook hook;
    return hook;
}

// The firmware the editor needs, as the editor application asks for it.
const VersionInfo minimumFirmware{{3, 4, 1, 0}, {6, 0, 0, 0}, -1};
// With a scan every 50 ms, about ten scans fit into the 500 ms a unit has to arrive.
constexpr auto scanInterval = std::chrono::milliseconds(50);
// How long a unit has to show up on the bus once the session opens.
constexpr auto arrivalLimit = std::chrono::milliseconds(500);

// Reports the refresh's progress from the service's notices: the amp list
// and globals, then every preset and cabinet name.
class RefreshProgress : public VelorixEditorService::Listener
{
public:
    explicit RefreshProgress(DeviceSession::Progress callback) : progress(std::move(callback)) {}

    void allDataChanged() override {}
    void stateChanged(State) override {}
    void presetEntryChanged(int32_t) override { step(); }
    void currentPresetIndexChanged(int32_t) override {}
    void userCabinetEntryChanged(int32_t) override { step(); }
    void parameterChanged(int32_t, const ParameterValue&) override {}
    void currentPresetChanged() override {}

private:
    // Each slot is reported twice: loading, then read.
    void step()
    {
        // The increment and the read are one atomic step, so parity and fraction come from the
        // same count. If the two slot counts added up to 100, the 50th notice would report 50 /
        // 200 = 0.25 and the 51st nothing.
        const int done = ++reports;
        if (progress && done % 2 == 0)
            progress(double(done) / double(2 * (presetCount + userCabinetCount)));
    }

    DeviceSession::Progress progress;
    std::atomic<int> reports{0};
};
} // namespace

void DeviceSession::setVirtualUnitHook(VirtualUnitHook hook)
{
    virtualUnitHook() = std::move(hook);
}

DeviceSession::DeviceSession(const std::string& virtualUnitFolder) : editorService(minimumFirmware)
{
    // Registered before the attachment exists, so the watch is in place for the first state change
    // the attachment causes.
    editorService.addListener(&removalWatch);
    attachment = std::make_unique<DeviceAttachment>(editorService);
    if (virtualUnitFolder.empty())
    {
        manager = std::make_unique<USBDeviceManager>(attachment.get(), DeviceAttachment::unitIdentities());
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(virtualUnitFolder, error);
    VirtualUnitConfig config;
    config.stateFolder = virtualUnitFolder;
    virtualUnit = std::make_shared<VirtualUnit>(config);
    virtualBackend = std::make_unique<VirtualHidBackend>();
    virtualBackend->attach(virtualUnit);
    // The folder's unit is used by one program at a time, as a real unit is.
    virtualBackend->claimWith(VirtualHidBackend::claimFileIn(virtualUnitFolder));
    // The references handed to the hook point into this session and must not be used after it is
    // gone.
    if (virtualUnitHook())
        virtualUnitHook()(*virtualUnit, *virtualBackend, editorService);
    manager = std::make_unique<USBDeviceManager>(attachment.get(), DeviceAttachment::unitIdentities(), *virtualBackend);
}

DeviceSession::~DeviceSession()
{
    // The scanner works on a reference to the manager, so it has to go before the manager does.
    scanner.reset();
    // The attachment detaches the service and drops the connection while the
    // device manager still holds the device.
    attachment.reset();
    manager.reset();
    editorService.removeListener(&removalWatch);
}

Result DeviceSession::open()
{
    const State now = editorService.getState();
    if (opened && (now == State::Ready || now == State::UpdateRequired))
        return Result::success();
    // From here the unit counts as new: a mirror read earlier says nothing about its contents now,
    // until refresh() succeeds again. If attach() fails, `opened` stays false and the next call
    // tries afresh.
    opened = false;
    mirrored = false;
    auto result = attach();
    opened = result.ok;
    return result;
}

Result DeviceSession::attach()
{
    // The scanner is kept after a failed attempt, so a second open() continues with it and only
    // gets a new deadline.
    if (!scanner)
        scanner = std::make_unique<USBDeviceScanner>(*manager, scanInterval);

    // The attachment records the mode before it connects the service; the
    // service leaves Disconnected once it is connected.
    const auto deadline = std::chrono::steady_clock::now() + arrivalLimit;
    // Both conditions are needed: with the mode alone, the wait for readiness could begin while
    // the service is still Disconnected.
    while (attachment->attachedMode() == DeviceAttachment::Mode::None ||
           editorService.getState() == State::Disconnected)
    {
        // Asked on each pass and ahead of the deadline, so a refusal is reported with its own
        // reason and not as a missing unit.
        lastError = manager->getRefusal();
        if (!lastError.empty())
            return Result::failure(lastError.c_str());
        if (std::chrono::steady_clock::now() > deadline)
            return VELORIX_ERROR("No Velorix unit found");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (attachment->attachedMode() == DeviceAttachment::Mode::Bootloader)
        return Result::success();
    return run([this](VelorixEditorService::Done done) { return editorService.beginWaitForReady(done); });
}

Result DeviceSession::refresh(const Progress& progress)
{
    if (editorService.getState() == State::UpdateRequired)
        return VELORIX_ERROR("The unit's firmware needs an update");
    RefreshProgress listener(progress);
    // The listener lives on this stack frame, so it has to be removed before the function returns,
    // whatever the result.
    editorService.addListener(&listener);
    auto result = run([this](VelorixEditorService::Done done) { return editorService.beginRefreshAll(done); });
    editorService.removeListener(&listener);
    // A failed refresh also clears an earlier true, since the mirror may now be only partly read.
    mirrored = result.ok;
    return result;
}

Result DeviceSession::run(const std::function<Result(VelorixEditorService::Done)>& start, bool unitReadAfter)
{
    // Recorded before the start, so that an error or removal during the start itself counts
    // against the operation.
    startWatching();
    struct Completion
    {
        std::mutex lock;
        std::condition_variable wake;
        bool finished = false;
    };
    // Shared with the callback, which may be kept or called after this function has returned, for
    // instance when the start fails.
    auto completion = std::make_shared<Completion>();
    auto result = start(
        [completion]
        {
            std::lock_guard<std::mutex> lock(completion->lock);
            completion->finished = true;
            completion->wake.notify_all();
        });
    if (!result.ok)
        return result;
    {
        std::unique_lock<std::mutex> lock(completion->lock);
        // The predicate covers a completion that arrived before the wait began, as well as
        // spurious wake-ups.
        completion->wake.wait(lock, [&] { return completion->finished; });
    }
    // The callback only marks the end of the first task; tasks it queued may still be running. In
    // Error there is nothing to wait for, as outcome() fails the operation anyway.
    if (editorService.getState() != State::Error)
        waitIdle();
    return outcome(unitReadAfter);
}

// The start must have made the service busy by the time it returns; otherwise waitIdle() returns
// at once and the outcome is judged too early.
Result DeviceSession::runToIdle(const std::function<Result()>& start, bool unitReadAfter)
{
    startWatching();
    auto result = start();
    if (!result.ok)
        return result;
    waitIdle();
    return outcome(unitReadAfter);
}

void DeviceSession::startWatching()
{
    removalWatch.removed = false;
    // The count is compared later, not reset: 2 before and 3 after means failure, even if the
    // state is Ready again.
    errorsBefore = editorService.getErrorCount();
    stateBefore = editorService.getState();
}

void DeviceSession::RemovalWatch::stateChanged(State state)
{
    // The flag is sticky: a later Ready does not clear it, only startWatching() does.
    if (state == State::Disconnected)
        removed = true;
}

Result DeviceSession::outcome(bool unitReadAfter)
{
    // Read once, so that the checks and the messages below speak of the same state. The service's
    // own error comes first because its text is the most specific.
    const auto state = editorService.getState();
    if (state == State::Error || editorService.getErrorCount() != errorsBefore)
        return Result::failure(errorText("The operation failed"));
    // A unit that left and came back is attached afresh: Ready, but nothing
    // says what it holds.
    if (removalWatch.removed || state == State::Disconnected)
    {
        lastError = std::string("The unit was disconnected before the operation was confirmed (state now: ") +
                    stateName(state) + ")";
        return Result::failure(lastError.c_str());
    }
    // A unit that awaits a firmware update rests there after a backup.
    const bool resting = state == State::Ready || (state == State::UpdateRequired && stateBefore == state);
    if (!resting)
    {
        lastError = std::string("The unit did not come back ready (state: ") + stateName(state) + ")";
        return Result::failure(lastError.c_str());
    }
    // Ready alone does not prove that the contents were read, so each slot is checked.
    if (unitReadAfter && !mirrorComplete())
        return Result::failure("The unit was not read again afterwards");
    return Result::success();
}

// Covers presets and user cabinets only, and stops at the first slot that cannot be fetched or is
// not Valid.
bool DeviceSession::mirrorComplete() const
{
    VelorixEditorService::SlotEntry entry;
    for (int slot = 0; slot < presetCount; ++slot)
        if (!editorService.getPresetEntry(slot, entry).ok || entry.state != VelorixEditorService::EntryState::Valid)
            return false;
    for (int slot = 0; slot < userCabinetCount; ++slot)
        if (!editorService.getUserCabinetEntry(slot, entry).ok ||
            entry.state != VelorixEditorService::EntryState::Valid)
            return false;
    return true;
}

const char* DeviceSession::stateName(State state)
{
    // Without a default label the compiler can warn when a new state has no name here; the return
    // below the switch covers values outside the enumeration.
    switch (state)
    {
    case State::Disconnected:
        return "Disconnected";
    case State::Ready:
        return "Ready";
    case State::UpdateRequired:
        return "Update required";
    case State::Connecting:
        return "Connecting";
    case State::Refreshing:
        return "Refreshing";
    case State::BackingUp:
        return "Backing up";
    case State::Restoring:
        return "Restoring";
    case State::UpdatingFirmware:
        return "Updating firmware";
    case State::Saving:
        return "Saving";
    case State::UpdatingPresets:
        return "Updating presets";
    case State::WaitingForBootloader:
        return "Waiting for bootloader";
    case State::Error:
        return "Error";
    }
    return "Unknown";
}

void DeviceSession::waitIdle()
{
    // Polls without a time limit, so the caller is held for as long as the service has work.
    while (editorService.isBusy())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool DeviceSession::restartVirtualUnitIntoBootloader()
{
    if (!virtualUnit)
        return false;
    virtualUnit->restartIntoBootloader();
    return true;
}

// The returned pointer may point into lastError and is good only until that string is next
// assigned, so copy the text to keep it.
const char* DeviceSession::errorText(const char* fallback)
{
    lastError = editorService.getErrorMessage();
    return lastError.empty() ? fallback : lastError.c_str();
}
} // namespace Velorix

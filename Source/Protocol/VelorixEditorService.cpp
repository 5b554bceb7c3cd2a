/*
 * Attaches one unit at a time, as a protocol in normal mode or as a bootloader device, runs work
 * on it as queued tasks and mirrors its presets, cabinets and globals. A state change is stored
 * and queued as a notice under dataLock, then delivered to the listeners once the lock is free.
 * Task queues are moved out under dataLock but destroyed without it, because destroying one waits
 * for tasks that may need that lock. An update under way outlives disconnect(): its queue and
 * state stay, and the next unit attached is taken into it.
 */
#include "VelorixEditorService.h"

#include "Logging.h"
#include "VelorixBootloader.h"

#include <algorithm>
#include <cstring>

namespace Velorix
{
namespace
{
constexpr const char* allowedNameCharacters = "!@#$%^&*()_+-=/[]{}\"';:<>,.?";

bool isAllowedNameCharacter(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ')
        return true;
    // strchr also matches the terminating zero of the list, so without the first test a zero byte
    // would pass as an allowed character.
    return c != 0 && std::strchr(allowedNameCharacters, c) != nullptr;
}

// Gives each slot its own position as index, so a count of 3 yields 0, 1, 2. The count must not be
// negative, as it is converted to size_t.
std::vector<VelorixEditorService::SlotEntry> makeEntries(int count)
{
    std::vector<VelorixEditorService::SlotEntry> entries;
    entries.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        entries[size_t(i)].index = i;
    return entries;
}
} // namespace

VelorixEditorService::VelorixEditorService(std::optional<VersionInfo> minimum, ServiceClock& serviceClock)
    : presets(makeEntries(presetCount)), userCabinets(makeEntries(userCabinetCount)),
      minimumVersions(minimum.value_or(VersionInfo{})), clock(serviceClock)
{
}

// Ends both workers while the members their tasks use still exist. disconnect() ends the unit's
// queue as well, except during an update or when no unit is attached, so a queue may remain for
// the last step.
VelorixEditorService::~VelorixEditorService()
{
    // The offline worker ends first: its tasks use the mirror and listeners.
    std::unique_ptr<TaskQueue> offline;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        offline = std::move(offlineQueue);
    }
    offline.reset();
    disconnect();
    // Declared outside the inner block, so it is destroyed after dataLock is released. That waits
    // for the worker, and the waiting is over before any member is destroyed.
    std::unique_ptr<TaskQueue> queue;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        queue = std::move(taskQueue);
        running = false;
    }
}

// ---------------------------------------------------------------------------
// Attachment

Result VelorixEditorService::connectProtocol(VelorixProtocol* newProtocol)
{
    // Runs for null too, which makes connecting null the way to detach.
    disconnect();
    if (newProtocol == nullptr)
        return Result::success();

    const bool isVirtual = newProtocol->unitIdentity().isVirtualUnit();
    bool wasExpecting = false;
    std::unique_ptr<TaskQueue> previousQueue;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        protocol = newProtocol;
        wasExpecting = takeInLocked(isVirtual, State::Ready, previousQueue);
    }
    // A queue can be left over here when an update failed after its unit had gone, since
    // disconnect() then finds nothing attached and returns early. Its worker is waited for with
    // dataLock free.
    previousQueue.reset();
    // Set only after the unit is taken in: linkStateChanged() drops reports while `running` is
    // false, so an earlier failure report would be lost.
    newProtocol->setHandler(this);
    // The state is already stored by takeInLocked(); this call is what tells the listeners. During
    // an update, the update's own state stands and no notice goes out.
    if (!wasExpecting)
        setState(State::Ready);
    return Result::success();
}

// Follows the same steps as connectProtocol(), but rests in UpdateRequired and sets no handler.
// `protocol` stays null, so startTask() refuses work for the unit while it is attached this way.
Result VelorixEditorService::connectBootloader(BootloaderDevice* device)
{
    disconnect();
    if (device == nullptr)
        return Result::success();

    const bool isVirtual = device->device().getIdentity().isVirtualUnit();
    bool wasExpecting = false;
    std::unique_ptr<TaskQueue> previousQueue;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        bootloader = device;
        wasExpecting = takeInLocked(isVirtual, State::UpdateRequired, previousQueue);
    }
    previousQueue.reset();
    if (!wasExpecting)
        setState(State::UpdateRequired);
    return Result::success();
}

// The caller holds dataLock. Returns true when an update is under way, leaving its queue, state
// and mirror flags alone. Otherwise it starts a new queue and hands the old one back in
// `previousQueue`, to be destroyed after the lock is released.
bool VelorixEditorService::takeInLocked(bool isVirtual, State fresh, std::unique_ptr<TaskQueue>& previousQueue)
{
    // Read before the fields below change, so that it tells how things stood before this unit
    // came.
    const bool wasExpecting = inUpdateLocked();
    attachedUnitIsVirtual = isVirtual;
    ++attachCount;
    expectingReconnect = false;
    // Marks this unit as the one an update is waiting for; a unit attached with no update waiting
    // leaves it false.
    reattached = updateAwaitsUnit;
    if (wasExpecting)
        return true;
    previousQueue = std::move(taskQueue);
    // Only a unit in normal mode has anything to follow.
    taskQueue = followEnabled && fresh == State::Ready
                    ? std::make_unique<TaskQueue>(clock, [this] { return followUnit(); })
                    : std::make_unique<TaskQueue>();
    state = fresh;
    running = true;
    mirrorLoaded = false;
    notificationPending = false;
    linkLost = false;
    return false;
}

// Takes one of two paths. Without an update, the service goes to Disconnected, its queue ends and
// the mirror's slots become Unloaded. With one, the queue, state and slots stay and only what
// belongs to the unit is cleared. Does nothing when no unit is attached.
void VelorixEditorService::disconnect()
{
    bool inUpdate = false;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        if (protocol == nullptr && bootloader == nullptr)
            return;
        inUpdate = inUpdateLocked();
    }
    log(Debug, "VelorixEditorService: begin disconnect");

    if (!inUpdate)
    {
        std::unique_ptr<TaskQueue> queue;
        {
            // `running` is cleared in the same locked step that takes the queue away, so
            // startTask() refuses new work instead of using a null queue.
            std::lock_guard<std::mutex> lock(dataLock);
            enterStateLocked(State::Disconnected);
            running = false;
            comparing = false;
            queue = std::move(taskQueue);
        }
        deliverStateNotices();
        log(Debug, "VelorixEditorService: destroying task queue");
        queue.reset();
        log(Debug, "VelorixEditorService: task queue destroyed");
        // The task that was running may have set its own end state meanwhile.
        {
            std::lock_guard<std::mutex> lock(dataLock);
            if (state != State::Disconnected)
                enterStateLocked(State::Disconnected);
        }
        deliverStateNotices();
    }

    // The pointer is copied so that setHandler() runs without dataLock, which linkStateChanged()
    // takes itself. The handler goes before `protocol` is cleared.
    VelorixProtocol* detached = nullptr;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        detached = protocol;
    }
    if (detached != nullptr)
        detached->setHandler(nullptr);

    {
        std::lock_guard<std::mutex> lock(dataLock);
        protocol = nullptr;
        bootloader = nullptr;
        attachedUnitIsVirtual = false;
        reattached = false;
        unitVersions = VersionInfo{};
        mirrorLoaded = false;
        linkLost = false;
        if (!inUpdate)
        {
            // Only the load state is reset; the names stay in the entries.
            for (auto& entry : presets)
                entry.state = EntryState::Unloaded;
            for (auto& entry : userCabinets)
                entry.state = EntryState::Unloaded;
        }
    }
    if (inUpdate)
    {
        // The update's task keeps running; a download it has under way ends
        // (the unit is gone) before the caller may destroy the device.
        std::lock_guard<std::mutex> wait(deviceUseLock);
    }
    notifyAllDataChanged();
    log(Debug, "VelorixEditorService: end disconnect");
}

// A failure reported while the service detaches is dropped: checking and
// setting the state under one lock keeps a late report from turning a
// detached service into Error.
void VelorixEditorService::linkStateChanged(LinkState linkState)
{
    static constexpr const char* message = "A communication error occurred";
    {
        std::lock_guard<std::mutex> lock(dataLock);
        if (inUpdateLocked() || linkState != LinkState::Failed || !running)
            return;
        log(LogLevel::Error, "EdSvc error: %s", message);
        enterStateLocked(State::Error);
        errorMessage = message;
        // Cancelled under the same lock, so that no queued task starts in
        // between once the running one returns.
        log(Debug, "VelorixEditorService: cancelAll");
        // Goes to the queue directly, because the service's own cancelAll() would lock dataLock a
        // second time and deadlock. The running task is only marked and ends where it checks for
        // cancellation.
        if (taskQueue != nullptr)
            taskQueue->cancelAll();
    }
    deliverStateNotices();
}

// ---------------------------------------------------------------------------
// Listeners and notices

void VelorixEditorService::addListener(Listener* listener)
{
    std::lock_guard<std::mutex> lock(listenerLock);
    listeners.push_back(listener);
}

void VelorixEditorService::removeListener(Listener* listener)
{
    std::lock_guard<std::mutex> lock(listenerLock);
    // Removes every copy of a listener that was added more than once; until then it is called once
    // per copy.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

// Holds listenerLock for the whole round, so once removeListener() returns, no call to that
// listener is still running. For the same reason a listener must not add or remove listeners from
// inside a call, nor set off another round on the same thread.
template <typename Call> void VelorixEditorService::notify(Call&& call)
{
    std::lock_guard<std::mutex> lock(listenerLock);
    for (auto* listener : listeners)
        call(*listener);
}

void VelorixEditorService::notifyAllDataChanged()
{
    notify([](Listener& l) { l.allDataChanged(); });
}

// The caller holds dataLock, so notices queue in the order the states were entered. It must call
// deliverStateNotices() after releasing the lock, or the listeners may hear of the change only
// with a later one.
void VelorixEditorService::enterStateLocked(State newState)
{
    state = newState;
    stateNotices.push_back(newState);
}

// Lets one thread at a time deliver, which keeps the notices in order. If the worker enters Ready
// while another thread is still delivering BackingUp, the worker returns at once and that other
// thread delivers Ready next. A caller can therefore return before its own notice is out.
void VelorixEditorService::deliverStateNotices()
{
    std::unique_lock<std::mutex> lock(dataLock);
    if (deliveringStateNotices)
        return;
    deliveringStateNotices = true;
    while (!stateNotices.empty())
    {
        const State next = stateNotices.front();
        stateNotices.pop_front();
        // Released during the call so that listeners can use the getters, which lock dataLock. The
        // stored state may by then be newer than the one being delivered.
        lock.unlock();
        notify([next](Listener& l) { l.stateChanged(next); });
        lock.lock();
    }
    // Cleared under the same hold of the lock that found the queue empty, so a notice added
    // afterwards finds the flag down and is delivered by its own thread.
    deliveringStateNotices = false;
}

void VelorixEditorService::notifyPresetEntryChanged(int32_t index)
{
    notify([index](Listener& l) { l.presetEntryChanged(index); });
}

void VelorixEditorService::notifyCurrentPresetIndexChanged(int32_t index)
{
    notify([index](Listener& l) { l.currentPresetIndexChanged(index); });
}

void VelorixEditorService::notifyUserCabinetEntryChanged(int32_t index)
{
    notify([index](Listener& l) { l.userCabinetEntryChanged(index); });
}

// The value is passed by reference and is valid only during the call; a listener that needs it
// later must copy it.
void VelorixEditorService::notifyParameterChanged(int32_t id, const ParameterValue& value)
{
    notify([id, &value](Listener& l) { l.parameterChanged(id, value); });
}

void VelorixEditorService::notifyCurrentPresetChanged()
{
    notify([](Listener& l) { l.currentPresetChanged(); });
}

void VelorixEditorService::notifyUnsavedEditsDiscarded(int32_t slot, const VelorixData::Preset& edits)
{
    notify([slot, &edits](Listener& l) { l.unsavedEditsDiscarded(slot, edits); });
}

void VelorixEditorService::notifyOperationFailed(const std::string& message)
{
    notify([&message](Listener& l) { l.operationFailed(message); });
}

void VelorixEditorService::notifyLibraryModeChanged(bool on)
{
    notify([on](Listener& l) { l.libraryModeChanged(on); });
}

// ---------------------------------------------------------------------------
// State and errors

void VelorixEditorService::setState(State newState)
{
    {
        std::lock_guard<std::mutex> lock(dataLock);
        enterStateLocked(newState);
    }
    deliverStateNotices();
}

// A task that fails once its unit was detached (an update whose unit left
// and did not come back, or a task ending while the service detaches) has
// no unit to be in error: the service is Disconnected and asks for one, and
// no update waits for this unit any more. The text stays the last error.
void VelorixEditorService::setError(const char* text)
{
    log(LogLevel::Error, "EdSvc error: %s", text != nullptr ? text : "");
    State entered = State::Error;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        errorMessage = text != nullptr ? text : "";
        // Goes up even when the text repeats, so a second failure with the same message can be
        // told from the first.
        ++errorCount;
        // With this false, a unit in Error accepts only backups; startTask() takes other work in
        // Error only when the link was lost.
        linkLost = false;
        if (!running || (protocol == nullptr && bootloader == nullptr))
        {
            entered = State::Disconnected;
            expectingReconnect = false;
            updateAwaitsUnit = false;
            reattached = false;
        }
        enterStateLocked(entered);
    }
    deliverStateNotices();
}

// Records the error and hands `result` back unchanged, so a task can report and return in one
// statement.
Result VelorixEditorService::fail(const char* text, Result result)
{
    setError(text);
    return result;
}

VelorixEditorService::State VelorixEditorService::getState() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return state;
}

std::string VelorixEditorService::getErrorMessage() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return errorMessage;
}

uint64_t VelorixEditorService::getErrorCount() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return errorCount;
}

// Matches what startTask() demands of work other than a backup, leaving aside library mode without
// a unit. The answer can be outdated once the lock is released, so startTask() checks again.
bool VelorixEditorService::canStartTask() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return running && protocol != nullptr && (state == State::Ready || (state == State::Error && linkLost));
}

// Wider than canStartTask(): UpdateRequired and any Error will do. A unit in its bootloader is
// still excluded, because `protocol` is null then.
bool VelorixEditorService::canBackUp() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return running && protocol != nullptr &&
           (state == State::Ready || state == State::UpdateRequired || state == State::Error);
}

bool VelorixEditorService::isCurrentPresetModified() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return presetModified;
}

// Reaches only the unit's queue; tasks on the offline queue go on. Succeeds even when there is
// nothing to cancel.
Result VelorixEditorService::cancelAll()
{
    log(Debug, "VelorixEditorService: cancelAll");
    std::lock_guard<std::mutex> lock(dataLock);
    if (running && taskQueue != nullptr)
        taskQueue->cancelAll();
    return Result::success();
}

bool VelorixEditorService::isChangingPreset() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return changeInProgress;
}

bool VelorixEditorService::isBusy() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return (taskQueue != nullptr && taskQueue->isBusy()) || (offlineQueue != nullptr && offlineQueue->isBusy());
}

// ---------------------------------------------------------------------------
// Tasks

Result VelorixEditorService::startTask(State newState, Work work, Done onDone)
{
    {
        std::lock_guard<std::mutex> lock(dataLock);
        // In library mode without a unit, Ready and Saving tasks run on a separate queue made at
        // first use. They leave the service's state as it is and send no state notice; other kinds
        // fall through to the refusals below.
        const bool offline = protocol == nullptr && libraryMode;
        if (offline && (newState == State::Ready || newState == State::Saving))
        {
            if (offlineQueue == nullptr)
                offlineQueue = std::make_unique<TaskQueue>();
            offlineQueue->addTask(std::move(work), std::move(onDone));
            return Result::success();
        }
        if (!running)
            return VELORIX_ERROR("Cannot start task while not running");
        if (protocol == nullptr)
            return VELORIX_ERROR("Cannot start task while not connected");
        // A backup only reads, so it may also run on a unit that waits for a
        // firmware update or one left in Error (by a failed update, say),
        // which it leaves as it found it; a lost link is brought back by the
        // task itself.
        const bool backup = newState == State::BackingUp;
        const bool backupBeforeUpdate = backup && state == State::UpdateRequired;
        // In Error with the link lost, a save gets relinkFirst true and rests in Ready, and so
        // does a backup. With the link intact, a save is refused, while a backup is accepted and
        // rests in Error again.
        const bool backupInError = backup && state == State::Error && !linkLost;
        const bool relinkFirst = state == State::Error && (linkLost || backupInError);
        if (state != State::Ready && !relinkFirst && !backupBeforeUpdate)
            return VELORIX_ERROR("Cannot start task while busy");
        restingState = backupBeforeUpdate ? State::UpdateRequired : backupInError ? State::Error : State::Ready;
        // Entered before the task is added and under the same lock. The worker may start at once,
        // but any state it sets has to wait for dataLock, so its notice comes after this one.
        enterStateLocked(newState);
        taskQueue->addTask(recovering(newState, relinkFirst, std::move(work)), std::move(onDone));
    }
    deliverStateNotices();
    return Result::success();
}

// A quick exchange that fails with the unit still there leaves the protocol
// failed; the task brings the link back before the next one runs.
Result VelorixEditorService::startQuickTask(Work work, Done onDone)
{
    // Asking for Ready keeps the state at Ready, so further tasks can be queued behind this one,
    // where any other state would make the next startTask() answer busy.
    return startTask(State::Ready, std::move(work), std::move(onDone));
}

// ---------------------------------------------------------------------------
// Mirror accessors

VelorixProtocol* VelorixEditorService::attachedProtocol() const
{
    // Guards only the reading of the pointer; disconnect() may clear `protocol` as soon as this
    // returns.
    std::lock_guard<std::mutex> lock(dataLock);
    return protocol;
}

// `entry` is written only on success and is a copy, so later changes to the mirror do not show in
// it.
Result VelorixEditorService::getPresetEntry(int slot, SlotEntry& entry) const
{
    if (!validPresetSlot(slot))
        return VELORIX_ERROR("Invalid preset index: %d", slot);
    std::lock_guard<std::mutex> lock(dataLock);
    entry = presets[size_t(slot)];
    return Result::success();
}

Result VelorixEditorService::getUserCabinetEntry(int slot, SlotEntry& entry) const
{
    if (slot < 0 || slot >= userCabinetCount)
        return VELORIX_ERROR("Invalid user cabinet index: %d", slot);
    std::lock_guard<std::mutex> lock(dataLock);
    entry = userCabinets[size_t(slot)];
    return Result::success();
}

int VelorixEditorService::getCurrentPresetIndex() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return currentPresetIndex;
}

VelorixData::Preset VelorixEditorService::getCurrentPreset() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return currentPreset;
}

ParameterSet VelorixEditorService::getGlobals() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return globals;
}

VersionInfo VelorixEditorService::getUnitVersions() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return unitVersions;
}

std::vector<AmpInfo> VelorixEditorService::getAmpList() const
{
    // The parameter map has a lock of its own, so dataLock is not needed here.
    std::lock_guard<std::mutex> lock(mapLock);
    return paramMap.ampList();
}

// The slot must already be checked, as the index is used unverified. A null `name` keeps the old
// one. Locks dataLock itself, so the caller must not hold it, and leaves telling the listeners to
// the caller.
void VelorixEditorService::setEntry(std::vector<SlotEntry>& entries, int slot, EntryState entryState,
                                    const std::string* name)
{
    std::lock_guard<std::mutex> lock(dataLock);
    auto& entry = entries[size_t(slot)];
    entry.state = entryState;
    if (name != nullptr)
        entry.name = *name;
}

std::string VelorixEditorService::sanitizeName(const std::string& text, size_t limit)
{
    std::string name = text.substr(0, std::min(limit, text.size()));
    for (auto& c : name)
        if (!isAllowedNameCharacter(static_cast<unsigned char>(c)))
            c = '?';
    return name;
}
} // namespace Velorix

// Following the unit: what the player does on the unit itself (a footswitch,
// a knob) reaches the mirror, and a failed quick exchange brings the link
// back instead of leaving it dead under a Ready display.
#include "VelorixEditorService.h"

#include "Logging.h"

namespace Velorix
{
void VelorixEditorService::setFollowUnit(bool follow)
{
    std::lock_guard<std::mutex> lock(dataLock);
    followEnabled = follow;
}

// Reader thread, with the transport's lock held: only note it and let the
// worker look once the unit has been quiet for a while.
void VelorixEditorService::notificationReceived(const uint8_t*, size_t)
{
    std::lock_guard<std::mutex> lock(dataLock);
    // Without a task queue there is no worker to wake, so the notification is dropped, as it is
    // while following is off.
    if (!followEnabled || taskQueue == nullptr)
        return;
    notificationPending = true;
    // Each notification restarts the quiet period, so a knob being turned leads to one read after
    // it stops, not one for every step.
    lastNotificationAt = clock.now();
    taskQueue->wake();
}

// One look at the unit; the return value is how long to wait until the next. What to do is decided
// under the lock, and the exchanges run after it is released.
ServiceClock::Milliseconds VelorixEditorService::followUnit()
{
    using std::chrono::milliseconds;
    bool readWorkingCopy = false;
    bool relink = false;
    VelorixProtocol* link = nullptr;
    int current = -1;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        link = protocol;
        // Only an Error that came from a lost link is retried here; other errors stay as they are.
        // Outside relinking, the unit is left alone unless the service is Ready, with a loaded
        // mirror and no change or update under way.
        relink = linkLost && state == State::Error && running && link != nullptr;
        if (!relink &&
            (state != State::Ready || !mirrorLoaded || changeInProgress || inUpdateLocked() || link == nullptr))
            return milliseconds(followPollMs);
        if (notificationPending)
        {
            const auto quiet = clock.now() - lastNotificationAt;
            // The cast drops fractions, so one millisecond is added to keep the next look from
            // coming too early. If 200.4 ms were left, the wait would be 201 ms. The pending flag
            // stays set meanwhile.
            if (quiet < milliseconds(notificationSettleMs))
                return std::chrono::duration_cast<milliseconds>(milliseconds(notificationSettleMs) - quiet) +
                       milliseconds(1);
            // Cleared before the read, so a notification that arrives during it sets the flag
            // again and gets its own look.
            notificationPending = false;
            readWorkingCopy = true;
        }
        current = currentPresetIndex;
    }

    if (relink)
    {
        tryRelink(*link);
        return milliseconds(followPollMs);
    }
    if (!readWorkingCopy)
    {
        // With no notification pending, only the program number is asked for; the whole working
        // copy is read just when that number differs from the mirror's.
        int playing = -1;
        if (!link->requestProgram(playing).ok)
        {
            recoverLink();
            return milliseconds(followPollMs);
        }
        readWorkingCopy = playing != current;
    }
    if (readWorkingCopy && !followWorkingCopy().ok)
        recoverLink();
    return milliseconds(followPollMs);
}

// Reads the working copy again and compares it with a snapshot to find out what changed. It takes
// dataLock itself and talks to the unit, so it must be called without the lock.
Result VelorixEditorService::followWorkingCopy()
{
    int before = -1;
    bool hadEdits = false;
    VelorixData::Preset held;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        before = currentPresetIndex;
        hadEdits = presetModified || cabinetModified;
        // Copied before the read replaces the mirror; afterwards this is the only place the
        // unsaved edits can still be found.
        held = currentPreset;
    }
    auto result = readCurrentPreset(true);
    if (!result.ok)
        return result;

    bool presetChanged = false;
    bool turnedOnTheUnit = false;
    int now = -1;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        now = currentPresetIndex;
        presetChanged = now != before;
        // A different preset starts without edits, so both flags are reset. With the same preset,
        // changed parameters mark it modified, and listeners are told again only if it was not
        // marked before.
        if (presetChanged)
        {
            presetModified = false;
            cabinetModified = false;
        }
        else if (currentPreset.params != held.params && !presetModified)
            turnedOnTheUnit = presetModified = true; // not stored yet
    }
    // The read told the listeners before the preset counted as modified.
    if (turnedOnTheUnit)
        notifyCurrentPresetChanged();
    if (presetChanged)
    {
        log(Info, "VelorixEditorService: the unit changed preset %d -> %d", before, now);
        notifyCurrentPresetIndexChanged(now);
        // If the unit went from preset 3 to 5 with edits pending, listeners first hear of index 5,
        // then get 3 together with the held copy.
        if (hadEdits)
            notifyUnsavedEditsDiscarded(before, held);
    }
    return Result::success();
}

// For failures that did not put the service into Error. It acts only if the link itself has
// failed, so a request that was merely refused costs no pings.
void VelorixEditorService::recoverLink()
{
    VelorixProtocol* link = nullptr;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        if (!running || inUpdateLocked() || state == State::Error || state == State::Disconnected)
            return;
        link = protocol;
    }
    if (link == nullptr || link->getState() != LinkState::Failed)
        return;

    log(Warning, "VelorixEditorService: an exchange failed; bringing the link back");
    if (bringLinkBack(*link))
    {
        log(Info, "VelorixEditorService: the link is back");
        return;
    }
    reportLinkLost();
}

void VelorixEditorService::reportLinkLost()
{
    setError(unitDoesNotAnswer);
    std::lock_guard<std::mutex> lock(dataLock);
    // The state may have moved on since setError, and the mark is only set if it is still Error.
    // followUnit needs both to try again.
    linkLost = state == State::Error;
}

// Success takes an acknowledged ping and, if a mirror was loaded, a fresh read of the working
// copy, since the unit may have changed while the link was down. A failed read uses up an attempt
// like a failed ping.
bool VelorixEditorService::bringLinkBack(VelorixProtocol& link)
{
    bool readWorkingCopy = false;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        readWorkingCopy = mirrorLoaded;
    }
    link.clearError();
    for (int attempt = 0; attempt < recoveryPings; ++attempt)
    {
        // The pause comes between attempts only, so the first ping goes out at once.
        if (attempt > 0)
            clock.sleepFor(std::chrono::milliseconds(recoveryPauseMs));
        bool acknowledged = false;
        if (!link.ping(acknowledged).ok)
        {
            link.clearError();
            continue;
        }
        // The exchange itself worked, so there is no link error to clear before the next attempt.
        if (!acknowledged)
            continue;
        if (!readWorkingCopy || followWorkingCopy().ok)
            return true;
        link.clearError();
    }
    return false;
}

// Brings the service from Error back to its resting state after a failed task, keeping the message
// so that listeners still learn what went wrong.
void VelorixEditorService::recoverFromFailedTask(State taskState)
{
    VelorixProtocol* link = nullptr;
    std::string message;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        if (!running || inUpdateLocked() || state != State::Error || protocol == nullptr)
            return;
        link = protocol;
        message = errorMessage;
    }
    log(Warning, "VelorixEditorService: \"%s\" with the unit still attached; bringing the link back",
        message.c_str());
    const bool back = bringLinkBack(*link);
    {
        std::lock_guard<std::mutex> lock(dataLock);
        // The lock was released during the pings, so the state may have changed; a newer state
        // must not be overwritten.
        if (state != State::Error)
            return;
        if (!back)
        {
            // The service stays in Error, and this mark makes followUnit keep trying.
            linkLost = true;
            return;
        }
        enterStateLocked(restingState);
    }
    log(Info, "VelorixEditorService: the link is back after the failure");
    deliverStateNotices();
    notifyOperationFailed(message);
    // What a failed restore or reorder wrote is not known slot by slot.
    if (taskState == State::Restoring || taskState == State::UpdatingPresets)
        beginRefreshAll({});
}

// Lets a task start while the link counts as lost. If the unit does not answer, the loss is
// reported again and the task's work is not run.
Result VelorixEditorService::relinkBeforeTask()
{
    auto* link = attachedProtocol();
    if (link != nullptr && bringLinkBack(*link))
    {
        std::lock_guard<std::mutex> lock(dataLock);
        linkLost = false;
        return Result::success();
    }
    reportLinkLost();
    return VELORIX_ERROR(unitDoesNotAnswer);
}

// The unit went quiet without leaving: one ping per look, and back to Ready
// with what it plays once it answers again.
void VelorixEditorService::tryRelink(VelorixProtocol& link)
{
    link.clearError();
    bool acknowledged = false;
    if (!link.ping(acknowledged).ok || !acknowledged || !followWorkingCopy().ok)
        return;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        // Checked again because the exchanges ran without the lock, and another path may have
        // cleared the mark or changed the state.
        if (!linkLost || state != State::Error)
            return;
        linkLost = false;
        enterStateLocked(State::Ready);
    }
    log(Info, "VelorixEditorService: the unit answers again");
    deliverStateNotices();
}

// Wraps a task's work with the recovery around it. The work's own result is returned even when the
// link came back, so the task still counts as failed.
VelorixEditorService::Work VelorixEditorService::recovering(State taskState, bool relinkFirst, Work work)
{
    return [this, taskState, relinkFirst, work = std::move(work)](Task& task)
    {
        if (relinkFirst)
            if (auto relinked = relinkBeforeTask(); !relinked.ok)
                return relinked;
        auto result = work(task);
        if (result.ok)
            return result;
        // The attachment's own reads end in Error: the next arrival reads
        // the unit again.
        if (taskState == State::Connecting || taskState == State::Refreshing)
            return result;
        if (getState() == State::Error)
            recoverFromFailedTask(taskState);
        else
            recoverLink();
        return result;
    };
}

// Enters Ready again so that a state notice goes out although the state stays the same. In any
// other state it does nothing, so it cannot cut short a running task.
void VelorixEditorService::reannounceReady()
{
    {
        std::lock_guard<std::mutex> lock(dataLock);
        if (state != State::Ready)
            return;
        enterStateLocked(State::Ready);
    }
    deliverStateNotices();
}
} // namespace Velorix

/*
 * Keeps the value shown for each parameter in step with the service, which reports from its own
 * threads. Notices and finished sends are only noted under a lock, and handleAsyncUpdate then
 * works through them on the message thread: finished sends, kept changes, parameter values,
 * listeners. User changes go through setValue, which tracks them in requested, inFlight and
 * deferred; getValue reads from these before it asks the service. Undo and redo replay recorded
 * steps along the same path, with recording switched off.
 */
#include "ParameterModel.h"

#include "SignalChainTables.h"
#include "VelorixData.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Velorix
{
using State = VelorixEditorService::State;

namespace
{
// States after which a kept change can never be sent: the unit has left or
// the service failed, so the control goes back to what the unit holds.
bool dropsKeptChanges(State state)
{
    return state == State::Disconnected || state == State::Error || state == State::UpdateRequired;
}
} // namespace

// ---------------------------------------------------------------------------
// Subscription

ParameterModel::Subscription::Subscription(Subscription&& other) noexcept
    : model(std::exchange(other.model, nullptr)), token(other.token)
{
}

ParameterModel::Subscription& ParameterModel::Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other)
    {
        // The subscription held until now has to end here, since its token is about to be
        // overwritten and could no longer be unsubscribed.
        reset();
        model = std::exchange(other.model, nullptr);
        token = other.token;
    }
    return *this;
}

void ParameterModel::Subscription::reset()
{
    // The pointer is cleared before the call, so a second reset does nothing.
    if (model != nullptr)
        std::exchange(model, nullptr)->unsubscribe(token);
}

// ---------------------------------------------------------------------------
// Life

ParameterModel::ParameterModel(VelorixEditorService& serviceToUse) : service(serviceToUse)
{
    inbox->model = this;
    service.addListener(this);
    // Schedules a first pass that reports the status, even if the service sends no notice.
    record([](PendingUpdates& updates) { updates.statusChanged = true; });
}

ParameterModel::~ParameterModel()
{
    // The order matters. First no new notices arrive, then completion callbacks find a null model,
    // and only then is the pending pass cancelled, because until that point another thread could
    // still trigger one.
    service.removeListener(this);
    {
        std::lock_guard<std::mutex> lock(inbox->lock);
        inbox->model = nullptr;
    }
    cancelPendingUpdate();
}

// ---------------------------------------------------------------------------
// Reading

bool ParameterModel::getInfo(int32_t id, ParameterInfo& info) const
{
    return service.getParameterInfo(id, info).ok;
}

double ParameterModel::unitValue(int32_t id) const
{
    ParameterValue value;
    return service.getParameterValue(id, value).ok ? value.value : 0.0;
}

double ParameterModel::getValue(int32_t id) const
{
    // With the unit at 3 and a change to 5 on its way, this returns 5, so a following step starts
    // from 5.
    if (const auto kept = deferred.find(id); kept != deferred.end())
        return kept->second;
    if (const auto asked = requested.find(id); asked != requested.end())
        return asked->second;
    return unitValue(id);
}

bool ParameterModel::isInGesture(int32_t id) const
{
    return gestures.count(id) != 0;
}

bool ParameterModel::hasUnconfirmedChange(int32_t id) const
{
    return deferred.count(id) != 0 || inFlight.count(id) != 0;
}

// ---------------------------------------------------------------------------
// Writing

void ParameterModel::setValue(int32_t id, double value)
{
    // Read before requested is overwritten, otherwise the undo step would lead back to the new
    // value.
    const double before = getValue(id);
    requested[id] = value;
    // While a change of this id is kept, a newer one replaces it instead of being sent past it.
    // With 4 kept, a call with 6 leaves only 6 to send.
    if (deferred.count(id) != 0 || !send(id, value))
    {
        if (dropsKeptChanges(service.getState()))
        {
            // Nothing will take the change: show what the unit holds.
            requested.erase(id);
            // Returning from this branch also keeps the change out of the history.
            deferred.erase(id);
            publish(id, false);
            return;
        }
        deferred[id] = value;
        // The service may have turned Ready since it refused, so a pass is scheduled to look at
        // the state again.
        record([](PendingUpdates& updates) { updates.statusChanged = true; });
    }
    if (!replaying)
        history.record(id, before, value);
    publish(id, false);
}

bool ParameterModel::chooseCabinet(int32_t value)
{
    const double before = getValue(ParameterId::cabinetChoice);
    // Shared between the service call and the history step, so that undo can later hand the same
    // object to restoreCurrentCabinet.
    auto replaced = std::make_shared<VelorixEditorService::ReplacedCabinet>();
    if (!service.setCurrentCabinetByID(value, replaced).ok)
        return false;
    if (!replaying)
        history.record(ParameterId::cabinetChoice, before, double(value), std::move(replaced));
    return true;
}

bool ParameterModel::undo()
{
    const auto step = history.undo();
    if (!step)
        return false;
    // A step the service could not take back stays to be undone.
    if (apply(*step, false))
        return true;
    // Moves the step back to the undo side; the returned step is ignored, so nothing is sent.
    history.redo();
    return false;
}

bool ParameterModel::redo()
{
    const auto step = history.redo();
    if (!step)
        return false;
    if (apply(*step, true))
        return true;
    history.undo();
    return false;
}

bool ParameterModel::apply(const UndoHistory::Step& step, bool forward)
{
    bool applied = true;
    // Stops setValue from recording the replayed values as new user changes.
    replaying = true;
    for (const auto& change : step)
    {
        // The call stands before the && so that it runs even when an earlier change of the step
        // has failed.
        if (change.replacedCabinet != nullptr)
            applied = applyCabinet(change, forward) && applied;
        else
            setValue(change.id, forward ? change.after : change.before);
    }
    replaying = false;
    return applied;
}

// Undo puts back what the choice replaced; redo makes the choice again.
bool ParameterModel::applyCabinet(const UndoHistory::Change& change, bool forward)
{
    if (forward)
        return service.setCurrentCabinetByID(int32_t(change.after), change.replacedCabinet).ok;
    return service.restoreCurrentCabinet(change.replacedCabinet).ok;
}

void ParameterModel::recordStep(const std::vector<std::pair<int32_t, double>>& changes)
{
    // Nothing is sent here. The earlier values come from getValue, so this has to run while the
    // model still shows them.
    history.beginStep();
    for (const auto& [id, value] : changes)
        history.record(id, getValue(id), value);
    history.endStep();
}

bool ParameterModel::send(int32_t id, double value)
{
    ParameterInfo info;
    // The value cannot be sent without the parameter's kind; setValue treats this false like a
    // refusal by the service.
    if (!getInfo(id, info))
        return false;
    // The callback holds its own reference to the inbox because it may run after the model is
    // gone. It triggers the pass while still holding the lock, so the destructor cannot clear the
    // model between the check and the trigger.
    auto shared = inbox;
    auto onDone = [shared, id] {
        std::lock_guard<std::mutex> lock(shared->lock);
        if (shared->model == nullptr)
            return;
        shared->completedSends.push_back(id);
        shared->model->triggerAsyncUpdate();
    };
    if (!service.setParameterValue(id, ParameterValue{info.kind, value}, onDone).ok)
        return false;
    // Counted up here and down in completeSends, both on the message thread, so even a send that
    // finishes at once is counted before its completion is handled.
    ++inFlight[id];
    return true;
}

void ParameterModel::setValues(const std::vector<std::pair<int32_t, double>>& changes)
{
    history.beginStep();
    for (const auto& [id, value] : changes)
        setValue(id, value);
    history.endStep();
}

void ParameterModel::stepValue(int32_t id, int steps)
{
    ParameterInfo info;
    if (!getInfo(id, info))
        return;
    const double step = info.step > 0.0 ? info.step : 1.0;
    // At 9.8 with a step of 0.5 and a maximum of 10, one step gives 10.3 and is held at 10. The
    // minimum must not exceed the maximum, as std::clamp requires.
    const double next = std::clamp(getValue(id) + step * steps, info.minimum.value, info.maximum.value);
    setValue(id, next);
}

void ParameterModel::beginGesture(int32_t id)
{
    ++gestures[id];
    history.beginStep();
}

void ParameterModel::endGesture(int32_t id)
{
    const auto gesture = gestures.find(id);
    if (gesture == gestures.end())
        return;
    // Runs for each nested end, since every beginGesture opened a history step of its own.
    history.endStep();
    if (--gesture->second > 0)
        return;
    gestures.erase(gesture);
    // With a change still on its way or kept, the requested value stays until completeSends or
    // applyStatePolicy settles it.
    if (!hasUnconfirmedChange(id))
    {
        requested.erase(id);
        publish(id, false);
    }
}

// ---------------------------------------------------------------------------
// Publishing

ParameterModel::Subscription ParameterModel::subscribe(int32_t id, ValueCallback callback)
{
    const uint64_t token = nextToken++;
    auto& subscriber = subscribers[token];
    subscriber.id = id;
    subscriber.callback = std::move(callback);
    // Runs before the caller holds the Subscription, so the callback cannot rely on having it yet.
    subscriber.callback(getValue(id), true);
    return Subscription(*this, token);
}

void ParameterModel::unsubscribe(uint64_t token)
{
    subscribers.erase(token);
}

void ParameterModel::addListener(Listener* listener)
{
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void ParameterModel::removeListener(Listener* listener)
{
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void ParameterModel::publish(int32_t id, bool infoChanged)
{
    // A callback may end subscriptions (a page rebuilding its controls), so
    // each is looked up again before it is called.
    std::vector<uint64_t> tokens;
    for (const auto& entry : subscribers)
        if (entry.second.id == id)
            tokens.push_back(entry.first);
    const double value = getValue(id);
    for (const uint64_t token : tokens)
        if (const auto found = subscribers.find(token); found != subscribers.end())
        {
            // Copied because the callback may end its own subscription, which would destroy the
            // stored function while it runs.
            const auto callback = found->second.callback;
            callback(value, infoChanged);
        }
}

void ParameterModel::publishEveryId(bool infoChanged)
{
    // A set, because publish already reaches every subscriber of an id.
    std::set<int32_t> ids;
    for (const auto& entry : subscribers)
        ids.insert(entry.second.id);
    // Unlike publishChanged, this does not skip ids with unconfirmed changes: getValue still
    // returns the user's value for them, and their description may have changed.
    for (const int32_t id : ids)
        if (!isInGesture(id))
            publish(id, infoChanged);
}

// ---------------------------------------------------------------------------
// Notices (the service's threads)

void ParameterModel::record(const std::function<void(PendingUpdates&)>& change)
{
    record(change, {});
}

void ParameterModel::record(const std::function<void(PendingUpdates&)>& change,
                            const std::function<void(PendingParameters&)>& parameters)
{
    {
        // Both functions run under this lock, so they must not call record themselves; std::mutex
        // cannot be locked twice by one thread.
        std::lock_guard<std::mutex> lock(pendingLock);
        change(pending);
        if (parameters)
            parameters(pendingParameters);
    }
    triggerAsyncUpdate();
}

void ParameterModel::allDataChanged()
{
    record([](PendingUpdates& updates) { updates.markAll(presetCount, userCabinetCount); },
           [](PendingParameters& parameters) { parameters.all = parameters.withInfo = true; });
}

void ParameterModel::stateChanged(State state)
{
    // A refresh may end before the next pass sees it running: remember it.
    const bool refreshing = state == State::Refreshing;
    record([refreshing](PendingUpdates& updates) {
        updates.statusChanged = true;
        if (refreshing)
            updates.wasRefreshing = true;
    });
}

void ParameterModel::presetEntryChanged(int32_t index)
{
    record([index](PendingUpdates& updates) { updates.presetRows.push_back(index); });
}

void ParameterModel::currentPresetIndexChanged(int32_t)
{
    record([](PendingUpdates& updates) { updates.currentIndexChanged = updates.presetStateChanged = true; });
}

void ParameterModel::userCabinetEntryChanged(int32_t index)
{
    record([index](PendingUpdates& updates) { updates.cabinetRows.push_back(index); });
}

void ParameterModel::parameterChanged(int32_t id, const VelorixParamMap::ParameterValue&)
{
    record([](PendingUpdates& updates) { updates.presetStateChanged = true; },
           [id](PendingParameters& parameters) { parameters.changed.push_back(id); });
}

void ParameterModel::currentPresetChanged()
{
    record([](PendingUpdates& updates) { updates.presetStateChanged = true; },
           [](PendingParameters& parameters) { parameters.all = parameters.withInfo = true; });
}

void ParameterModel::unsavedEditsDiscarded(int32_t slot, const VelorixData::Preset& edits)
{
    record([slot, &edits](PendingUpdates& updates) { updates.discardedEdits.push_back({slot, edits}); });
}

void ParameterModel::operationFailed(const std::string& message)
{
    record([&message](PendingUpdates& updates) {
        updates.failures.push_back(message);
        updates.statusChanged = true;
    });
}

void ParameterModel::libraryModeChanged(bool)
{
    // Another preset: the history starts again.
    record([](PendingUpdates& updates) {
        updates.libraryModeChanged = updates.statusChanged = true;
        updates.currentIndexChanged = updates.presetStateChanged = true;
    });
}

// ---------------------------------------------------------------------------
// The update pass (message thread)

void ParameterModel::handleAsyncUpdate()
{
    ++updatePassCount;
    // Comes first so that ids whose last send has finished no longer count as unconfirmed when
    // publishChanged checks them.
    completeSends();
    PendingUpdates taken;
    PendingParameters parameters;
    {
        // The collected changes are moved out under the lock and handled after it is released, so
        // callbacks may record new ones for a later pass.
        std::lock_guard<std::mutex> lock(pendingLock);
        taken = pending.takeOver();
        parameters = std::exchange(pendingParameters, {});
    }
    if (taken.statusChanged)
        applyStatePolicy();
    // Another preset, or the same one read again: earlier edits no longer
    // apply to what the unit holds.
    if (taken.currentIndexChanged)
        history.clear();
    publishChanged(parameters);
    // Iterates over a copy and checks the live list, so a listener removed during the pass is not
    // called and one added waits for the next.
    const auto toTell = listeners;
    for (auto* listener : toTell)
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
            listener->modelUpdated(taken);
}

void ParameterModel::completeSends()
{
    std::vector<int32_t> completed;
    {
        std::lock_guard<std::mutex> lock(inbox->lock);
        completed.swap(inbox->completedSends);
    }
    for (const int32_t id : completed)
    {
        const auto flight = inFlight.find(id);
        // After three quick sends of one id the first two completions only lower the count to 1,
        // and the third goes on to publish.
        if (flight == inFlight.end() || --flight->second > 0)
            continue;
        inFlight.erase(flight);
        // A kept change or a running drag still owns the shown value, so requested is left alone.
        if (deferred.count(id) != 0 || isInGesture(id))
            continue;
        // The last change is done: from here on the unit's value counts.
        requested.erase(id);
        publish(id, false);
    }
}

void ParameterModel::applyStatePolicy()
{
    if (deferred.empty())
        return;
    const State state = service.getState();
    if (state == State::Ready)
    {
        // Emptied before sending, so that changes refused again can be put back to wait for
        // another status change.
        const auto toSend = std::exchange(deferred, {});
        for (const auto& change : toSend)
            if (!send(change.first, change.second))
                deferred.insert(change);
        return;
    }
    if (!dropsKeptChanges(state))
        return;
    const auto dropped = std::exchange(deferred, {});
    // An id with an accepted send still out keeps its requested value until completeSends clears
    // it.
    for (const auto& change : dropped)
        if (inFlight.count(change.first) == 0)
            requested.erase(change.first);
    // A separate loop, so callbacks run only after all the dropped values have been cleared.
    for (const auto& change : dropped)
        publish(change.first, false);
}

void ParameterModel::publishChanged(const PendingParameters& taken)
{
    if (taken.all)
    {
        publishEveryId(taken.withInfo);
        return;
    }
    // Several notices for one id within a pass lead to a single publish.
    std::set<int32_t> ids(taken.changed.begin(), taken.changed.end());
    for (const int32_t id : ids)
        // A confirmation while the user drags, or while later changes are on
        // their way, would move the control backwards: it waits for them.
        if (!isInGesture(id) && !hasUnconfirmedChange(id))
            publish(id, taken.withInfo);
}
} // namespace Velorix

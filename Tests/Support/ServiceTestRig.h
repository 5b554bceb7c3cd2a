#pragma once

#include "FastServiceClock.h"
#include "MessageType.h"
#include "VelorixEditorService.h"
#include "VirtualUnitHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace Velorix
{
// States print by number in failure messages.
inline void PrintTo(VelorixEditorService::State state, std::ostream* out)
{
    *out << "State(" << int(state) << ")";
}
} // namespace Velorix

namespace Velorix::Testing
{
// Records every notice of the service; thread-safe.
class RecordingListener : public VelorixEditorService::Listener
{
public:
    using State = VelorixEditorService::State;

    void allDataChanged() override { add("allData", 0); }
    void stateChanged(State state) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        states.push_back(state);
        events.push_back({"state", int(state)});
    }
    void presetEntryChanged(int32_t index) override
    {
        add("presetEntry", index);
        std::function<void(int)> hook;
        {
            std::lock_guard<std::mutex> lock(mutex);
            hook = onPresetEntry;
        }
        if (hook)
            hook(index);
    }
    void currentPresetIndexChanged(int32_t index) override { add("currentIndex", index); }
    void userCabinetEntryChanged(int32_t index) override { add("cabinetEntry", index); }
    void parameterChanged(int32_t id, const ParameterValue& value) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back({"parameter", id});
        parameterValues.push_back(value);
    }
    void currentPresetChanged() override { add("currentPreset", 0); }
    void unsavedEditsDiscarded(int32_t slot, const VelorixData::Preset& edits) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back({"editsDiscarded", slot});
        discarded.push_back(edits);
    }
    std::vector<VelorixData::Preset> discardedEdits() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return discarded;
    }
    void operationFailed(const std::string& message) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        failures.push_back(message);
    }
    std::vector<std::string> failureList() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return failures;
    }

    int count(const std::string& kind) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const auto& event : events)
            n += event.kind == kind ? 1 : 0;
        return n;
    }
    std::vector<State> stateHistory() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return states;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.clear();
        states.clear();
        parameterValues.clear();
        failures.clear();
    }
    // Runs on the thread that reports a preset entry.
    void setOnPresetEntry(std::function<void(int)> hook)
    {
        std::lock_guard<std::mutex> lock(mutex);
        onPresetEntry = std::move(hook);
    }

    struct Event
    {
        std::string kind;
        int value;
    };

    std::vector<Event> eventList() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }

private:
    void add(const char* kind, int value)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back({kind, value});
    }

    mutable std::mutex mutex;
    std::vector<Event> events;
    std::vector<State> states;
    std::vector<ParameterValue> parameterValues;
    std::vector<VelorixData::Preset> discarded;
    std::vector<std::string> failures;
    std::function<void(int)> onPresetEntry;
};

// An operation failed with `error` while the unit stayed attached, and the
// service brought the link back: it reported the Error, then came back to
// `resting` (Ready, or UpdateRequired for a unit awaiting an update) with
// the error kept and told to the listeners.
inline ::testing::AssertionResult recoveredFrom(const VelorixEditorService& service,
                                                const RecordingListener& listener, const std::string& error,
                                                VelorixEditorService::State resting = VelorixEditorService::State::Ready)
{
    const auto states = listener.stateHistory();
    const auto failures = listener.failureList();
    if (std::find(states.begin(), states.end(), VelorixEditorService::State::Error) == states.end())
        return ::testing::AssertionFailure() << "no Error was reported";
    if (service.getState() != resting)
        return ::testing::AssertionFailure() << "state " << int(service.getState()) << ", not " << int(resting)
                                             << " (" << service.getErrorMessage() << ")";
    if (service.getErrorMessage() != error)
        return ::testing::AssertionFailure() << "error \"" << service.getErrorMessage() << "\"";
    if (failures.empty() || failures.back() != error)
        return ::testing::AssertionFailure() << "the listeners were not told of \"" << error << "\"";
    return ::testing::AssertionSuccess();
}

// Polls until the condition holds or the time is up.
inline bool eventually(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// A one-shot flag for completion callbacks.
struct DoneFlag
{
    std::shared_ptr<std::atomic<bool>> flag = std::make_shared<std::atomic<bool>>(false);

    VelorixEditorService::Done callback() const
    {
        auto f = flag;
        return [f] { *f = true; };
    }
    bool wait(int timeoutMs = 10000) const
    {
        auto f = flag;
        return eventually([f] { return f->load(); }, timeoutMs);
    }
    bool isSet() const { return flag->load(); }
};

// The service on an in-process virtual unit, with a fast clock and short
// protocol time-outs. Destroyed service first, then the link, then the clock.
struct ServiceTestRig
{
    static ProtocolTimeouts shortTimeouts() { return {150, 300}; }

    // `clockSpeedup`: how much faster than real time the service's pauses
    // and time limits run.
    explicit ServiceTestRig(VirtualUnitConfig config = {}, std::optional<VersionInfo> minimum = std::nullopt,
                            int clockSpeedup = 1000)
        : clock(clockSpeedup), link(std::move(config), shortTimeouts(), 20), service(minimum, clock)
    {
        service.addListener(&listener);
    }

    ~ServiceTestRig()
    {
        service.disconnect();
        service.removeListener(&listener);
    }

    bool attach()
    {
        if (!link.waitUntilOpen())
            return false;
        return service.connectProtocol(link.protocol.get()).ok;
    }

    // Attaches, waits for ready and refreshes everything.
    bool attachAndRefresh()
    {
        if (!attach())
            return false;
        DoneFlag ready;
        if (!service.beginWaitForReady(ready.callback()).ok || !ready.wait())
            return false;
        if (service.getState() != VelorixEditorService::State::Ready)
            return false;
        DoneFlag refreshed;
        if (!service.beginRefreshAll(refreshed.callback()).ok || !refreshed.wait())
            return false;
        return service.getState() == VelorixEditorService::State::Ready;
    }

    // Waits until no task is queued or running.
    bool waitIdle(int timeoutMs = 10000)
    {
        return eventually([this] { return !service.isBusy(); }, timeoutMs);
    }

    // Host messages of one type received by the unit since the last clear.
    int messagesOfType(uint8_t type) const
    {
        int n = 0;
        for (const auto& message : link.unit->hostMessages())
            n += !message.empty() && message[0] == type ? 1 : 0;
        return n;
    }

    // Read requests of one block type received since the last clear.
    int readsOf(DataBlockType type) const { return blockMessages(READ_REQUEST, type); }
    // Block writes (transfer ends) of one block type since the last clear.
    int writesOf(DataBlockType type) const { return blockMessages(TRANSFER_END, type); }

    int blockMessages(uint8_t messageType, DataBlockType type) const
    {
        int n = 0;
        for (const auto& message : link.unit->hostMessages())
            n += message.size() > 2 && message[0] == messageType && message[2] == uint8_t(type) ? 1 : 0;
        return n;
    }

    // The service is usable after a fault: accessors answer, no task is
    // left running, and detaching returns.
    ::testing::AssertionResult settledAfterFault()
    {
        if (!waitIdle())
            return ::testing::AssertionFailure() << "a task is still running";
        (void)service.getErrorMessage();
        (void)service.getCurrentPreset();
        service.disconnect();
        if (service.getState() != VelorixEditorService::State::Disconnected)
            return ::testing::AssertionFailure() << "disconnect did not detach";
        return ::testing::AssertionSuccess();
    }

    FastServiceClock clock;
    VirtualUnitHarness link;
    VelorixEditorService service;
    RecordingListener listener;
};
} // namespace Velorix::Testing

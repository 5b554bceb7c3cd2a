#pragma once

#include "PendingUpdates.h"
#include "UndoHistory.h"
#include "VelorixEditorService.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace Velorix
{
// The interface's one view of the unit's parameters, on the message thread.
//
// It is the service's listener for the whole interface: notices arrive on
// the service's threads, are recorded under a lock and drawn by one update
// pass on the message thread, which publishes the value of every changed
// parameter to its subscribers and then hands the rest of the pass (preset
// rows, states, the chain) to the model's listeners.
//
// It also owns the write policy, so that what a control shows is always
// either the unit's value or a change on its way to the unit:
// - during a gesture (a drag) on an id, confirmations for that id are not
//   published; when the gesture ends the unit's value is shown;
// - while changes of an id are on their way, the latest value the user asked
//   for is the id's value, so stepping controls step from it and quick
//   clicks all count; when the last of them is done, the unit's value is
//   published;
// - a change the service refuses because it is busy is kept (the latest per
//   id) and sent once the service is Ready again; if the unit leaves or the
//   service fails instead, it is dropped and the unit's value shown.
//
// Every change the user makes through it is kept in an undo history: a
// gesture is one step, as is each other change. The history belongs to the
// current preset and is cleared when another preset becomes current or the
// preset is read again from the unit.
class ParameterModel : public VelorixEditorService::Listener, private juce::AsyncUpdater
{
public:
    // Called with the value to show and whether the parameter's description
    // (range, choices) may have changed too. Message thread.
    using ValueCallback = std::function<void(double value, bool infoChanged)>;

    // Keeps one subscription alive; unsubscribes when destroyed or reset.
    class Subscription
    {
    public:
        Subscription() = default;
        ~Subscription() { reset(); }
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

        void reset();
        bool isActive() const { return model != nullptr; }

    private:
        friend class ParameterModel;
        Subscription(ParameterModel& owner, uint64_t key) : model(&owner), token(key) {}

        ParameterModel* model = nullptr;
        uint64_t token = 0;
    };

    // Told after each update pass, once the parameters are published, of
    // everything else the pass collected. Message thread.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void modelUpdated(const PendingUpdates& changes) = 0;
    };

    // The service must outlive the model.
    explicit ParameterModel(VelorixEditorService& service);
    ~ParameterModel() override;

    ParameterModel(const ParameterModel&) = delete;
    ParameterModel& operator=(const ParameterModel&) = delete;

    VelorixEditorService& getService() { return service; }

    // --- Reading (message thread) ---
    bool getInfo(int32_t id, ParameterInfo& info) const;
    // What a control of `id` shows: a change on its way or kept for later,
    // else the unit's value (0 when the service has none).
    double getValue(int32_t id) const;

    // --- Writing (message thread) ---
    // Sends the user's choice for `id` to the unit.
    void setValue(int32_t id, double value);
    // Sends several choices as one step of the history.
    void setValues(const std::vector<std::pair<int32_t, double>>& changes);
    // Sends the id's value plus `steps` times its step (1 when it has none),
    // kept within its range.
    void stepValue(int32_t id, int steps);
    // Chooses the current preset's cabinet (a value of the cabinet
    // parameter) as one step of the history: its undo puts back the cabinet
    // the unit played before. False when the service cannot start it.
    bool chooseCabinet(int32_t value);
    // Brackets a continuous change (a drag) of `id`; gestures may nest.
    void beginGesture(int32_t id);
    void endGesture(int32_t id);
    bool isInGesture(int32_t id) const;
    // Whether a change of `id` is on its way or waits for the service.
    bool hasUnconfirmedChange(int32_t id) const;

    // --- Undo (message thread) ---
    // Sends the earlier (or again the later) values of the last step, as
    // any change is sent; false when there is no step, or when the service
    // cannot take a cabinet change now (the step stays where it was).
    bool undo();
    bool redo();
    bool canUndo() const { return history.canUndo(); }
    bool canRedo() const { return history.canRedo(); }
    // Records changes made past the model (a paste) as one step, each from
    // the value it shows now.
    void recordStep(const std::vector<std::pair<int32_t, double>>& changes);

    // --- Publishing (message thread) ---
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    // Records something for the next pass and schedules it. Any thread.
    void record(const std::function<void(PendingUpdates&)>& change);
    // Runs the update pass now if one is pending (message thread; for tests
    // and benchmarks).
    void flushUpdates() { handleUpdateNowIfNeeded(); }
    int getUpdatePassCount() const { return updatePassCount; }
    size_t getSubscriberCount() const { return subscribers.size(); }

private:
    // Controls bind through attachments only.
    friend class ParameterAttachment;

    // The callback is called with the value now and after every pass that
    // changes it, until the subscription ends.
    [[nodiscard]] Subscription subscribe(int32_t id, ValueCallback callback);

    struct Subscriber
    {
        int32_t id = 0;
        ValueCallback callback;
    };

    // The parameters the next pass publishes (guarded by pendingLock).
    struct PendingParameters
    {
        std::vector<int32_t> changed;
        bool all = false;
        bool withInfo = false;
    };
    // Records for the next pass: `parameters` under the same lock.
    void record(const std::function<void(PendingUpdates&)>& change,
                const std::function<void(PendingParameters&)>& parameters);

    // What finishes on the service's threads for the next pass: the ids whose
    // sends are done. Shared with the sends' completion callbacks, which may
    // outlive the model.
    struct Inbox
    {
        std::mutex lock;
        ParameterModel* model = nullptr;
        std::vector<int32_t> completedSends;
    };

    // --- VelorixEditorService::Listener (the service's threads: record and trigger only) ---
    void allDataChanged() override;
    void stateChanged(VelorixEditorService::State state) override;
    void presetEntryChanged(int32_t index) override;
    void currentPresetIndexChanged(int32_t index) override;
    void userCabinetEntryChanged(int32_t index) override;
    void parameterChanged(int32_t id, const VelorixParamMap::ParameterValue& value) override;
    void currentPresetChanged() override;
    void unsavedEditsDiscarded(int32_t slot, const VelorixData::Preset& edits) override;
    void operationFailed(const std::string& message) override;
    void libraryModeChanged(bool on) override;

    void handleAsyncUpdate() override;
    void completeSends();
    void applyStatePolicy();
    void publishChanged(const PendingParameters& taken);
    void publish(int32_t id, bool infoChanged);
    void publishEveryId(bool infoChanged);
    bool send(int32_t id, double value);
    double unitValue(int32_t id) const;
    // False when a cabinet change of the step could not be started.
    bool apply(const UndoHistory::Step& step, bool forward);
    bool applyCabinet(const UndoHistory::Change& change, bool forward);
    void unsubscribe(uint64_t token);

    VelorixEditorService& service;
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();

    std::mutex pendingLock;
    PendingUpdates pending;
    PendingParameters pendingParameters;

    // Message thread only.
    std::map<uint64_t, Subscriber> subscribers;
    uint64_t nextToken = 1;
    std::vector<Listener*> listeners;
    std::map<int32_t, double> requested; // the latest value asked for, while on its way
    std::map<int32_t, int> inFlight;     // sends queued and not yet done
    std::map<int32_t, double> deferred;  // refused while busy, to send when Ready
    std::map<int32_t, int> gestures;
    UndoHistory history;
    bool replaying = false;
    int updatePassCount = 0;
};
} // namespace Velorix

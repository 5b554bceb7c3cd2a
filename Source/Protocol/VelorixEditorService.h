#pragma once

#include "ParameterSet.h"
#include "ParameterValue.h"
#include "Result.h"
#include "ServiceClock.h"
#include "TaskQueue.h"
#include "VelorixData.h"
#include "VelorixParamMap.h"
#include "VelorixProtocol.h"
#include "VersionInfo.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Velorix
{
class BootloaderDevice;

// The single owner of the attachment to the unit and of the editor's mirror
// of it: preset and user cabinet slots, the current preset, the globals, the
// amp-model list (in the parameter map) and the firmware versions.
//
// Every operation that talks to the unit runs as a task on the service's
// worker thread, one at a time. Operations named begin... (and the other
// task starters) return only whether their task could be queued; a failure
// inside a long operation puts the service in State::Error with its message.
//
// Locks, in the order they may be taken: the data lock, then the map lock or
// the task queue's lock. The listener lock is held while a notice goes
// through the listener list and is never taken with the data lock held. No
// lock is held while the protocol is used.
class VelorixEditorService : public VelorixProtocol::Handler
{
public:
    enum class State : int32_t
    {
        Disconnected = 0,
        Ready = 1,
        UpdateRequired = 2,
        Connecting = 3,
        Refreshing = 4,
        BackingUp = 5,
        Restoring = 6,
        UpdatingFirmware = 7,
        Saving = 10,
        UpdatingPresets = 11,
        WaitingForBootloader = 12,
        Error = 13
    };

    enum class EntryState : int32_t
    {
        Unloaded = 0, // nothing read yet
        Stale = 1,    // a refresh has started; the name is old
        Loading = 2,  // the name is being read
        Valid = 3
    };

    struct SlotEntry
    {
        int32_t index = 0;
        EntryState state = EntryState::Unloaded;
        std::string name;
    };

    // Called on whichever thread made the change, mostly the worker, with
    // the listener lock held. A listener must not block, must not add or
    // remove listeners, and hands display work to its own thread; it may
    // call the service's accessors.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void allDataChanged() = 0;
        virtual void stateChanged(State state) = 0;
        virtual void presetEntryChanged(int32_t index) = 0;
        virtual void currentPresetIndexChanged(int32_t index) = 0;
        virtual void userCabinetEntryChanged(int32_t index) = 0;
        virtual void parameterChanged(int32_t id, const VelorixParamMap::ParameterValue& value) = 0;
        virtual void currentPresetChanged() = 0;
        // The unit changed preset (a footswitch) while the editor held
        // unsaved edits of the preset in `slot`: the unit has dropped them,
        // and `edits` is that preset as the editor held it.
        virtual void unsavedEditsDiscarded(int32_t slot, const VelorixData::Preset& edits)
        {
            (void)slot;
            (void)edits;
        }
        // A long operation failed with `message` while the unit stayed
        // attached, and the service brought the link back: it is Ready
        // again (after the Error it reported), and what a write may have
        // moved is being read again.
        virtual void operationFailed(const std::string& message) { (void)message; }
        // Library mode started or ended.
        virtual void libraryModeChanged(bool on) { (void)on; }
    };

    // All parameters of one effect block, with the preset's cabinet when the
    // block includes the cabinet choice.
    struct CopiedParameterData
    {
        std::map<int32_t, ParameterValue> values;
        std::optional<VelorixData::Cabinet> cabinet;
    };

    // One entry of the cabinet menu: a value of the cabinet parameter and
    // its label.
    struct CabinetChoice
    {
        int32_t value = 0;
        std::string label;
    };

    struct CabinetChoices
    {
        std::vector<CabinetChoice> ampCabinets;
        std::vector<CabinetChoice> userCabinets;
        std::vector<CabinetChoice> presetCabinets;
    };

    // What a restore writes back to the unit.
    struct RestoreOptions
    {
        bool presets = false;
        bool cabinets = false;
        bool globals = false;
        bool ampModels = false;
    };

    using Task = TaskQueue::Task;
    using Work = Task::Work;
    using Done = Task::Done;
    using Progress = std::function<void(double)>;
    using PresetCallback = std::function<void(const VelorixData::Preset&)>;
    using CopyCallback = std::function<void(CopiedParameterData)>;
    using CabinetCallback = std::function<void(const VelorixData::Cabinet&)>;
    using ArchiveCallback = std::function<void(const VelorixData::Archive&)>;

    static constexpr int workingCopyPresetIndex = 128;
    static constexpr int64_t readyWaitLimitMs = 15000;
    static constexpr int64_t notReadyPauseMs = 500;
    static constexpr int64_t settlePauseMs = 3000;
    static constexpr int64_t pastePacingMs = 100;
    static constexpr int64_t reconnectPollMs = 500;
    static constexpr int64_t reconnectLimitMs = 30000;
    static constexpr int64_t afterSystemUpdatePauseMs = 3000;
    // Following the unit: how often an idle service asks which preset the
    // unit plays, and how long the unit's notifications must have been quiet
    // before the working copy is read again.
    static constexpr int64_t followPollMs = 500;
    static constexpr int64_t notificationSettleMs = 300;
    // Bringing a failed link back: pings tried, and the pause between them.
    static constexpr int recoveryPings = 3;
    static constexpr int64_t recoveryPauseMs = 500;
    // The error when a failed link could not be brought back; a service
    // that follows the unit leaves it on its own once the unit answers.
    static constexpr const char* unitDoesNotAnswer = "The unit does not answer";

    // Without minimum versions every unit counts as up to date. The clock
    // must outlive the service.
    explicit VelorixEditorService(std::optional<VersionInfo> minimumVersions = std::nullopt,
                                  ServiceClock& clock = ServiceClock::system());
    ~VelorixEditorService() override;

    VelorixEditorService(const VelorixEditorService&) = delete;
    VelorixEditorService& operator=(const VelorixEditorService&) = delete;

    // Whether the service follows what the player does on the unit itself:
    // while idle it polls the preset the unit plays, and it re-reads the
    // working copy after the unit's notifications. Takes effect at the next
    // attachment. Off by default.
    void setFollowUnit(bool follow);

    // --- Attachment (the application's device thread) ---
    Result connectProtocol(VelorixProtocol* protocol);
    Result connectBootloader(BootloaderDevice* device);
    // Waits for the running task to return; holds no lock meanwhile.
    void disconnect();

    // --- Listeners (any thread but a listener callback) ---
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    // --- State (any thread) ---
    State getState() const;
    std::string getErrorMessage() const;
    // How many errors the service has reported since it was made. An
    // operation failed when the count moved while it ran, even when the
    // link was brought back and the service is Ready again.
    uint64_t getErrorCount() const;
    // Whether a long operation could start now (Ready, or a lost link the
    // operation would first bring back).
    bool canStartTask() const;
    // Whether a backup could start now: as canStartTask(), and also on a
    // unit in normal mode that waits for a firmware update or was left in
    // Error; the backup leaves the state as it found it.
    bool canBackUp() const;
    // Whether a firmware update could start now.
    bool canStartFirmwareUpdate() const;
    bool isCurrentPresetModified() const;
    Result cancelAll();
    // Whether a task is queued or running.
    bool isBusy() const;
    // Whether a preset change asked for by the editor is on its way.
    bool isChangingPreset() const;

    // --- Mirror accessors (any thread; copies) ---
    Result getPresetEntry(int slot, SlotEntry& entry) const;
    Result getUserCabinetEntry(int slot, SlotEntry& entry) const;
    int getCurrentPresetIndex() const;
    VelorixData::Preset getCurrentPreset() const;
    ParameterSet getGlobals() const;
    VersionInfo getUnitVersions() const;
    std::vector<AmpInfo> getAmpList() const;
    std::string formatPresetNumber(int slot) const;
    // A slot as menus and dialogs list it: "001 - Glass Clean".
    std::string presetLine(int slot) const;
    // A copy of the parameter map, with the unit's amp models and cabinet
    // names.
    VelorixParamMap getParameterMap() const;

    // --- Tasks (any thread; the work runs on the worker) ---
    Result startTask(State newState, Work work, Done onDone);
    Result startQuickTask(Work work, Done onDone);

    // --- Connect and refresh ---
    Result beginWaitForReady(Done onDone);
    Result beginRefreshAll(Done onDone);
    // Run inside a task (worker thread).
    Result waitForReady(Task& task);
    Result readCurrentPreset(bool fromWorkingCopy);
    bool versionsSufficient(const VersionInfo& unit) const;

    // --- Parameters ---
    Result getParameterInfo(int32_t id, ParameterInfo& info) const;
    Result getParameterValue(int32_t id, ParameterValue& value) const;
    Result setParameterValue(int32_t id, ParameterValue value, Done onDone);
    Result copyBlockParameters(int32_t block, CopyCallback callback);
    Result pasteParameters(const CopiedParameterData& data);
    // Sends a cabinet to the current preset (runs in Saving).
    Result setCurrentCabinetData(const VelorixData::Cabinet& cabinet);

    // --- Presets ---
    Result setPresetName(int slot, const std::string& name, Done onDone);
    Result setPreset(int slot, const VelorixData::Preset& preset, Done onDone);
    // The callback runs on the worker with the preset read.
    Result getPreset(int slot, PresetCallback callback);
    Result requestChangePreset(int slot);
    // Slot -1 saves into the current preset's own slot.
    Result saveCurrentPresetToLocation(int slot, std::optional<std::string> newName, Done onDone);
    Result saveCurrentPreset(Done onDone);
    Result refreshCurrentPreset();
    // Entry k of toOrder is the slot whose preset ends up in slot k; fromOrder
    // must be 0, 1, 2, ... and toOrder a permutation of it, else nothing
    // starts. `progress` and `onDone` run on the worker; onDone also runs
    // when the reorder fails or is cancelled.
    Result beginReorderPresets(Progress progress, const std::vector<int>& fromOrder, const std::vector<int>& toOrder,
                               int currentSlot, Done onDone);
    // Whether a reorder to `toOrder` writes another preset into `slot`.
    static bool reorderMoves(const std::vector<int>& toOrder, int slot);
    // Turns any cabinet choice but the three fixed ones into -4, the cabinet
    // stored in the preset itself.
    Result fixCabinetId(ParameterSet& params) const;

    // --- Cabinets ---
    Result getCurrentCabinetName(std::string& name) const;
    // The current preset's cabinet with its samples, once they have been
    // read from the unit for this preset (readCurrentCabinetSamples); none
    // before, and none when the read failed.
    std::optional<VelorixData::Cabinet> getCurrentCabinetIfRead() const;
    // Run inside a task (worker): reads the samples of the cabinet the unit
    // plays, unless they were read since the current preset last changed.
    Result readCurrentCabinetSamples();
    // Runs on the caller's thread.
    Result getCabinetChoices(CabinetChoices& choices) const;
    Result setUserCabinetName(int slot, const std::string& name, Done onDone);
    Result setUserCabinet(int slot, const VelorixData::Cabinet& cabinet, Done onDone);
    // The callback runs on the worker with the cabinet read.
    Result getUserCabinet(int slot, CabinetCallback callback);
    // What a cabinet choice replaced: a fixed choice, or the preset's own
    // cabinet with its samples and name. Filled on the worker by the
    // choice's task and read by the task that puts it back.
    struct ReplacedCabinet
    {
        std::mutex lock;
        std::optional<int32_t> fixedChoice;
        std::optional<VelorixData::Cabinet> cabinet;
    };
    // A value of the cabinet parameter: -3 none, -2 filter only, -1 matched,
    // an amp id, 10000 + user cabinet slot or 20000 + preset slot. With
    // `replaced`, the task first keeps what the unit played, so that it can
    // be put back; a failed read then stops the choice.
    Result setCurrentCabinetByID(int32_t value, std::shared_ptr<ReplacedCabinet> replaced = nullptr);
    // Puts back what a choice replaced, once that choice's task has run.
    Result restoreCurrentCabinet(std::shared_ptr<ReplacedCabinet> replaced);

    // --- Library mode ---
    // The current preset becomes `preset`, a preset file's: it is edited as
    // the unit's current preset is, and with a unit attached the unit's
    // working copy plays it (only what differs is sent), while the unit
    // stores nothing. With no unit attached the edits stay in the mirror;
    // a unit attached later is sent the preset after its refresh. A preset
    // change on the unit (a footswitch) ends library mode; its unsaved
    // edits are then reported as discarded.
    Result openLibraryPreset(const VelorixData::Preset& preset, Done onDone = {});
    // Back to the unit: the unit loads its current slot again, dropping the
    // library preset from its working copy, and the mirror reads it. With
    // no unit the current preset is emptied.
    Result leaveLibraryPreset(Done onDone = {});
    bool isLibraryMode() const;

    // --- Compare ---
    // A preset as the editor holds it, with its unsaved-edit flags.
    struct HeldPreset
    {
        VelorixData::Preset preset;
        bool modified = false;
        bool cabinetModified = false;
        // Whether preset.cabinet holds real samples (read from the unit or a
        // file), not the stand-in for samples not read.
        bool cabinetRead = false;
    };
    // The current preset with its flags (and its cabinet's samples once
    // read); what playPreset takes back.
    HeldPreset holdCurrentPreset() const;
    // Makes `held` the current preset and plays it on the unit's working
    // copy: only the values that differ from what the working copy plays now
    // go out (one SET_PARAMETER each), then the preset's own cabinet when it
    // plays one that differs from the cabinet playing now. The slot stays
    // the current one and nothing is stored; a Save stores what then plays.
    // Marks the service as comparing (a read of the working copy then takes
    // the unit's values into the preset, as in library mode) until
    // endComparing(). Needs an attached, ready unit; refused in library mode.
    Result playPreset(const HeldPreset& held, Done onDone = {});
    void endComparing();
    bool isComparing() const;
    // How many exchanges the last playPreset (or library preset) sent: one
    // per SET_PARAMETER message and one per cabinet block written.
    int getLastPlayExchanges() const;
    // The library preset has been written to its file: it counts as saved.
    void markLibraryPresetSaved();

    // --- Backup and restore ---
    // `progress` and `completion` run on the worker; `completion` only when
    // the whole unit was read. `onDone` runs on the worker when the task
    // has ended, however it ended.
    Result beginBackup(Progress progress, ArchiveCallback completion, Done onDone = {});
    // Copies the archive; a successful restore queues a full refresh.
    Result beginRestore(const VelorixData::Archive& archive, RestoreOptions options, Progress progress,
                        Done onDone);
    // The restore proper; run inside a task (worker thread). When `task`
    // is cancelled (a quit), it stops between two entries, before the
    // closing stores: the unit's stored presets, cabinets and globals stay
    // as they were.
    Result restoreArchive(const VelorixData::Archive& archive, const RestoreOptions& options,
                          const Progress& progress, const Task* task = nullptr);
    // Why a backup or restore stopped between two entries.
    static constexpr const char* stoppedAtSafePoint = "Stopped at a safe point";

    // --- Firmware update ---
    // Why an archive made for the virtual unit is refused for any other.
    static constexpr const char* virtualUnitFirmwareRefused =
        "This firmware is for the virtual unit only, not for a real Velorix. Choose a firmware file (.vxu) to "
        "update this unit.";
    // Whether the attached unit may be sent the archive's firmware: fails
    // with virtualUnitFirmwareRefused when the archive is for the virtual
    // unit only and the unit attached is not the virtual unit (or nothing is
    // attached). Touches no unit and no state.
    Result checkFirmwareTarget(const VelorixData::Archive& archive) const;
    // Whether the archive can carry an update through on the unit attached:
    // it holds the DSP images the unit takes and, when the system firmware
    // is to be rewritten, a sound HEX image. Fails with notFirmware for a
    // backup offered as firmware. Touches no unit and no state, so it may
    // run before a safety backup is taken.
    Result checkFirmwareArchive(const VelorixData::Archive& archive) const;
    static constexpr const char* notFirmware =
        "This file is a backup, not firmware. Choose a firmware file (.vxu) to update the unit, or restore the "
        "backup from the Backup page.";
    // May start in Ready, UpdateRequired, or Error with a unit attached.
    // Copies the archive. Refuses at once, before anything is sent, an
    // archive that cannot finish the update; refuses an archive for the
    // virtual unit only as checkFirmwareTarget does, leaving the state as
    // it was. The task checks the unit again before each download.
    Result beginFirmwareUpdate(const VelorixData::Archive& archive, RestoreOptions options, Progress progress,
                               Done onDone);
    // Run inside a task: polls until a new attachment has arrived and is
    // really there (a bootloader at once, a unit in normal mode once it
    // answers a ping), the limit (none: no limit) passes or the task is
    // cancelled.
    Result waitForReconnect(Task& task, std::optional<int64_t> limitMs);

    // Keeps the first `limit` bytes and turns every byte the unit cannot show
    // into '?'.
    static std::string sanitizeName(const std::string& text, size_t limit);

    // VelorixProtocol::Handler (the transport's reader thread).
    void linkStateChanged(LinkState state) override;
    // Only notes the time: the working copy is read once the unit has been
    // quiet for notificationSettleMs.
    void notificationReceived(const uint8_t* payload, size_t length) override;

private:
    // Notices: each takes the listener lock and calls every listener.
    template <typename Call> void notify(Call&& call);
    void notifyAllDataChanged();
    // States are heard in the order they were entered, whichever thread
    // entered them: enterStateLocked() queues the notice under the data
    // lock, deliverStateNotices() hands queued notices out one thread at a
    // time (a thread that finds another delivering leaves its notice to it).
    void enterStateLocked(State newState);
    void deliverStateNotices();
    void notifyPresetEntryChanged(int32_t index);
    void notifyCurrentPresetIndexChanged(int32_t index);
    void notifyUserCabinetEntryChanged(int32_t index);
    void notifyParameterChanged(int32_t id, const ParameterValue& value);
    void notifyCurrentPresetChanged();
    void notifyUnsavedEditsDiscarded(int32_t slot, const VelorixData::Preset& edits);

    void setState(State newState);
    // What a quick task does at its end instead of setState(Ready): tells
    // the listeners Ready again only while nothing else has taken the state
    // over (a long task queued behind the quick one).
    void reannounceReady();
    // Enters Error with the text; Disconnected when the unit was detached.
    void setError(const char* text);
    // Calls setError(text) and returns `result`.
    Result fail(const char* text, Result result);

    VelorixProtocol* attachedProtocol() const;
    std::optional<ParameterInfo> findInfo(int32_t id) const;
    // The mirror of a scope; call with the data lock held.
    ParameterSet* mirrorFor(int32_t scope);
    const ParameterSet* mirrorFor(int32_t scope) const;
    void setEntry(std::vector<SlotEntry>& entries, int slot, EntryState state, const std::string* name);

    // Following the unit (worker, between tasks): returns how long to wait
    // before the next look.
    ServiceClock::Milliseconds followUnit();
    // Re-reads what the unit plays and tells the listeners what changed;
    // a preset change on the unit drops unsaved edits, which are reported.
    Result followWorkingCopy();
    // After a quick exchange failed with the unit still attached: clears
    // the protocol's failure, pings and re-reads the working copy, or puts
    // the service in Error when the unit does not answer.
    void recoverLink();
    void tryRelink(VelorixProtocol& link);
    // A task's work, made to leave a way on when it fails with the unit
    // still attached: recoverFromFailedTask() when it ended in Error, else
    // recoverLink(). A task started from a lost link brings the link back
    // first.
    Work recovering(State taskState, bool relinkFirst, Work work);
    // Clears the protocol's failure and pings until the unit answers, then
    // re-reads the working copy; false when it never answered.
    bool bringLinkBack(VelorixProtocol& link);
    // After a task ended in Error with the unit attached: the link is
    // brought back and the service is Ready again, the error kept as the
    // last one and told to the listeners; a restore or reorder then reads
    // the unit again. A unit that does not answer leaves the service in
    // Error with the link lost, from which the next task (or following)
    // starts by bringing it back.
    void recoverFromFailedTask(State taskState);
    Result relinkBeforeTask();
    // Error with unitDoesNotAnswer, the link marked lost.
    void reportLinkLost();
    void notifyOperationFailed(const std::string& message);
    void notifyLibraryModeChanged(bool on);

    // Refresh steps (worker).
    Result refreshAll(Task& task);
    Result readAmpList(Task& task);
    Result readGlobals();
    Result readSlotNames(Task& task, bool presetSlots);
    Result readPlayingPreset();
    // Which slot the unit plays, and its data (the working copy's, or the
    // stored slot's).
    Result readPlayingData(bool fromWorkingCopy, int& program, VelorixData::Preset& read);
    void updateAssignmentRangeFromMirror(int32_t assignmentId);

    // Parameter steps (worker).
    Result writeParameter(int32_t id, const ParameterValue& value, bool markModified);
    Result changeParameter(int32_t id, const ParameterValue& value);
    Result followAssignment(int32_t assignmentId, int32_t minimumId, int32_t maximumId);
    Result copyBlock(int32_t block, const CopyCallback& callback);
    Result paste(Task& task, const CopiedParameterData& data);
    Result sendCurrentCabinet(const VelorixData::Cabinet& cabinet);
    Result readCurrentCabinet(VelorixData::Cabinet& cabinet);

    // Preset steps (worker).
    Result renamePreset(int slot, const std::string& name);
    Result writePresetParts(int slot, const VelorixData::Preset& preset, bool& isCurrent);
    Result storePreset(int slot, const VelorixData::Preset& preset);
    Result loadStoredSlot(int slot);
    Result reloadCurrentSlot(int slot);
    Result readPresetParts(int slot, VelorixData::Preset& preset);
    Result fetchPreset(int slot, const PresetCallback& callback);
    Result changePresetLoop(Task& task);
    Result saveCurrent(int slot, const std::optional<std::string>& newName);
    Result rereadCurrentPreset();
    // After the current preset was read afresh: clears the modified flags and
    // tells the listeners its index and contents. Worker thread; no lock held.
    void announceCurrentPresetLoaded();
    Result readPresetFrom(int slot, VelorixData::Preset& preset);
    Result writePresetTo(int slot, const VelorixData::Preset& preset);
    // The reorder moves presets with two buffers, A and B, following the
    // permutation's cycles; walkReorder emits the steps, the caller runs
    // (or only counts) them.
    enum class ReorderStep
    {
        ReadA,
        ReadB,
        WriteAThenTakeB, // write A, then A = B
        WriteB
    };
    static Result walkReorder(const std::vector<int>& toOrder, const std::function<Result(ReorderStep, int)>& step);
    static bool validReorder(const std::vector<int>& fromOrder, const std::vector<int>& toOrder);
    Result reorder(Task& task, const Progress& progress, const std::vector<int>& toOrder);
    Result runReorder(Task& task, const Progress& progress, const std::vector<int>& toOrder);
    Result rereadMovedCurrentPreset(const std::vector<int>& toOrder);

    // Library mode and compare steps (worker).
    // What a play is of: "the library preset", "the compared preset".
    struct PlayedPreset
    {
        const char* what;
        const char* failText;
    };
    static constexpr PlayedPreset libraryPresetPlay{"the library preset", "Could not play the library preset"};
    static constexpr PlayedPreset comparedPresetPlay{"the compared preset", "Could not play the compared preset"};
    // Sends what of the current preset differs from `played` (the working
    // copy's values) and its own cabinet when it plays one that differs from
    // `playedCabinet` (always when none is given); counts the exchanges into
    // lastPlayExchanges and logs them.
    Result playCurrentPresetOver(const ParameterSet& played, const std::optional<VelorixData::Cabinet>& playedCabinet,
                                 const PlayedPreset& play);
    // The mirror's current preset was replaced by a held one: the loop
    // assignments' ranges follow it and the listeners hear of it.
    void announceHeldPreset();
    Result endLibraryMode();
    Result replayLibraryPreset();
    // Takes the values of the working copy into the library preset; whether
    // any differed. Call with the data lock held.
    bool takeUnitValues(const ParameterSet& read);

    // Cabinet steps (worker).
    Result renameUserCabinet(int slot, const std::string& name);
    Result storeUserCabinet(int slot, const VelorixData::Cabinet& cabinet);
    Result fetchUserCabinet(int slot, const CabinetCallback& callback);
    Result chooseCurrentCabinet(int32_t value);
    // NONE, FILTER ONLY or MATCHED, when the current preset plays one.
    std::optional<int32_t> playingFixedCabinetChoice() const;
    Result keepReplacedCabinet(ReplacedCabinet& replaced);
    Result putBackCabinet(ReplacedCabinet& replaced);
    Result leaveFixedCabinetChoice();
    // Hands the 32 user cabinet names to the parameter map.
    void publishUserCabinetNames();
    void setCurrentCabinetNameInMirror(const ByteString& name);
    // Keeps a cabinet choice in the current preset's mirror and marks the
    // preset and its cabinet changed.
    Result storeCabinetChoice(const ParameterInfo& info, const ParameterValue& value);

    // Backup and restore steps (worker).
    Result backup(const Task& task, const Progress& progress, const ArchiveCallback& completion);
    Result backupPreset(int slot, IndexedPreset& entry);
    Result backupCabinet(int slot, IndexedCabinet& entry);
    Result restore(const Task& task, const VelorixData::Archive& archive, const RestoreOptions& options,
                   const Progress& progress);
    Result restoreAmpModels(VelorixProtocol& link, const VelorixData::Archive& archive, const Progress& progress,
                            int& done, int total, const Task* task);
    Result restoreDeferred(VelorixProtocol& link, const VelorixData::Archive& archive, const RestoreOptions& options,
                           const Progress& progress, int& done, int total, const Task* task);

    // Firmware update steps (worker).
    Result updateFirmware(Task& task, const VelorixData::Archive& archive, const RestoreOptions& options,
                          const Progress& progress);
    // Whether an update may start now; call with the data lock held.
    Result firmwareUpdateAllowed() const;
    // checkFirmwareTarget with the data lock held.
    Result firmwareTargetAllowedLocked(const VelorixData::Archive& archive) const;
    Result checkFirmwareArchive(const VelorixData::Archive& archive, const VersionInfo& versions) const;
    Result updateSystemFirmwarePhase(Task& task, const VelorixData::Archive& archive, const Progress& progress);
    // Waits until a bootloader is attached (in Error when the wait failed).
    Result waitForBootloader(Task& task);
    Result updateDspFirmwarePhase(Task& task, const VelorixData::Archive& archive, const VersionInfo& versions,
                                  const Progress& progress);
    void clearExpectingReconnect();
    // Whether a unit attached while the update awaits it answers; ends the
    // wait if so.
    bool acceptReattachment();
    // Sets expectingReconnect and updateAwaitsUnit; needs the data lock.
    void expectReconnectLocked();
    // Whether the update expects the unit back; needs the data lock.
    bool inUpdateLocked() const { return expectingReconnect || updateAwaitsUnit; }
    // Takes a new attachment in, with the data lock held. A firmware update
    // waiting for the unit keeps its queue and state (returns true);
    // otherwise a fresh queue starts in `fresh`, and the one it replaces goes
    // to `previousQueue`, to be destroyed outside the lock.
    bool takeInLocked(bool isVirtual, State fresh, std::unique_ptr<TaskQueue>& previousQueue);
    // Runs `use` with the attached protocol or bootloader (null when none)
    // while holding the device-use lock.
    Result withProtocol(const std::function<Result(VelorixProtocol*)>& use);
    Result withBootloader(const std::function<Result(BootloaderDevice*)>& use);

    // 1.0 at samples 0 and 1,024: what stands in for samples not read.
    static VelorixData::Cabinet placeholderCabinet();
    static bool validPresetSlot(int slot) { return slot >= 0 && slot < presetCount; }

    VelorixProtocol* protocol = nullptr;
    BootloaderDevice* bootloader = nullptr;
    std::vector<SlotEntry> presets;
    std::vector<SlotEntry> userCabinets;
    std::vector<Listener*> listeners;
    VelorixParamMap paramMap;

    mutable std::mutex dataLock;
    mutable std::mutex listenerLock;
    mutable std::mutex mapLock;
    // Held by the firmware update while it uses the attached protocol or
    // bootloader. A disconnect during the update's reconnect wait keeps the
    // task running, so it takes this lock to wait for such a call to return
    // before the application destroys what was attached. Taken before the
    // data lock, never while it is held.
    std::mutex deviceUseLock;

    std::unique_ptr<TaskQueue> taskQueue;
    bool running = false;
    State state = State::Disconnected;
    std::deque<State> stateNotices;
    bool deliveringStateNotices = false;
    bool changeInProgress = false;
    int pendingPresetIndex = -1;
    int currentPresetIndex = -1;
    VelorixData::Preset currentPreset;
    ParameterSet globals;
    bool presetModified = false;
    bool cabinetModified = false;
    // Set while a firmware update expects the unit to leave and come back:
    // a disconnect then keeps the update's task, and the next attachment
    // clears it and is handed to the task.
    bool expectingReconnect = false;
    // Set with expectingReconnect while the update's task is there to wait
    // for the unit; only the task clears it, once a new attachment is really
    // there. Until then a disconnect keeps the task too, so a unit that shows
    // up for a moment while it restarts and then leaves keeps the update
    // waiting rather than detaching the service.
    bool updateAwaitsUnit = false;
    bool followEnabled = false;
    // Set once a refresh has filled the mirror; from then on the idle
    // service follows the unit.
    bool mirrorLoaded = false;
    bool notificationPending = false;
    // Set while the service is in Error because the unit stopped answering.
    bool linkLost = false;
    // The state the running long task returns to: UpdateRequired for a
    // backup of a unit that waits for an update, else Ready.
    State restingState = State::Ready;
    uint64_t errorCount = 0;
    ServiceClock::TimePoint lastNotificationAt{};
    // Whether currentPreset.cabinet holds samples read from the unit.
    bool cabinetSamplesRead = false;
    // An attachment has come while the update awaits the unit and is still
    // there; attachCount counts every attachment.
    bool reattached = false;
    uint64_t attachCount = 0;
    // Whether the protocol or bootloader attached runs on the virtual unit.
    bool attachedUnitIsVirtual = false;
    VersionInfo minimumVersions;
    VersionInfo unitVersions;
    std::string errorMessage;
    // Set while the current preset is a preset file's, not the unit's.
    bool libraryMode = false;
    // Set while the current preset is one side of a comparison.
    bool comparing = false;
    int lastPlayExchanges = 0;

    ServiceClock& clock;
    // Runs the tasks of library mode while no unit is attached; last, so
    // that its worker has ended before anything it uses goes.
    std::unique_ptr<TaskQueue> offlineQueue;
};
} // namespace Velorix

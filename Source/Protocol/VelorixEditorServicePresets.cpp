// Preset operations of the editor service: naming, reading and writing
// slots, changing and saving the current preset, reordering.
#include "VelorixEditorService.h"

#include "Logging.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>

namespace Velorix
{
// ---------------------------------------------------------------------------
// Rename, write and read a slot

Result VelorixEditorService::setPresetName(int slot, const std::string& name, Done onDone)
{
    // The slot is checked here, before anything is queued, so a bad index comes back to the caller
    // directly and onDone is not handed on.
    if (!validPresetSlot(slot))
        return VELORIX_ERROR("Invalid preset index: %d", slot);
    log(Debug, "VelorixEditorService: setPresetName(%d,%s)", slot, name.c_str());
    // The name is cleaned while the lambda is being built, so the task owns its own string and the
    // caller's name may go away before it runs.
    return startQuickTask([this, slot, clean = sanitizeName(name, size_t(presetNameLength))](Task&)
                          { return renamePreset(slot, clean); },
                          std::move(onDone));
}

// Runs inside the task started by setPresetName. The unit is written first and the mirror follows
// only when that succeeds, so a failed write leaves the old name in both the slot list and the
// current preset.
Result VelorixEditorService::renamePreset(int slot, const std::string& name)
{
    {
        // dataLock covers only the state check and is released before the unit is written, so
        // other threads can use the mirror during the transfer. The slot must be Valid, meaning
        // its name has been read from the unit.
        std::lock_guard<std::mutex> lock(dataLock);
        if (presets[size_t(slot)].state != EntryState::Valid)
            return VELORIX_ERROR("Invalid preset state - can't rename");
    }
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    auto result = link->writePresetName(slot, name);
    if (!result.ok)
        return result;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        presets[size_t(slot)].name = name;
        // The current preset keeps its own copy of the name, which would go on showing the old one
        // if only the slot list were changed.
        if (slot == currentPresetIndex)
            currentPreset.name = name;
    }
    notifyPresetEntryChanged(slot);
    return Result::success();
}

Result VelorixEditorService::setPreset(int slot, const VelorixData::Preset& preset, Done onDone)
{
    log(Debug, "VelorixEditorService: setPreset(%d)", slot);
    if (!validPresetSlot(slot))
        return VELORIX_ERROR("Invalid preset index: %d", slot);
    // The preset is captured by value, so the caller may change or drop its own copy as soon as
    // this returns.
    return startTask(
        State::Saving, [this, slot, preset](Task&) { return storePreset(slot, preset); }, std::move(onDone));
}

// Shared by storePreset and writePresetTo. It sends name, data and then the cabinet, and stops at
// the first failure. isCurrent is set only on success, so callers start it at false. It sets no
// state and notifies nobody, which lets a reorder call it many times within one task.
Result VelorixEditorService::writePresetParts(int slot, const VelorixData::Preset& preset, bool& isCurrent)
{
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    const auto name = sanitizeName(preset.name, size_t(presetNameLength));
    auto result = link->writePresetName(slot, name);
    if (!result.ok)
        return fail("Could not set preset name", result);
    result = link->writePresetData(slot, preset);
    if (!result.ok)
        return fail("Could not set preset data", result);
    // A preset without a cabinet sends no cabinet data or cabinet name; only the slot's name and
    // parameters are written.
    if (preset.cabinet)
    {
        result = link->writePresetCabinetData(slot, preset.cabinet->samples);
        if (!result.ok)
            return fail("Could not set preset cabinet data", result);
        result = link->writePresetCabinetName(slot, sanitizeName(preset.cabinet->name, size_t(presetNameLength)));
        if (!result.ok)
            return fail("Could not set preset cabinet name", result);
    }
    // The slot list takes the cleaned name, the one actually sent, and only once every part has
    // been written.
    std::lock_guard<std::mutex> lock(dataLock);
    presets[size_t(slot)].name = name;
    isCurrent = slot == currentPresetIndex;
    return Result::success();
}

// The unit loads what `slot` now stores; the edits it held are gone. In
// library mode the marks are the file's: a store saves nothing to it.
Result VelorixEditorService::loadStoredSlot(int slot)
{
    auto result = attachedProtocol()->programChange(slot);
    if (!result.ok)
        return fail("Could not change current preset", result);
    std::lock_guard<std::mutex> lock(dataLock);
    // Returning here keeps both modified marks as they are, although the unit has already loaded
    // the slot.
    if (libraryMode)
        return Result::success();
    presetModified = false;
    cabinetModified = false;
    return Result::success();
}

// The unit loads what `slot` now stores and the mirror reads it, so that it
// holds what the unit plays.
Result VelorixEditorService::reloadCurrentSlot(int slot)
{
    auto result = loadStoredSlot(slot);
    if (!result.ok)
        return result;
    // Passing false reads the stored slot rather than the working copy. It has to follow the
    // program change, because the read asks the unit which program it plays and fetches that one.
    result = readCurrentPreset(false);
    if (!result.ok)
        return fail("Could not refresh current preset", result);
    return Result::success();
}

// Body of the setPreset task. Writing to a slot that is not playing touches only that slot and its
// list entry. Writing to the playing slot also makes the unit load it again, so that sound and
// mirror match what was stored.
Result VelorixEditorService::storePreset(int slot, const VelorixData::Preset& preset)
{
    bool isCurrent = false;
    auto result = writePresetParts(slot, preset, isCurrent);
    if (!result.ok)
        return result;
    if (isCurrent)
    {
        result = reloadCurrentSlot(slot);
        if (!result.ok)
            return result;
    }
    // Ready is set before the notifications, so a listener that checks the state finds the task's
    // work finished.
    setState(State::Ready);
    if (isCurrent)
        notifyCurrentPresetChanged();
    notifyPresetEntryChanged(slot);
    return Result::success();
}

// The preset is delivered through the callback, which is called from the task and only on success.
// There is no separate completion handler, so a caller learns of a later failure by other means
// than this callback.
Result VelorixEditorService::getPreset(int slot, PresetCallback callback)
{
    log(Debug, "VelorixEditorService: getPreset(%d)", slot);
    if (!validPresetSlot(slot))
        return VELORIX_ERROR("Invalid preset index: %d", slot);
    return startTask(State::Saving,
                     [this, slot, callback = std::move(callback)](Task&) { return fetchPreset(slot, callback); }, {});
}

// Collects everything in a local preset and moves it out at the end, so the caller's preset is
// untouched when any read fails. Like writePresetParts it leaves the state alone, so both
// getPreset and a reorder can use it.
Result VelorixEditorService::readPresetParts(int slot, VelorixData::Preset& preset)
{
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    VelorixData::Preset read;
    auto result = link->readPresetData(slot, read);
    if (!result.ok)
        return fail("Could not get preset data", result);
    ByteString name;
    result = link->readPresetName(slot, name);
    if (!result.ok)
        return fail("Could not get preset name", result);
    read.name = sanitizeName(name, size_t(presetNameLength));
    // The cabinet must exist before the next reads, which write straight into its samples and
    // name.
    read.cabinet = placeholderCabinet();
    result = link->readPresetCabinetData(slot, read.cabinet->samples);
    if (!result.ok)
        return fail("Could not get preset cabinet data", result);
    result = link->readPresetCabinetName(slot, read.cabinet->name);
    if (!result.ok)
        return fail("Could not get preset cabinet name", result);
    // Done last, on parameters already read, so the returned preset carries the cabinet choice in
    // its stored form along with its own cabinet.
    result = fixCabinetId(read.params);
    if (!result.ok)
        return fail("Could not fix cabinet ID", result);
    preset = std::move(read);
    return Result::success();
}

Result VelorixEditorService::fetchPreset(int slot, const PresetCallback& callback)
{
    VelorixData::Preset preset;
    auto result = readPresetParts(slot, preset);
    if (!result.ok)
        return result;
    setState(State::Ready);
    if (callback)
        callback(preset);
    return Result::success();
}

// Rewrites the cabinet choice in a parameter set to the value storedCabinetChoice gives for it.
// The stored number is turned into a real value, mapped, and turned back into the unit's scale.
// params changes only at the end, so a failed conversion leaves it as it was.
Result VelorixEditorService::fixCabinetId(ParameterSet& params) const
{
    auto info = findInfo(ParameterId::cabinetChoice);
    if (!info)
        return VELORIX_ERROR("Parameter not found");
    // The key is the parameter's slot from its info, not a preset slot. A set that lacks the
    // parameter starts from the default value, and the assignment at the end then adds the entry.
    const auto stored = params.find(uint32_t(info->slot));
    auto value =
        stored != params.end() ? toParameterValue(stored->second, info->kind, info->scale) : info->defaultValue;
    value = ParameterValue{ParameterValue::Integer,
                           double(VelorixParamMap::storedCabinetChoice(int32_t(value.value)))};
    float unitValue = 0.0f;
    auto result = fromParameterValue(value, info->kind, info->scale, unitValue);
    if (!result.ok)
        return result;
    params[uint32_t(info->slot)] = unitValue;
    return Result::success();
}

Result VelorixEditorService::readPresetFrom(int slot, VelorixData::Preset& preset)
{
    return readPresetParts(slot, preset);
}

// The write half of a reorder step. Unlike storePreset it does not read the mirror again or
// announce anything; reorder does that once, after all the moves.
Result VelorixEditorService::writePresetTo(int slot, const VelorixData::Preset& preset)
{
    bool isCurrent = false;
    auto result = writePresetParts(slot, preset, isCurrent);
    if (!result.ok || !isCurrent)
        return result;
    return loadStoredSlot(slot);
}

// ---------------------------------------------------------------------------
// The current preset

Result VelorixEditorService::requestChangePreset(int slot)
{
    if (!validPresetSlot(slot))
        return VELORIX_ERROR("Invalid preset index: %d", slot);
    log(Debug, "VelorixEditorService: requestChangePreset(%d)", slot);
    {
        std::lock_guard<std::mutex> lock(dataLock);
        // The wanted slot is recorded even when a change is already running. If 3 is loading and 5
        // then 7 are requested, the loop finds 7 when 3 is done and loads it next; 5 is never
        // loaded.
        pendingPresetIndex = slot;
        if (changeInProgress)
            return Result::success();
        // Marked at once, so that requests arriving before the task runs
        // fold into it instead of queueing more changes.
        changeInProgress = true;
    }
    // Tells the completion handler whether the task body ever started. It is shared and atomic
    // because both lambdas outlive this call and may run on different threads.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    auto result = startQuickTask(
        [this, ran](Task& task)
        {
            *ran = true;
            return changePresetLoop(task);
        },
        [this, ran]
        {
            // Once the loop has run it has cleared changeInProgress itself, and a newer request
            // may have set it again since. Clearing it here as well would let a second change be
            // queued beside that one, so only a task that never ran is cleaned up.
            if (*ran)
                return;
            std::lock_guard<std::mutex> lock(dataLock);
            changeInProgress = false;
        });
    // A task that could not be started must not leave the flag set, or every later request would
    // return success without anything being queued.
    if (!result.ok)
    {
        std::lock_guard<std::mutex> lock(dataLock);
        changeInProgress = false;
    }
    return result;
}

// Requests that come in while a change runs are folded into one more change
// to the last slot asked for. The completion check and the clearing of
// changeInProgress happen under one lock, so no request slips between them.
Result VelorixEditorService::changePresetLoop(Task& task)
{
    Result result;
    auto* link = attachedProtocol();
    while (link != nullptr && !task.isCancelled())
    {
        int target = -1;
        {
            std::lock_guard<std::mutex> lock(dataLock);
            changeInProgress = true;
            target = pendingPresetIndex;
        }
        // The transfer and the read run without dataLock, which is what allows new requests to
        // change pendingPresetIndex in the meantime.
        result = link->programChange(target);
        if (result.ok)
            result = readCurrentPreset(false);
        if (!result.ok)
            break;

        // Called before the lock below is taken, because it locks dataLock itself and a std::mutex
        // cannot be locked twice by one thread.
        announceCurrentPresetLoaded();

        std::lock_guard<std::mutex> lock(dataLock);
        // currentPresetIndex is what the unit reported in the read just made. If it differs from
        // the pending slot, the loop goes round again with the newer target.
        if (currentPresetIndex == pendingPresetIndex)
        {
            changeInProgress = false;
            return Result::success();
        }
    }
    // Reached on a failure, a cancelled task or a missing link. The flag is cleared here too, so
    // that the next request can start a new task.
    std::lock_guard<std::mutex> lock(dataLock);
    changeInProgress = false;
    return result;
}

Result VelorixEditorService::saveCurrentPreset(Done onDone)
{
    return saveCurrentPresetToLocation(-1, std::nullopt, std::move(onDone));
}

Result VelorixEditorService::saveCurrentPresetToLocation(int slot, std::optional<std::string> newName, Done onDone)
{
    log(Debug, "VelorixEditorService: saveCurrentPresetToLocation(%d)", slot);
    // Here -1 is a valid argument and stands for the slot that is current when the task runs, not
    // when the call is made.
    if (slot != -1 && !validPresetSlot(slot))
        return VELORIX_ERROR("Invalid preset index: %d", slot);
    return startTask(
        State::Saving, [this, slot, name = std::move(newName)](Task&) { return saveCurrent(slot, name); },
        std::move(onDone));
}

// Stores the mirror's current preset in a slot, then makes the unit load that slot. Saving to
// another slot therefore also moves the unit there: with slot 4 current, a save to 9 ends with 9
// current.
Result VelorixEditorService::saveCurrent(int slot, const std::optional<std::string>& newName)
{
    log(Debug, "VelorixEditorService: Saving preset");
    int current = -1;
    bool cabinetChanged = false;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        current = currentPresetIndex;
        cabinetChanged = cabinetModified;
    }
    if (current == -1)
    {
        // Nothing has been sent to the unit at this point, so the service goes straight back to
        // Ready and only the error is returned.
        setState(State::Ready);
        return VELORIX_ERROR("No current preset index - cannot save");
    }
    const int target = slot == -1 ? current : slot;
    if (!validPresetSlot(target))
    {
        setState(State::Ready);
        return VELORIX_ERROR("Invalid preset index: %d", target);
    }

    // Name and parameters are copied out under the lock, so the transfers below work on one
    // consistent snapshot while the mirror stays open to others. A new name goes into the mirror
    // first and is picked up by the copy.
    VelorixData::Preset preset;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        if (newName)
            currentPreset.name = *newName;
        preset.name = currentPreset.name;
        preset.params = currentPreset.params;
    }

    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    // The cabinet is sent only when the target slot may not hold it yet. Saving slot 4 onto itself
    // with an untouched cabinet skips it; saving 4 to 9, or saving after a cabinet change, reads
    // the playing cabinet and writes it too.
    const bool writeCabinet = target != current || cabinetChanged;
    if (writeCabinet)
    {
        VelorixData::Cabinet cabinet;
        auto result = readCurrentCabinet(cabinet);
        if (!result.ok)
            return result;
        // Applied to the snapshot only. The mirror gets the adjusted choice when the preset is
        // read back after the save.
        result = fixCabinetId(preset.params);
        if (!result.ok)
            return fail("Could not fix cabinet ID", result);
        preset.cabinet = std::move(cabinet);
    }

    auto result = link->writePresetName(target, preset.name);
    if (!result.ok)
        return fail("Could not set preset name", result);
    result = link->writePresetData(target, preset);
    if (!result.ok)
        return fail("Could not set preset data", result);
    if (writeCabinet)
    {
        result = link->writePresetCabinetData(target, preset.cabinet->samples);
        if (!result.ok)
            return fail("Could not set preset cabinet data", result);
        result = link->writePresetCabinetName(target, preset.cabinet->name);
        if (!result.ok)
            return fail("Could not set preset cabinet name", result);
    }
    {
        // The marks are cleared once every part is written, before the slot is loaded and read
        // back, so the notification sent by that read already shows an unmodified preset.
        std::lock_guard<std::mutex> lock(dataLock);
        presetModified = false;
        cabinetModified = false;
        presets[size_t(target)].name = preset.name;
    }
    result = link->programChange(target);
    if (!result.ok)
        return fail("Could not set current preset", result);
    result = readCurrentPreset(false);
    if (!result.ok)
        return fail("Could not refresh current preset", result);

    log(Debug, "VelorixEditorService: Save complete");
    setState(State::Ready);
    // readCurrentPreset has already announced the preset's contents, so only the slot's list entry
    // and the current index remain to be reported.
    notifyPresetEntryChanged(target);
    notifyCurrentPresetIndexChanged(getCurrentPresetIndex());
    return Result::success();
}

Result VelorixEditorService::refreshCurrentPreset()
{
    return startQuickTask([this](Task&) { return rereadCurrentPreset(); }, {});
}

Result VelorixEditorService::rereadCurrentPreset()
{
    // Passing true reads the unit's working copy, so values that were never stored in the slot are
    // included. This differs from the change and save paths, which read the stored slot.
    auto result = readCurrentPreset(true);
    if (!result.ok)
        return result;
    announceCurrentPresetLoaded();
    return Result::success();
}

// Clears both modified marks and reports index and contents, in that order. The index is copied
// under the lock and the listeners are called after it is released, so the caller must not hold
// dataLock either.
void VelorixEditorService::announceCurrentPresetLoaded()
{
    int index = -1;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        presetModified = false;
        cabinetModified = false;
        index = currentPresetIndex;
    }
    notifyCurrentPresetIndexChanged(index);
    notifyCurrentPresetChanged();
}

// ---------------------------------------------------------------------------
// Reordering

bool VelorixEditorService::validReorder(const std::vector<int>& fromOrder, const std::vector<int>& toOrder)
{
    const size_t n = fromOrder.size();
    // The sizes must match before is_permutation is reached, and the upper limit keeps every index
    // within the preset slots.
    if (toOrder.size() != n || n > size_t(presetCount))
        return false;
    std::vector<int> identity(n);
    std::iota(identity.begin(), identity.end(), 0);
    if (fromOrder != identity)
        return false;
    return std::is_permutation(toOrder.begin(), toOrder.end(), identity.begin());
}

// Turns an order into single reads and writes, where toOrder[i] is the old slot whose preset ends
// up in slot i. It follows each cycle of moves with two buffers, so no preset is overwritten
// before it has been read. A cycle of n slots takes 2n steps. For {1,2,0}: read 0 into A, read 2
// into B, write A to 2, read 1 into B, write A to 1, write B to 0.
Result VelorixEditorService::walkReorder(const std::vector<int>& toOrder,
                                         const std::function<Result(ReorderStep, int)>& step)
{
    enum class Phase
    {
        Start,
        Find,
        Move,
        Close
    };
    const size_t n = toOrder.size();
    // placed[i] is the old slot whose preset slot i holds now. Slots settled while an earlier
    // cycle was followed already match toOrder, so the outer walk passes over them.
    std::vector<int> placed(n);
    std::iota(placed.begin(), placed.end(), 0);
    size_t i = 0;
    int held = 0;
    auto phase = Phase::Start;
    while (i < n)
    {
        if (placed[i] == toOrder[i])
        {
            ++i;
            phase = Phase::Start;
            continue;
        }
        Result result;
        switch (phase)
        {
        case Phase::Start:
            held = int(i);
            result = step(ReorderStep::ReadA, held);
            phase = Phase::Find;
            break;
        case Phase::Find:
        {
            // Looks up where the preset that came from held has to go. That destination becomes
            // the new held slot, and its own preset must be saved before it is overwritten.
            const auto found = std::find(toOrder.begin(), toOrder.end(), held);
            if (found == toOrder.end())
                return VELORIX_ERROR("Invalid preset order");
            held = int(found - toOrder.begin());
            // Back at the slot where the cycle began. Its preset was read first and is already
            // written elsewhere, so no read is needed and no step is called in this round.
            if (held == int(i))
                phase = Phase::Close;
            else
            {
                result = step(ReorderStep::ReadB, held);
                phase = Phase::Move;
            }
            break;
        }
        case Phase::Move:
            result = step(ReorderStep::WriteAThenTakeB, held);
            placed[size_t(held)] = toOrder[size_t(held)];
            phase = Phase::Find;
            break;
        // i does not advance here. The next round sees that slot i now matches, moves on and
        // resets the phase to Start.
        case Phase::Close:
            result = step(ReorderStep::WriteB, held);
            placed[size_t(held)] = toOrder[size_t(held)];
            break;
        }
        if (!result.ok)
            return result;
    }
    return Result::success();
}

Result VelorixEditorService::beginReorderPresets(Progress progress, const std::vector<int>& fromOrder,
                                                 const std::vector<int>& toOrder, int currentSlot, Done onDone)
{
    log(Debug, "VelorixEditorService: beginReorderPresets(%d)", currentSlot);
    if (!validReorder(fromOrder, toOrder))
        return VELORIX_ERROR("Invalid preset order");
    return startTask(
        State::UpdatingPresets,
        [this, progress = std::move(progress), toOrder](Task& task) { return reorder(task, progress, toOrder); },
        std::move(onDone));
}

// Wraps the moves in deferred stores: begin, move, flush, end. The flush is made only when every
// move succeeded, while the end is reached on success and failure alike once the begin has
// succeeded.
Result VelorixEditorService::reorder(Task& task, const Progress& progress, const std::vector<int>& toOrder)
{
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    auto result = link->beginDeferredStores();
    if (!result.ok)
        return fail("Failed to set preset", result);
    result = runReorder(task, progress, toOrder);
    if (result.ok)
    {
        result = link->flushDeferredStores();
        if (!result.ok)
            setError("Failed to store presets");
    }
    link->endDeferredStores();
    // Comes after the flush and the end, so the unit loads the current slot only when the
    // reordered presets have been stored.
    if (result.ok)
        result = rereadMovedCurrentPreset(toOrder);
    if (result.ok)
        setState(State::Ready);
    return result;
}

bool VelorixEditorService::reorderMoves(const std::vector<int>& toOrder, int slot)
{
    // The range test comes first, so an index of -1, or a slot beyond a shorter order, counts as
    // not moved and never indexes the list.
    return slot >= 0 && size_t(slot) < toOrder.size() && toOrder[size_t(slot)] != slot;
}

// The slot the unit plays now holds another preset: the mirror (and the
// next Save) must hold that one, not the preset that moved away.
Result VelorixEditorService::rereadMovedCurrentPreset(const std::vector<int>& toOrder)
{
    const int current = getCurrentPresetIndex();
    if (!reorderMoves(toOrder, current))
        return Result::success();
    auto result = reloadCurrentSlot(current);
    if (result.ok)
        announceCurrentPresetLoaded();
    return result;
}

// Walks the order twice: once only to count the steps, then for real. For a swap {1,0} the count
// is 4, so progress runs 0, 0.25, 0.5, 0.75, 1. An unchanged order makes no step and reports only
// the initial 0.
Result VelorixEditorService::runReorder(Task& task, const Progress& progress, const std::vector<int>& toOrder)
{
    int total = 0;
    walkReorder(toOrder,
                [&total](ReorderStep, int)
                {
                    ++total;
                    return Result::success();
                });
    if (progress)
        progress(0.0);

    // Both buffers live outside the step function because each step relies on what earlier ones
    // left in them.
    VelorixData::Preset a;
    VelorixData::Preset b;
    int done = 0;
    return walkReorder(toOrder,
                       [&](ReorderStep step, int slot)
                       {
                           // Something else (a link failure, a detach) took the service over:
                           // stop without touching the unit again.
                           if (getState() != State::UpdatingPresets)
                               return VELORIX_ERROR("Reorder interrupted");
                           if (task.isCancelled())
                               return fail("Reorder interrupted", VELORIX_ERROR("Reorder interrupted"));

                           Result result;
                           switch (step)
                           {
                           case ReorderStep::ReadA:
                               result = readPresetFrom(slot, a);
                               break;
                           case ReorderStep::ReadB:
                               result = readPresetFrom(slot, b);
                               break;
                           case ReorderStep::WriteAThenTakeB:
                               result = writePresetTo(slot, a);
                               // This has to be a copy, not a move. When the cycle closes right
                               // after this step, WriteB writes b, which must still hold the
                               // preset read last.
                               if (result.ok)
                                   a = b;
                               break;
                           case ReorderStep::WriteB:
                               result = writePresetTo(slot, b);
                               break;
                           }
                           if (!result.ok)
                           {
                               const bool isRead = step == ReorderStep::ReadA || step == ReorderStep::ReadB;
                               return fail(isRead ? "Failed to get preset" : "Failed to set preset", result);
                           }
                           ++done;
                           if (progress && total > 0)
                               progress(double(done) / double(total));
                           return Result::success();
                       });
}
} // namespace Velorix

// Connect, ready-wait and refresh of the editor service.
#include "VelorixEditorService.h"

#include "Logging.h"

#include <utility>

namespace Velorix
{
// Puts a 1 at the start of each of two sample blocks that lie impulseSampleCount apart, a unit
// impulse in each. Only these two samples are set here. readPresetParts uses the result as a
// buffer that the unit's data then fills.
VelorixData::Cabinet VelorixEditorService::placeholderCabinet()
{
    VelorixData::Cabinet cabinet;
    cabinet.samples[0] = 1.0f;
    cabinet.samples[impulseSampleCount] = 1.0f;
    return cabinet;
}

// Ends in one of two states once the unit answers. A unit whose versions are too low gives
// UpdateRequired, yet the task still succeeds, so callers must look at the state and not only at
// the result.
Result VelorixEditorService::beginWaitForReady(Done onDone)
{
    log(Debug, "VelorixEditorService: beginWaitForReady()");
    return startTask(
        State::Connecting,
        [this](Task& task)
        {
            auto result = waitForReady(task);
            if (!result.ok)
                return fail("Timed out waiting for device to become ready", result);
            VersionInfo versions;
            {
                // The versions stored by waitForReady are copied out, so that setState runs
                // without dataLock held.
                std::lock_guard<std::mutex> lock(dataLock);
                versions = unitVersions;
            }
            setState(versionsSufficient(versions) ? State::Ready : State::UpdateRequired);
            return Result::success();
        },
        std::move(onDone));
}

// Pings until the unit acknowledges, lets it settle, reads its versions and pings once more. A
// ping that fails outright ends the wait, while one that is merely not acknowledged is tried
// again.
Result VelorixEditorService::waitForReady(Task& task)
{
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");

    const auto start = clock.now();
    log(Debug, "VelorixEditorService: Waiting for device to become ready");
    for (;;)
    {
        bool acknowledged = false;
        auto result = link->ping(acknowledged);
        if (!result.ok)
            return result;
        if (acknowledged)
            break;
        // Checked after a ping, so at least one is sent whatever the limit. As the pause comes
        // after the check, the total wait can run past the limit by about one pause and one ping.
        if (clock.now() - start > std::chrono::milliseconds(readyWaitLimitMs))
            return VELORIX_ERROR("Timeout waiting for ready");
        if (task.isCancelled())
            return VELORIX_ERROR("Cancelled while waiting for ready");
        log(Debug, "VelorixEditorService: Device not ready");
        clock.sleepFor(std::chrono::milliseconds(notReadyPauseMs));
    }

    log(Debug, "VelorixEditorService: Got response - waiting extra time");
    clock.sleepFor(std::chrono::milliseconds(settlePauseMs));
    log(Debug, "VelorixEditorService: Device ready");

    log(Debug, "VelorixEditorService: Requesting version");
    VersionInfo versions;
    // A failed version request does not end the wait. Default versions are stored instead, and
    // versionsSufficient judges those like any others.
    if (link->getVersion(versions).ok)
    {
        log(Debug, "VelorixEditorService: System version: %d.%d.%d", versions.system.major, versions.system.minor,
            versions.system.patch);
        log(Debug, "VelorixEditorService: DSP version: %d.%d.%d", versions.dsp.major, versions.dsp.minor,
            versions.dsp.patch);
        log(Debug, "VelorixEditorService: Device subtype: %d", int(versions.subtype));
    }
    else
    {
        log(Warning, "Failed to get version information - assuming invalid version");
        versions = VersionInfo{};
    }
    {
        std::lock_guard<std::mutex> lock(dataLock);
        unitVersions = versions;
    }

    // Confirms that the unit still answers after the pause and the version request. There is no
    // retry this time: a missing acknowledgement is an error.
    bool acknowledged = false;
    auto result = link->ping(acknowledged);
    if (!result.ok)
        return result;
    if (!acknowledged)
        return VELORIX_ERROR("Second ping check failed");
    return Result::success();
}

bool VelorixEditorService::versionsSufficient(const VersionInfo& unit) const
{
    // A minimum that is none sets no limit for its part. Otherwise both the system and the DSP
    // version must reach their minimum, and a version equal to it is enough.
    if (!minimumVersions.system.isNone() && unit.system < minimumVersions.system)
        return false;
    return minimumVersions.dsp.isNone() || unit.dsp >= minimumVersions.dsp;
}

Result VelorixEditorService::beginRefreshAll(Done onDone)
{
    log(Debug, "VelorixEditorService: beginRefreshAll()");
    return startTask(
        State::Refreshing,
        [this](Task& task)
        {
            auto result = refreshAll(task);
            if (!result.ok)
                return fail("Could not refresh the device", result);
            return result;
        },
        std::move(onDone));
}

// Reloads the whole mirror in a fixed order and becomes Ready only when every step has succeeded.
// The first failing step ends it, and what earlier steps loaded stays in place.
Result VelorixEditorService::refreshAll(Task& task)
{
    log(Debug, "VelorixEditorService: Starting refresh");
    {
        // Every entry is marked stale and announced before the first read, so listeners don't take
        // old names for current ones while the slots are read again one by one.
        std::lock_guard<std::mutex> lock(dataLock);
        for (auto& entry : presets)
            entry.state = EntryState::Stale;
        for (auto& entry : userCabinets)
            entry.state = EntryState::Stale;
    }
    notifyAllDataChanged();

    // The lambdas capture task and this function's locals by reference, which works because they
    // run only within this call.
    const std::pair<const char*, std::function<Result()>> steps[] = {
        {"VelorixEditorService: Refreshing amp list", [&] { return readAmpList(task); }},
        {"VelorixEditorService: Refreshing globals", [&] { return readGlobals(); }},
        {"VelorixEditorService: Refreshing preset names", [&] { return readSlotNames(task, true); }},
        {"VelorixEditorService: Refreshing cabinet names",
         [&]
         {
             auto result = readSlotNames(task, false);
             if (result.ok)
                 publishUserCabinetNames();
             return result;
         }},
        {"VelorixEditorService: Refreshing current preset", [&] { return readPlayingPreset(); }},
    };
    for (const auto& [line, step] : steps)
    {
        log(Debug, "%s", line);
        auto result = step();
        if (!result.ok)
            return result;
        // The amp and name readers return success when they are cancelled, so this check is what
        // turns a cancelled step into an error and keeps the refresh from being reported as
        // complete.
        if (task.isCancelled())
            return VELORIX_ERROR("Refresh cancelled");
    }

    log(Debug, "VelorixEditorService: Refreshing complete");
    {
        // Set before the state becomes Ready, so anyone reacting to Ready finds the mirror marked
        // as loaded.
        std::lock_guard<std::mutex> lock(dataLock);
        mirrorLoaded = true;
    }
    setState(State::Ready);
    notifyCurrentPresetIndexChanged(getCurrentPresetIndex());
    notifyCurrentPresetChanged();
    return Result::success();
}

// The refresh shows what the unit plays: its working copy, with edits the
// editor made before the unit was away (unplugged and back) and has not
// saved. Those stay marked modified; a preset changed on the unit meanwhile
// carries none of them.
Result VelorixEditorService::readPlayingPreset()
{
    if (isLibraryMode())
        return replayLibraryPreset();
    // The index is noted before the read, since the read may replace it. If it was 5 and the unit
    // still plays 5, the marks stay; if the unit now plays 8, they belonged to another preset and
    // are cleared.
    const int before = getCurrentPresetIndex();
    auto result = readCurrentPreset(true);
    if (!result.ok)
        return result;
    std::lock_guard<std::mutex> lock(dataLock);
    if (currentPresetIndex != before)
    {
        presetModified = false;
        cabinetModified = false;
    }
    return result;
}

// Gathers the amps in a local list and hands it to the parameter map in one go. A failed or
// cancelled read therefore leaves the map with its previous list.
Result VelorixEditorService::readAmpList(Task& task)
{
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    std::vector<AmpInfo> amps;
    for (int slot = 0; slot < ampModelSlotCount; ++slot)
    {
        if (task.isCancelled())
            return Result::success();
        AmpInfo info;
        auto result = link->readAmpModelInfo(slot, info);
        if (!result.ok)
            return result;
        // An id of -1 marks a slot without an amp. Such slots are left out, so a position in the
        // list can differ from the amp's slot number.
        if (info.ampId != -1)
        {
            log(Debug, "Got amp with index:%d id:%d name:'%s'", slot, int(info.ampId), info.name.c_str());
            amps.push_back(info);
        }
    }
    std::lock_guard<std::mutex> lock(mapLock);
    paramMap.setAmpList(amps);
    return Result::success();
}

Result VelorixEditorService::readGlobals()
{
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    ParameterSet read;
    auto result = link->readGlobals(read);
    if (!result.ok)
        return result;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        globals = std::move(read);
    }
    ParameterValue offset;
    // Looked up only after the new globals are in the mirror, and with neither lock held. If the
    // value can't be had, the map keeps its previous offset.
    if (getParameterValue(ParameterId::globalPresetIndex, offset).ok)
    {
        // dataLock is taken before mapLock, as in updateAssignmentRangeFromMirror. Code that needs
        // both must keep this order, or two threads could block each other.
        std::lock_guard<std::mutex> lock(dataLock);
        std::lock_guard<std::mutex> mapGuard(mapLock);
        paramMap.setPresetNumberOffset(int32_t(offset.value));
    }
    notifyCurrentPresetChanged();
    return Result::success();
}

// Serves both preset slots and user cabinets; the flag picks the list, count, name limit, link
// call and notification. Each slot goes from Loading to Valid and is reported both times, so a
// list can fill in as names arrive. After a cancel, the slots not yet reached keep their earlier
// state.
Result VelorixEditorService::readSlotNames(Task& task, bool presetSlots)
{
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    auto& entries = presetSlots ? presets : userCabinets;
    const int count = presetSlots ? presetCount : userCabinetCount;
    const size_t limit = presetSlots ? size_t(presetNameLength) : size_t(cabinetNameLength);
    const auto report = [&](int slot)
    {
        if (presetSlots)
            notifyPresetEntryChanged(slot);
        else
            notifyUserCabinetEntryChanged(slot);
    };

    for (int slot = 0; slot < count; ++slot)
    {
        if (task.isCancelled())
            return Result::success();
        // A null name goes with Loading because there is no new name to give yet; the call after
        // the read passes the cleaned one.
        setEntry(entries, slot, EntryState::Loading, nullptr);
        report(slot);
        ByteString name;
        auto result = presetSlots ? link->readPresetName(slot, name) : link->readUserCabinetName(slot, name);
        if (!result.ok)
            return result;
        const auto clean = sanitizeName(name, limit);
        setEntry(entries, slot, EntryState::Valid, &clean);
        report(slot);
    }
    return Result::success();
}

// Asks the unit which program it plays, then reads either the working copy or that program's
// stored slot. Asking first matters, since the unit may have changed preset by itself and the
// mirror's index can be out of date.
Result VelorixEditorService::readPlayingData(bool fromWorkingCopy, int& program, VelorixData::Preset& read)
{
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    auto result = link->requestProgram(program);
    if (!result.ok)
        return result;
    return link->readPresetData(fromWorkingCopy ? workingCopyPresetIndex : program, read);
}

// Brings the mirror in line with what the unit plays. All transfers come first and the mirror is
// changed in one locked block afterwards, so a failed read leaves it whole. It does not clear the
// modified marks; callers decide about those.
Result VelorixEditorService::readCurrentPreset(bool fromWorkingCopy)
{
    int program = -1;
    VelorixData::Preset read;
    auto result = readPlayingData(fromWorkingCopy, program, read);
    if (!result.ok)
        return result;
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    ByteString name;
    result = link->readPresetName(program, name);
    if (!result.ok)
        return result;
    // Only the name: the samples are read when something needs them
    // (readCurrentCabinetSamples), and until then count as not read.
    VelorixData::Cabinet cabinet;
    result = link->readCurrentCabinetName(cabinet.name);
    if (!result.ok)
        return result;

    bool leftLibrary = false;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        // While a library or compared preset plays, the slot's stored name and cabinet must not
        // replace the mirror's. If the unit has gone to another program, the else branch takes
        // over everything and ends both modes.
        if ((libraryMode || (comparing && fromWorkingCopy)) && program == currentPresetIndex)
        {
            // The unit still plays the library (or compared) preset: what
            // was turned on the unit itself counts as an edit of it.
            if (fromWorkingCopy)
                presetModified = takeUnitValues(read.params) || presetModified;
        }
        else
        {
            // Another preset on the unit ends library mode.
            leftLibrary = std::exchange(libraryMode, false);
            comparing = false;
            currentPresetIndex = program;
            currentPreset.name = sanitizeName(name, size_t(presetNameLength));
            currentPreset.params = std::move(read.params);
            currentPreset.cabinet = std::move(cabinet);
            cabinetSamplesRead = false;
        }
    }
    if (leftLibrary)
        notifyLibraryModeChanged(false);
    // These read their targets from the mirror, so they must follow the update above. They also
    // take dataLock themselves and can't be called inside that block.
    updateAssignmentRangeFromMirror(ParameterId::loopAssignA);
    updateAssignmentRangeFromMirror(ParameterId::loopAssignB);
    notifyCurrentPresetChanged();
    return Result::success();
}

void VelorixEditorService::updateAssignmentRangeFromMirror(int32_t assignmentId)
{
    ParameterValue target;
    // Without a value for the assignment the range stays as it is. The lookup is made before the
    // locks are taken, and the map is then changed under both, dataLock first.
    if (!getParameterValue(assignmentId, target).ok)
        return;
    std::lock_guard<std::mutex> lock(dataLock);
    std::lock_guard<std::mutex> mapGuard(mapLock);
    paramMap.updateAssignmentRange(assignmentId, int32_t(target.value));
}
} // namespace Velorix

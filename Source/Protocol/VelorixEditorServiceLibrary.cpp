// Library mode of the editor service: a preset file's preset as the current
// preset, played on the unit's working copy when a unit is attached and
// edited in the mirror alone when none is.
#include "VelorixEditorService.h"

#include "Logging.h"
#include "ParameterCatalogue.h"

#include <map>

namespace Velorix
{
// Swaps the mirror to the given preset at once and leaves the sending to a quick task. With a unit
// attached, that task runs playCurrentPresetOver against the values the mirror held before. With
// none, there is nothing to send, so onDone runs directly in this call.
Result VelorixEditorService::openLibraryPreset(const VelorixData::Preset& preset, Done onDone)
{
    ParameterSet unitCopy;
    bool attached = false;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        attached = protocol != nullptr;
        // The state matters only with a unit attached. The refusal comes before any member is
        // written, so a busy service keeps its preset and mode.
        if (attached && state != State::Ready)
            return VELORIX_ERROR("Cannot start task while busy");
        // What the working copy plays now, so that only the differences go.
        unitCopy = currentPreset.params;
        libraryMode = true;
        currentPreset = preset;
        presetModified = false;
        cabinetModified = false;
        // A preset file without a cabinet leaves this false, and playCurrentPresetOver then sends
        // no cabinet.
        cabinetSamplesRead = preset.cabinet.has_value();
    }
    log(Info, "VelorixEditorService: library preset \"%s\" opened", preset.name.c_str());
    // Notifications go out after the lock is released: a listener that calls isLibraryMode() takes
    // dataLock again, and a std::mutex must not be locked twice by one thread.
    notifyLibraryModeChanged(true);
    announceHeldPreset();
    // std::nullopt says that the cabinet on the unit is unknown, so the preset's own cabinet
    // counts as different.
    if (attached)
        return startQuickTask([this, unitCopy](Task&)
                              { return playCurrentPresetOver(unitCopy, std::nullopt, libraryPresetPlay); },
                              std::move(onDone));
    if (onDone)
        onDone();
    return Result::success();
}

// Outside library mode this changes nothing and reports success. With a unit, endLibraryMode drops
// the mode inside a task and reads the unit's preset back. Without one, there is no preset to
// return to and the mirror is emptied.
Result VelorixEditorService::leaveLibraryPreset(Done onDone)
{
    bool attached = false;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        if (!libraryMode)
        {
            if (onDone)
                onDone();
            return Result::success();
        }
        attached = protocol != nullptr;
    }
    if (attached)
        return startQuickTask([this](Task&) { return endLibraryMode(); }, std::move(onDone));
    {
        std::lock_guard<std::mutex> lock(dataLock);
        libraryMode = false;
        currentPreset = VelorixData::Preset{};
        presetModified = false;
        cabinetModified = false;
        cabinetSamplesRead = false;
    }
    notifyLibraryModeChanged(false);
    notifyCurrentPresetIndexChanged(getCurrentPresetIndex());
    notifyCurrentPresetChanged();
    if (onDone)
        onDone();
    return Result::success();
}

bool VelorixEditorService::isLibraryMode() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return libraryMode;
}

// Clears both modified flags but keeps library mode and the preset itself. Outside library mode it
// does nothing, so the flags of a unit preset survive a stray call.
void VelorixEditorService::markLibraryPresetSaved()
{
    {
        std::lock_guard<std::mutex> lock(dataLock);
        if (!libraryMode)
            return;
        presetModified = false;
        cabinetModified = false;
    }
    notifyCurrentPresetChanged();
}

void VelorixEditorService::announceHeldPreset()
{
    // Both assignment ranges are brought in line with the new mirror first, so that listeners told
    // below already find the ranges that belong to it.
    updateAssignmentRangeFromMirror(ParameterId::loopAssignA);
    updateAssignmentRangeFromMirror(ParameterId::loopAssignB);
    notifyCurrentPresetIndexChanged(getCurrentPresetIndex());
    notifyCurrentPresetChanged();
}

// Sends the parameters of currentPreset that differ from played, then the cabinet if needed. For
// example, with played {3: 0.5, 4: 1.0} and a target of {3: 0.5, 4: 0.2}, only slot 4 is sent. A
// slot found in played but not in the target is left as the unit has it. Without a link it
// succeeds and sends nothing. A failed exchange ends the run, and what was sent before it stays on
// the unit.
Result VelorixEditorService::playCurrentPresetOver(const ParameterSet& played,
                                                   const std::optional<VelorixData::Cabinet>& playedCabinet,
                                                   const PlayedPreset& play)
{
    auto* link = attachedProtocol();
    if (link == nullptr)
        return Result::success();
    // Copies are taken so that dataLock is not held during the exchanges with the unit, and
    // count() below can take it.
    ParameterSet target;
    std::optional<VelorixData::Cabinet> cabinet;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        target = currentPreset.params;
        if (cabinetSamplesRead)
            cabinet = currentPreset.cabinet;
    }
    // The mirror is keyed by slot while the link addresses parameters by short id, so this table
    // translates. It holds preset-scope entries only; a slot missing from it is skipped in the
    // loop.
    std::map<uint32_t, uint16_t> shortIds;
    uint32_t choiceSlot = 0;
    {
        std::lock_guard<std::mutex> lock(mapLock);
        for (const auto& [id, info] : paramMap.allInfos())
            if (info.scope == ScopePreset)
                shortIds[uint32_t(info.slot)] = uint16_t(info.shortId);
        if (const auto* choice = paramMap.findInfo(ParameterId::cabinetChoice))
            choiceSlot = uint32_t(choice->slot);
    }
    int sent = 0;
    // Called on the failure paths too, so lastPlayExchanges also tells how far an aborted run got.
    // It takes dataLock and must be called without it.
    const auto count = [this, &sent]
    {
        std::lock_guard<std::mutex> lock(dataLock);
        lastPlayExchanges = sent;
    };
    for (const auto& [slot, value] : target)
    {
        const auto before = played.find(slot);
        const auto shortId = shortIds.find(slot);
        if ((before != played.end() && before->second == value) || shortId == shortIds.end())
            continue;
        auto result = link->setParameter(shortId->second, value);
        if (!result.ok)
        {
            count();
            return fail(play.failText, result);
        }
        ++sent;
    }
    const auto choice = target.find(choiceSlot);
    // The preset's cabinet data matters only when its cabinet choice is stored and is not one of
    // the fixed choices.
    const bool playsOwnCabinet =
        choice != target.end() && !VelorixParamMap::isFixedCabinetChoice(int32_t(choice->second));
    // An empty playedCabinet counts as different, so an unknown cabinet on the unit is overwritten
    // rather than presumed equal.
    if (playsOwnCabinet && cabinet && (!playedCabinet || *playedCabinet != *cabinet))
    {
        // Samples go first and the name only after they succeeded. Each counts as one exchange:
        // five changed parameters and a cabinet give 7, or 6 if the name fails.
        auto result = link->writeCurrentCabinetData(cabinet->samples);
        if (result.ok)
        {
            ++sent;
            result = link->writeCurrentCabinetName(sanitizeName(cabinet->name, size_t(cabinetNameLength)));
        }
        if (!result.ok)
        {
            count();
            return fail("Failed to set cabinet data", result);
        }
        ++sent;
    }
    count();
    log(Info, "VelorixEditorService: %s plays on the unit (%d exchanges)", play.what, sent);
    return Result::success();
}

// Holds the count of the latest run that had a link; a run without one returns early and leaves
// the older number.
int VelorixEditorService::getLastPlayExchanges() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return lastPlayExchanges;
}

// ---------------------------------------------------------------------------
// Compare

VelorixParamMap VelorixEditorService::getParameterMap() const
{
    std::lock_guard<std::mutex> lock(mapLock);
    return paramMap;
}

// Preset and flags are copied under one lock, so they belong to the same moment and can be handed
// to playPreset later.
VelorixEditorService::HeldPreset VelorixEditorService::holdCurrentPreset() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return {currentPreset, presetModified, cabinetModified, cabinetSamplesRead};
}

// Puts a held preset into the mirror together with its flags, then sends the differences in a
// task. It needs an attached, ready unit and refuses library mode; all refusals come before
// anything is changed.
Result VelorixEditorService::playPreset(const HeldPreset& held, Done onDone)
{
    ParameterSet played;
    std::optional<VelorixData::Cabinet> playedCabinet;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        if (protocol == nullptr || state != State::Ready)
            return VELORIX_ERROR("Cannot start task while busy");
        if (libraryMode)
            return VELORIX_ERROR("Cannot compare in library mode");
        // What the working copy plays now, so that only the differences go;
        // a cabinet whose samples were never read counts as unknown.
        played = currentPreset.params;
        if (cabinetSamplesRead)
            playedCabinet = currentPreset.cabinet;
        // Stays set across further playPreset calls until endComparing clears it. The old
        // parameters and cabinet had to be copied above, because the next line overwrites them.
        comparing = true;
        currentPreset = held.preset;
        presetModified = held.modified;
        cabinetModified = held.cabinetModified;
        // Both conditions are needed: a held preset may carry a cabinet whose samples were never
        // read, and such a cabinet must not be sent.
        cabinetSamplesRead = held.cabinetRead && held.preset.cabinet.has_value();
    }
    log(Info, "VelorixEditorService: comparing, \"%s\" plays", held.preset.name.c_str());
    announceHeldPreset();
    return startQuickTask([this, played, playedCabinet](Task&)
                          { return playCurrentPresetOver(played, playedCabinet, comparedPresetPlay); },
                          std::move(onDone));
}

// Only lowers the flag. The mirror and the unit keep whichever preset was played last.
void VelorixEditorService::endComparing()
{
    std::lock_guard<std::mutex> lock(dataLock);
    comparing = false;
}

bool VelorixEditorService::isComparing() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    return comparing;
}

// Runs as the task of leaveLibraryPreset. The mode is off before the unit is read, so it stays off
// even if the reading fails.
Result VelorixEditorService::endLibraryMode()
{
    int slot = -1;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        libraryMode = false;
        slot = currentPresetIndex;
    }
    notifyLibraryModeChanged(false);
    // Without a valid slot there is nothing to reload by number, so what the unit currently holds
    // is read instead.
    if (!validPresetSlot(slot))
        return readCurrentPreset(true);
    auto result = reloadCurrentSlot(slot);
    if (!result.ok)
        return result;
    notifyCurrentPresetIndexChanged(slot);
    return Result::success();
}

// After the unit came back: it plays its slot again, so the library preset
// is sent once more, over what the working copy holds now.
Result VelorixEditorService::replayLibraryPreset()
{
    int program = -1;
    // The unit's values go into this local and not into currentPreset, which must keep the library
    // preset that is about to be sent.
    VelorixData::Preset played;
    auto result = readPlayingData(true, program, played);
    if (!result.ok)
        return result;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        // Only the index follows the unit here.
        currentPresetIndex = program;
    }
    return playCurrentPresetOver(played.params, std::nullopt, libraryPresetPlay);
}

// Merges values into the mirror and tells whether one differed. Slots absent from read keep their
// value. It takes no lock itself, so the caller must hold dataLock.
bool VelorixEditorService::takeUnitValues(const ParameterSet& read)
{
    bool changed = false;
    for (const auto& [slot, value] : read)
    {
        // operator[] creates a missing slot as zero, so a new slot read as 0 is added without
        // counting as a change, while one read as 0.5 counts.
        auto& held = currentPreset.params[slot];
        changed = changed || held != value;
        held = value;
    }
    return changed;
}

} // namespace Velorix

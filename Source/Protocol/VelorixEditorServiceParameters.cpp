// Parameter access of the editor service: reading and changing single
// parameters, their follow-ups, copying and pasting a block.
#include "VelorixEditorService.h"

#include "Logging.h"
#include "ParameterCatalogue.h"

#include <cstdio>

namespace Velorix
{
// Returns a copy, since a pointer into paramMap would be unprotected once mapLock is released. It
// may be called with dataLock held, but not with mapLock held.
std::optional<ParameterInfo> VelorixEditorService::findInfo(int32_t id) const
{
    std::lock_guard<std::mutex> lock(mapLock);
    if (const auto* info = paramMap.findInfo(id))
        return *info;
    return std::nullopt;
}

// Picks the parameter set by scope, or null for a scope that has no mirror. The pointer leads into
// shared members, so hold dataLock for as long as it is used.
ParameterSet* VelorixEditorService::mirrorFor(int32_t scope)
{
    if (scope == ScopePreset)
        return &currentPreset.params;
    if (scope == ScopeGlobal)
        return &globals;
    return nullptr;
}

const ParameterSet* VelorixEditorService::mirrorFor(int32_t scope) const
{
    // The cast only reuses the lookup above, which modifies nothing; the result is const again for
    // the caller.
    return const_cast<VelorixEditorService*>(this)->mirrorFor(scope);
}

Result VelorixEditorService::getParameterInfo(int32_t id, ParameterInfo& info) const
{
    auto found = findInfo(id);
    if (!found)
        return VELORIX_ERROR("Parameter info not found");
    info = std::move(*found);
    return Result::success();
}

Result VelorixEditorService::getParameterValue(int32_t id, ParameterValue& value) const
{
    // dataLock is taken first and mapLock second, inside findInfo. Code that needs both must keep
    // this order, or two threads can block each other.
    std::lock_guard<std::mutex> lock(dataLock);
    auto info = findInfo(id);
    const ParameterSet* mirror = info ? mirrorFor(info->scope) : nullptr;
    if (mirror == nullptr)
        return VELORIX_ERROR("No scope for parameter");
    const auto stored = mirror->find(uint32_t(info->slot));
    // A parameter with no stored value reads as its default, not as an error. Stored values are in
    // the unit's form and are converted by kind and scale.
    value = stored != mirror->end() ? toParameterValue(stored->second, info->kind, info->scale) : info->defaultValue;
    return Result::success();
}

// Adds the global index parameter to the slot and pads to three digits: slot 4 with an offset of 1
// gives "005". If the offset cannot be read, the bare slot is shown. It takes dataLock through
// getParameterValue, so do not call it with that lock held.
std::string VelorixEditorService::formatPresetNumber(int slot) const
{
    ParameterValue offset;
    if (!getParameterValue(ParameterId::globalPresetIndex, offset).ok)
        offset.value = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%03d", slot + int(offset.value));
    return text;
}

std::string VelorixEditorService::presetLine(int slot) const
{
    SlotEntry entry;
    // A slot whose entry cannot be read still gives a line, with its number and an empty name.
    const auto name = getPresetEntry(slot, entry).ok ? entry.name : std::string();
    return formatPresetNumber(slot) + " - " + name;
}

Result VelorixEditorService::setParameterValue(int32_t id, ParameterValue value, Done onDone)
{
    log(Debug, "VelorixEditorService: setParameterValue(%d,%f)", int(id), value.value);
    return startQuickTask([this, id, value](Task&) { return changeParameter(id, value); }, std::move(onDone));
}

// Converts the value, writes it to the unit, then to the mirror. It sends no notification and
// starts no follow-up; changeParameter adds those. In library mode without a unit the link step is
// skipped.
Result VelorixEditorService::writeParameter(int32_t id, const ParameterValue& value, bool markModified)
{
    auto info = findInfo(id);
    if (!info)
        return VELORIX_ERROR("Parameter not found");
    float unitValue = 0.0f;
    auto result = fromParameterValue(value, info->kind, info->scale, unitValue);
    if (!result.ok)
        return result;
    // In library mode with no unit attached, the mirror alone takes it.
    auto* link = attachedProtocol();
    if (link == nullptr && !isLibraryMode())
        return VELORIX_ERROR("Cannot start task while not connected");
    if (link != nullptr)
    {
        // The unit comes first: if it refuses the value, the function returns before the mirror is
        // touched, and the mirror does not claim a value the unit never took.
        result = link->setParameter(uint16_t(info->shortId), unitValue);
        if (!result.ok)
            return result;
    }

    std::lock_guard<std::mutex> lock(dataLock);
    if (auto* mirror = mirrorFor(info->scope))
    {
        (*mirror)[uint32_t(info->slot)] = unitValue;
        // Only preset-scope values can mark the preset as modified; a global change leaves the
        // flag alone.
        if (markModified && info->scope == ScopePreset)
            presetModified = true;
    }
    return Result::success();
}

// The write must succeed before listeners are told. A new loop assignment then resets its two
// range parameters, and a new preset index changes the numbering.
Result VelorixEditorService::changeParameter(int32_t id, const ParameterValue& value)
{
    auto result = writeParameter(id, value, true);
    if (!result.ok)
        return result;
    notifyParameterChanged(id, value);

    switch (id)
    {
    case ParameterId::loopAssignA:
        return followAssignment(id, ParameterId::loopMinA, ParameterId::loopMaxA);
    case ParameterId::loopAssignB:
        return followAssignment(id, ParameterId::loopMinB, ParameterId::loopMaxB);
    case ParameterId::globalPresetIndex:
    {
        {
            std::lock_guard<std::mutex> lock(dataLock);
            // Same order as in getParameterValue, dataLock before mapLock.
            std::lock_guard<std::mutex> mapGuard(mapLock);
            paramMap.setPresetNumberOffset(int32_t(value.value));
        }
        // Sent after both locks are released, so listeners can read parameters back. The new
        // offset affects more than the one parameter announced above.
        notifyAllDataChanged();
        return Result::success();
    }
    default:
        return Result::success();
    }
}

// A new controller target gives the two range parameters the target's full
// range, on the unit as in the mirror.
Result VelorixEditorService::followAssignment(int32_t assignmentId, int32_t minimumId, int32_t maximumId)
{
    // Must come before the lookups below, because the defaults found there are what gets written
    // as the new range.
    updateAssignmentRangeFromMirror(assignmentId);
    for (const int32_t rangeId : {minimumId, maximumId})
    {
        ParameterInfo info;
        auto result = getParameterInfo(rangeId, info);
        if (!result.ok)
            return result;
        // Passing false leaves presetModified as the assignment's own write left it. A failure on
        // the second parameter leaves the first already written.
        result = writeParameter(rangeId, info.defaultValue, false);
        if (!result.ok)
            return result;
    }
    notifyAllDataChanged();
    return Result::success();
}

Result VelorixEditorService::copyBlockParameters(int32_t block, CopyCallback callback)
{
    return startQuickTask([this, block, callback = std::move(callback)](Task&) { return copyBlock(block, callback); },
                          {});
}

// Collects the block's values from the mirror and hands them to the callback only if everything
// succeeded. The ids are copied out first so that mapLock is free again when findInfo needs it.
Result VelorixEditorService::copyBlock(int32_t block, const CopyCallback& callback)
{
    std::vector<int32_t> ids;
    {
        std::lock_guard<std::mutex> lock(mapLock);
        ids = paramMap.blockParameterIds(block);
    }

    CopiedParameterData data;
    bool cabinetWanted = false;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        for (const int32_t id : ids)
        {
            if (id == ParameterId::cabinetChoice)
            {
                // The cabinet choice is not copied as a number; the cabinet itself is fetched
                // instead. That waits until dataLock is released, as readCurrentCabinet may take
                // it.
                cabinetWanted = true;
                continue;
            }
            auto info = findInfo(id);
            const ParameterSet* mirror = info ? mirrorFor(info->scope) : nullptr;
            if (mirror == nullptr)
                return VELORIX_ERROR("Parameter not found");
            const auto stored = mirror->find(uint32_t(info->slot));
            // A parameter with no stored value is left out, so pasting later leaves that one
            // untouched.
            if (stored != mirror->end())
                data.values[id] = toParameterValue(stored->second, info->kind, info->scale);
        }
    }

    if (cabinetWanted)
    {
        VelorixData::Cabinet cabinet;
        auto result = readCurrentCabinet(cabinet);
        if (!result.ok)
            return result;
        data.cabinet = std::move(cabinet);
    }
    if (callback)
        callback(std::move(data));
    return Result::success();
}

Result VelorixEditorService::pasteParameters(const CopiedParameterData& data)
{
    // The data is captured by value, so the task works on its own copy whatever the caller does
    // with the original.
    return startQuickTask([this, data](Task& task) { return paste(task, data); }, {});
}

// Writes the values one by one through writeParameter, so no per-value notification or follow-up
// runs. An unknown id is logged and skipped, but a failed write ends the paste with the earlier
// values already in place.
Result VelorixEditorService::paste(Task&, const CopiedParameterData& data)
{
    const bool offline = attachedProtocol() == nullptr && isLibraryMode();
    if (attachedProtocol() == nullptr && !offline)
        return VELORIX_ERROR("Cannot start task while not connected");
    for (const auto& [id, value] : data.values)
    {
        if (!findInfo(id))
        {
            log(Warning, "Parameter not found");
            continue;
        }
        auto result = writeParameter(id, value, true);
        if (!result.ok)
            return result;
        // Leaves a pause after each write to the unit; a paste into the mirror alone needs none.
        if (!offline)
            clock.sleepFor(std::chrono::milliseconds(pastePacingMs));
    }
    if (data.cabinet)
        return offline ? sendCurrentCabinet(*data.cabinet) : setCurrentCabinetData(*data.cabinet);
    notifyCurrentPresetChanged();
    return Result::success();
}

// Reads the cabinet from the unit if there is a link, otherwise from the library preset in the
// mirror. With neither, it is an error.
Result VelorixEditorService::readCurrentCabinet(VelorixData::Cabinet& cabinet)
{
    auto* link = attachedProtocol();
    if (link == nullptr)
    {
        // A preset file brings its cabinet along.
        std::lock_guard<std::mutex> lock(dataLock);
        if (!libraryMode || !currentPreset.cabinet)
            return VELORIX_ERROR("Cannot start task while not connected");
        cabinet = *currentPreset.cabinet;
        return Result::success();
    }
    // Start from the placeholder so the fields are defined before the two reads. On failure the
    // caller's cabinet may be partly filled, so use it only after success.
    cabinet = placeholderCabinet();
    auto result = link->readCurrentCabinetData(cabinet.samples);
    if (!result.ok)
        return fail("Could not get preset cabinet data", result);
    result = link->readCurrentCabinetName(cabinet.name);
    if (!result.ok)
        return fail("Could not get preset cabinet name", result);
    return Result::success();
}
} // namespace Velorix

// Cabinet operations of the editor service: the 32 user cabinet slots, the
// current preset's cabinet and the menu of cabinet choices.
#include "VelorixEditorService.h"

#include "Logging.h"

namespace Velorix
{
namespace
{
// Slots count from zero, so with 32 slots 0 and 31 pass while -1 and 32 are refused. The public
// slot operations check this before queuing, and their task bodies then index and address the slot
// without checking again.
bool validUserCabinetSlot(int slot)
{
    return slot >= 0 && slot < userCabinetCount;
}
} // namespace

// ---------------------------------------------------------------------------
// Accessors

Result VelorixEditorService::getCurrentCabinetName(std::string& name) const
{
    std::lock_guard<std::mutex> lock(dataLock);
    auto info = findInfo(ParameterId::cabinetChoice);
    const ParameterSet* mirror = info ? mirrorFor(info->scope) : nullptr;
    if (mirror == nullptr)
        return VELORIX_ERROR("No scope for parameter");
    name.clear();
    const auto stored = mirror->find(uint32_t(info->slot));
    if (stored == mirror->end())
        return Result::success();
    const auto value = int32_t(toParameterValue(stored->second, info->kind, info->scale).value);
    if (value == VelorixParamMap::noCabinetValue)
        name = "NONE";
    else if (value == VelorixParamMap::filterOnlyValue)
        name = "FILTER ONLY";
    else if (value == VelorixParamMap::matchedCabinetValue)
        name = "MATCHED";
    else if (currentPreset.cabinet)
        name = currentPreset.cabinet->name;
    return Result::success();
}

// Fills three separate lists in slot order. A slot entry that cannot be read ends the call at
// once, and the choices gathered so far stay in the output, so callers must look at the result
// before using them.
Result VelorixEditorService::getCabinetChoices(CabinetChoices& choices) const
{
    choices = CabinetChoices{};
    for (const auto& amp : getAmpList())
        choices.ampCabinets.push_back({amp.ampId, amp.name});

    // Only the count is taken under the lock, which is released again before getUserCabinetEntry
    // is called for each slot. With no user cabinets held, the loop adds nothing.
    size_t cabinetSlots = 0;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        cabinetSlots = userCabinets.size();
    }
    for (int slot = 0; slot < int(cabinetSlots); ++slot)
    {
        SlotEntry entry;
        auto result = getUserCabinetEntry(slot, entry);
        if (!result.ok)
            return result;
        // The value counts from zero and the label from one: slot 0 becomes firstUserCabinetValue
        // with the label "1 - name", slot 4 becomes firstUserCabinetValue + 4 with "5 - name".
        choices.userCabinets.push_back({VelorixParamMap::firstUserCabinetValue + slot, std::to_string(slot + 1) + " - " + entry.name});
    }
    for (int slot = 0; slot < presetCount; ++slot)
    {
        SlotEntry entry;
        auto result = getPresetEntry(slot, entry);
        if (!result.ok)
            return result;
        choices.presetCabinets.push_back({VelorixParamMap::firstPresetCabinetValue + slot, formatPresetNumber(slot) + " - " + entry.name});
    }
    return Result::success();
}

// Copies the names under dataLock and hands them over under mapLock. The two locks are taken one
// after the other and never nested here, so this adds no lock order to respect. It takes dataLock
// itself, so callers must have released it.
void VelorixEditorService::publishUserCabinetNames()
{
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        for (const auto& entry : userCabinets)
            names.push_back(entry.name);
    }
    std::lock_guard<std::mutex> lock(mapLock);
    paramMap.setUserCabinetNames(names);
}

// ---------------------------------------------------------------------------
// User cabinet slots

Result VelorixEditorService::setUserCabinetName(int slot, const std::string& name, Done onDone)
{
    // A bad slot is refused before anything is queued, so the caller learns of it from the return
    // value and onDone is not called.
    if (!validUserCabinetSlot(slot))
        return VELORIX_ERROR("Invalid user cabinet index: %d", slot);
    log(Debug, "VelorixEditorService: setUserCabinetName(%d,%s)", slot, name.c_str());
    // The name is cleaned while the task is being created and the task owns the result, so the
    // caller's string need not outlive this call.
    return startQuickTask([this, slot, clean = sanitizeName(name, size_t(cabinetNameLength))](Task&)
                          { return renameUserCabinet(slot, clean); },
                          std::move(onDone));
}

// Writes to the unit first and to the mirror only after the unit accepted the name, so a failed
// write leaves the mirror with the old one. The lock is not held during the exchange.
Result VelorixEditorService::renameUserCabinet(int slot, const std::string& name)
{
    {
        std::lock_guard<std::mutex> lock(dataLock);
        if (userCabinets[size_t(slot)].state != EntryState::Valid)
            return VELORIX_ERROR("Invalid cabinet state - can't rename");
    }
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    auto result = link->writeUserCabinetName(slot, name);
    if (!result.ok)
        return result;
    setEntry(userCabinets, slot, EntryState::Valid, &name);
    // Has to follow setEntry, because it collects the names from userCabinets.
    publishUserCabinetNames();
    notifyUserCabinetEntryChanged(slot);
    notifyCurrentPresetChanged();
    return Result::success();
}

Result VelorixEditorService::setUserCabinet(int slot, const VelorixData::Cabinet& cabinet, Done onDone)
{
    if (!validUserCabinetSlot(slot))
        return VELORIX_ERROR("Invalid user cabinet index: %d", slot);
    log(Debug, "VelorixEditorService: setUserCabinet(%d)", slot);
    // The task captures its own copy of the cabinet, samples included, since it runs after this
    // call may have returned.
    return startTask(
        State::Saving, [this, slot, cabinet](Task&) { return storeUserCabinet(slot, cabinet); }, std::move(onDone));
}

// Sends the samples before the name. If the name write fails, the unit already holds the new
// samples while the mirror keeps the old name.
Result VelorixEditorService::storeUserCabinet(int slot, const VelorixData::Cabinet& cabinet)
{
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    auto result = link->writeUserCabinetData(slot, cabinet.samples);
    if (!result.ok)
        return fail("Could not set user cabinet data", result);
    const auto name = sanitizeName(cabinet.name, size_t(cabinetNameLength));
    result = link->writeUserCabinetName(slot, name);
    if (!result.ok)
        return fail("Could not set user cabinet name", result);
    {
        std::lock_guard<std::mutex> lock(dataLock);
        // The mirror takes the cleaned name that was sent to the unit, not the one the caller
        // passed.
        userCabinets[size_t(slot)].name = name;
    }
    setState(State::Ready);
    publishUserCabinetNames();
    notifyUserCabinetEntryChanged(slot);
    notifyCurrentPresetChanged();
    return Result::success();
}

// The returned result only tells whether the read could be started; the cabinet itself arrives
// through the callback.
Result VelorixEditorService::getUserCabinet(int slot, CabinetCallback callback)
{
    if (!validUserCabinetSlot(slot))
        return VELORIX_ERROR("Invalid cabinet index: %d", slot);
    log(Debug, "VelorixEditorService: getUserCabinet(%d)", slot);
    return startTask(
        State::Saving, [this, slot, callback = std::move(callback)](Task&) { return fetchUserCabinet(slot, callback); },
        {});
}

// The callback runs inside the task, without dataLock held, and only when both reads succeeded.
// After a failure it is not called at all.
Result VelorixEditorService::fetchUserCabinet(int slot, const CabinetCallback& callback)
{
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    // Whatever the two reads below do not fill in keeps the placeholder's values.
    auto cabinet = placeholderCabinet();
    auto result = link->readUserCabinetData(slot, cabinet.samples);
    if (!result.ok)
        return fail("Could not get user cabinet data", result);
    result = link->readUserCabinetName(slot, cabinet.name);
    if (!result.ok)
        return fail("Could not get user cabinet name", result);
    cabinet.name = sanitizeName(cabinet.name, size_t(cabinetNameLength));
    setState(State::Ready);
    if (callback)
        callback(cabinet);
    return Result::success();
}

// ---------------------------------------------------------------------------
// The current preset's cabinet

std::optional<VelorixData::Cabinet> VelorixEditorService::getCurrentCabinetIfRead() const
{
    std::lock_guard<std::mutex> lock(dataLock);
    // A preset can hold a cabinet whose samples have not been read, so having a cabinet is not
    // enough. The caller gets a copy and can use it without the lock.
    if (!cabinetSamplesRead || !currentPreset.cabinet)
        return std::nullopt;
    return currentPreset.cabinet;
}

// Reads the samples at most once per cabinet: the flag makes later calls return at once until
// chooseCurrentCabinet clears it.
Result VelorixEditorService::readCurrentCabinetSamples()
{
    {
        std::lock_guard<std::mutex> lock(dataLock);
        if (cabinetSamplesRead)
            return Result::success();
    }
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    // Read into a local so that dataLock is not held during the exchange and a failed read leaves
    // the mirror's samples untouched.
    VelorixData::Cabinet read;
    auto result = link->readCurrentCabinetData(read.samples);
    if (!result.ok)
    {
        // recoverLink locks dataLock itself, so it may only be called here, where the lock is not
        // held.
        recoverLink();
        return result;
    }
    std::lock_guard<std::mutex> lock(dataLock);
    if (!currentPreset.cabinet)
        currentPreset.cabinet = VelorixData::Cabinet{};
    currentPreset.cabinet->samples = read.samples;
    cabinetSamplesRead = true;
    return Result::success();
}

// Takes dataLock itself, so callers must not hold it. It renames an existing cabinet and does not
// create one.
void VelorixEditorService::setCurrentCabinetNameInMirror(const ByteString& name)
{
    std::lock_guard<std::mutex> lock(dataLock);
    if (currentPreset.cabinet)
        currentPreset.cabinet->name = name;
    else
        log(LogLevel::Error, "Current cabinet not present! This should never happen.");
}

// Encodes before locking, so a value that cannot be encoded changes neither the mirror nor the
// flags. If the scope has no mirror, nothing is stored and the call still succeeds.
Result VelorixEditorService::storeCabinetChoice(const ParameterInfo& info, const ParameterValue& value)
{
    float unitValue = 0.0f;
    auto result = fromParameterValue(value, info.kind, info.scale, unitValue);
    if (!result.ok)
        return fail("Failed to encode param", result);
    std::lock_guard<std::mutex> lock(dataLock);
    if (auto* mirror = mirrorFor(info.scope))
    {
        (*mirror)[uint32_t(info.slot)] = unitValue;
        // followWorkingCopy reads these two flags to decide whether a preset change on the unit
        // discarded unsaved edits.
        presetModified = true;
        cabinetModified = true;
    }
    return Result::success();
}

Result VelorixEditorService::setCurrentCabinetByID(int32_t value, std::shared_ptr<ReplacedCabinet> replaced)
{
    log(Debug, "VelorixEditorService: setCurrentCabinetByID()");
    return startQuickTask(
        [this, value, replaced](Task&)
        {
            if (replaced != nullptr)
                if (auto kept = keepReplacedCabinet(*replaced); !kept.ok)
                    return kept;
            return chooseCurrentCabinet(value);
        },
        {});
}

Result VelorixEditorService::restoreCurrentCabinet(std::shared_ptr<ReplacedCabinet> replaced)
{
    log(Debug, "VelorixEditorService: restoreCurrentCabinet()");
    if (replaced == nullptr)
        return VELORIX_ERROR("No cabinet to restore");
    return startQuickTask([this, replaced](Task&) { return putBackCabinet(*replaced); }, {});
}

std::optional<int32_t> VelorixEditorService::playingFixedCabinetChoice() const
{
    ParameterValue playing;
    if (!getParameterValue(ParameterId::cabinetChoice, playing).ok ||
        !VelorixParamMap::isFixedCabinetChoice(int32_t(playing.value)))
        return std::nullopt;
    return int32_t(playing.value);
}

// A fixed choice is kept as it is; anything else the preset plays is its
// own cabinet, whose samples and name are read from the unit.
Result VelorixEditorService::keepReplacedCabinet(ReplacedCabinet& replaced)
{
    const auto fixedChoice = playingFixedCabinetChoice();
    std::optional<VelorixData::Cabinet> cabinet;
    if (!fixedChoice)
    {
        cabinet.emplace();
        if (auto result = readCurrentCabinet(*cabinet); !result.ok)
            return result;
    }
    std::lock_guard<std::mutex> lock(replaced.lock);
    replaced.fixedChoice = fixedChoice;
    replaced.cabinet = std::move(cabinet);
    return Result::success();
}

Result VelorixEditorService::putBackCabinet(ReplacedCabinet& replaced)
{
    std::optional<int32_t> fixedChoice;
    std::optional<VelorixData::Cabinet> cabinet;
    {
        std::lock_guard<std::mutex> lock(replaced.lock);
        fixedChoice = replaced.fixedChoice;
        cabinet = replaced.cabinet;
    }
    if (fixedChoice)
        return chooseCurrentCabinet(*fixedChoice);
    if (!cabinet)
        return fail("Failed to set cabinet data", VELORIX_ERROR("The cabinet it replaced was not kept"));
    return sendCurrentCabinet(*cabinet);
}

// A unit that plays a fixed choice (NONE, FILTER ONLY, MATCHED) would go on
// playing it over a new impulse: it takes the preset's own stored cabinet
// first, which the new impulse then replaces.
Result VelorixEditorService::leaveFixedCabinetChoice()
{
    if (!playingFixedCabinetChoice())
        return Result::success();
    const int slot = std::max(0, getCurrentPresetIndex());
    return chooseCurrentCabinet(VelorixParamMap::firstPresetCabinetValue + slot);
}

Result VelorixEditorService::chooseCurrentCabinet(int32_t value)
{
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    auto info = findInfo(ParameterId::cabinetChoice);
    if (!info)
        return fail("Failed get param info", VELORIX_ERROR("Parameter not found"));
    float unitValue = 0.0f;
    auto result = fromParameterValue({ParameterValue::Integer, double(value)}, info->kind, info->scale, unitValue);
    if (!result.ok)
        return fail("Failed to encode param", result);
    result = link->setParameter(uint16_t(ParameterId::cabinetChoice), unitValue);
    if (!result.ok)
        return fail("Failed to set param", result);

    const ParameterValue stored{ParameterValue::Integer, double(VelorixParamMap::storedCabinetChoice(value))};
    result = storeCabinetChoice(*info, stored);
    if (!result.ok)
        return result;
    ByteString name;
    result = link->readCurrentCabinetName(name);
    if (!result.ok)
        return fail("Failed to get cabinet name", result);
    setCurrentCabinetNameInMirror(name);
    {
        std::lock_guard<std::mutex> lock(dataLock);
        cabinetSamplesRead = false;
    }
    notifyParameterChanged(ParameterId::cabinetChoice, stored);
    reannounceReady();
    return Result::success();
}

Result VelorixEditorService::setCurrentCabinetData(const VelorixData::Cabinet& cabinet)
{
    log(Debug, "VelorixEditorService: setCurrentCabinetData()");
    return startTask(State::Saving, [this, cabinet](Task&) { return sendCurrentCabinet(cabinet); }, {});
}

Result VelorixEditorService::sendCurrentCabinet(const VelorixData::Cabinet& cabinet)
{
    auto* link = attachedProtocol();
    if (link == nullptr && !isLibraryMode())
        return VELORIX_ERROR("Cannot start task while not connected");
    const auto name = sanitizeName(cabinet.name, size_t(cabinetNameLength));
    // With no unit (library mode) only the mirror takes the cabinet.
    if (link != nullptr)
    {
        auto result = leaveFixedCabinetChoice();
        if (!result.ok)
            return result;
        result = link->writeCurrentCabinetData(cabinet.samples);
        if (!result.ok)
            return fail("Failed to set cabinet data", result);
        result = link->writeCurrentCabinetName(name);
        if (!result.ok)
            return fail("Failed to set cabinet name", result);
    }

    auto info = findInfo(ParameterId::cabinetChoice);
    if (!info)
        return fail("Failed get param info", VELORIX_ERROR("Parameter not found"));
    const ParameterValue own{ParameterValue::Integer, double(VelorixParamMap::ownCabinetValue)};
    auto result = storeCabinetChoice(*info, own);
    if (!result.ok)
        return result;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        if (!currentPreset.cabinet && link == nullptr)
            currentPreset.cabinet = VelorixData::Cabinet{};
        if (currentPreset.cabinet)
        {
            currentPreset.cabinet->samples = cabinet.samples;
            cabinetSamplesRead = true;
        }
    }
    notifyParameterChanged(ParameterId::cabinetChoice, own);
    setCurrentCabinetNameInMirror(name);
    if (link != nullptr)
        setState(State::Ready);
    return Result::success();
}
} // namespace Velorix

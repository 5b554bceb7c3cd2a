/*
 * Turns the rows of the parameter catalogue into a map of descriptions keyed by parameter id, then
 * rewrites parts of those entries as more becomes known. The constructor does the catalogue pass
 * once, and the lookups read the result. The amp list and the cabinet names are kept as members
 * because the cabinet menu is put together from both, so a change to either rebuilds it whole. The
 * remaining setters overwrite entries in place and keep no copy of their input.
 */
#include "VelorixParamMap.h"

#include "BlockLayouts.h"
#include "ParameterCatalogue.h"

#include <algorithm>
#include <cmath>

namespace Velorix
{
namespace
{
ParameterValue makeValue(int32_t kind, double value)
{
    ParameterValue result;
    result.kind = kind;
    result.value = value;
    return result;
}

// Choice values are integers held in a double, which represents every int32_t exactly, so ids and
// negative markers survive the conversion.
Choice makeChoice(std::string label, int32_t value)
{
    return Choice{std::move(label), makeValue(ParameterValue::Integer, double(value))};
}

// The limits, default and step are multiplied by the row's scale here, so later code must not
// scale them again. A row with maximum 1 and scale 100 yields a maximum of 100.
ParameterInfo infoFromRow(const CatalogueRow& row)
{
    ParameterInfo info;
    info.id = row.id;
    info.slot = row.slot;
    info.shortId = row.shortId;
    info.block = row.block;
    info.scope = row.scope;
    info.name = row.name;
    info.kind = row.valueKind;
    info.minimum = makeValue(row.valueKind, row.minimum * row.scale);
    info.maximum = makeValue(row.valueKind, row.maximum * row.scale);
    info.defaultValue = makeValue(row.valueKind, row.defaultValue * row.scale);
    info.position = row.position;
    info.decimals = row.decimals;
    info.scale = row.scale;
    info.step = row.step * row.scale;
    info.style = row.style;
    info.unit = row.unit;

    // std::round takes halves away from zero.
    const auto first = int32_t(std::round(row.minimum));
    int32_t value = first;
    // Labels are numbered upwards from the rounded, unscaled minimum: with a minimum of 1, three
    // labels get the values 1, 2 and 3.
    for (const char* label : row.choices)
        info.choices.push_back(makeChoice(label, value++));
    return info;
}

// The min and max parameters listed here take their own range from a target in
// updateAssignmentRange, so they have no fixed range to lend. Beyond the listed ids, only
// real-valued preset parameters qualify.
bool canBeAssignmentTarget(const ParameterInfo& info)
{
    switch (info.id)
    {
    case ParameterId::loopPedalA:
    case ParameterId::loopPedalB:
    case ParameterId::loopMinA:
    case ParameterId::loopMaxA:
    case ParameterId::loopMinB:
    case ParameterId::loopMaxB:
        return false;
    default:
        return info.scope == ScopePreset && info.kind == ParameterValue::Real;
    }
}

std::string assignmentTargetLabel(const ParameterInfo& info)
{
    const char* shortName = Velorix::blockShortName(info.block);
    return shortName == nullptr ? info.name : std::string(shortName) + ": " + info.name;
}

// Range parameters of an assignment without a usable target.
void setUnassignedRange(ParameterInfo& info)
{
    info.kind = ParameterValue::Real;
    info.minimum = makeValue(ParameterValue::Real, 0.0);
    info.maximum = makeValue(ParameterValue::Real, 1.0);
    info.defaultValue = makeValue(ParameterValue::Real, 0.5);
    info.decimals = 1;
    info.scale = 1.0;
    info.step = 0.1;
    info.style = StyleRange;
    info.unit = UnitNone;
}

// Copies only what describes the range. Id, slot, name, position and choices stay as they are, so
// the destination remains the same parameter.
void copyRange(const ParameterInfo& from, ParameterInfo& to)
{
    to.kind = from.kind;
    to.minimum = from.minimum;
    to.maximum = from.maximum;
    to.defaultValue = from.defaultValue;
    to.decimals = from.decimals;
    to.scale = from.scale;
    to.step = from.step;
    to.style = from.style;
    to.unit = from.unit;
}
} // namespace

VelorixParamMap::VelorixParamMap()
{
    std::vector<Choice> targets{makeChoice("NONE", -1)};
    for (const CatalogueRow& row : ParameterCatalogue::rows())
    {
        // Skipped before anything is built, so such a row gets neither an entry nor a place among
        // the assignment targets.
        if (row.position < 0)
            continue;
        ParameterInfo info = infoFromRow(row);
        if (canBeAssignmentTarget(info))
            targets.push_back(makeChoice(assignmentTargetLabel(info), info.id));
        // Moving empties the local description, so this has to follow the target check and label
        // that read it.
        infos[row.id] = std::move(info);
    }
    infos[ParameterId::loopAssignA].choices = targets;
    // The first assignment took a copy; only this last use may move the list.
    infos[ParameterId::loopAssignB].choices = std::move(targets);
    setPresetNumberOffset(0);
}

const ParameterInfo* VelorixParamMap::findInfo(int32_t id) const
{
    const auto found = infos.find(id);
    return found == infos.end() ? nullptr : &found->second;
}

ParameterInfo* VelorixParamMap::findMutable(int32_t id)
{
    const auto found = infos.find(id);
    return found == infos.end() ? nullptr : &found->second;
}

std::vector<int32_t> VelorixParamMap::blockParameterIds(int32_t block) const
{
    std::vector<const ParameterInfo*> members;
    if (block != NoBlock)
        for (const auto& [id, info] : infos)
            if (info.block == block && info.scope != ScopeNone)
                members.push_back(&info);
    // The map yields members by ascending id and the sort is stable, so parameters sharing a
    // position stay in id order.
    std::stable_sort(members.begin(), members.end(),
                     [](const ParameterInfo* a, const ParameterInfo* b) { return a->position < b->position; });

    std::vector<int32_t> ids;
    ids.reserve(members.size());
    for (const ParameterInfo* info : members)
        ids.push_back(info->id);
    return ids;
}

std::optional<std::string> VelorixParamMap::blockShortName(int32_t block) const
{
    const char* name = Velorix::blockShortName(block);
    if (name == nullptr)
        return std::nullopt;
    return std::string(name);
}

void VelorixParamMap::setAmpList(const std::vector<AmpInfo>& list)
{
    // Stored before the rebuild below, which reads the member and not the argument.
    amps = list;
    std::vector<Choice> choices{makeChoice("NONE", -1)};
    for (const AmpInfo& amp : amps)
        choices.push_back(makeChoice(amp.name, amp.ampId));
    infos[ParameterId::ampModel].choices = std::move(choices);
    rebuildCabinetChoices();
}

void VelorixParamMap::setUserCabinetNames(const std::vector<std::string>& names)
{
    cabinetNames = names;
    rebuildCabinetChoices();
}

void VelorixParamMap::rebuildCabinetChoices()
{
    std::vector<Choice> choices{makeChoice("NONE", noCabinetValue), makeChoice("FILTER ONLY", filterOnlyValue),
                                makeChoice("MATCHED", matchedCabinetValue)};
    for (const AmpInfo& amp : amps)
        choices.push_back(makeChoice(amp.name, amp.ampId));
    // The value follows the index in the list, so names must stay in slot order: the third name
    // gets 10002. An empty name still takes its place.
    for (size_t i = 0; i < cabinetNames.size(); ++i)
        choices.push_back(makeChoice(cabinetNames[i], firstUserCabinetValue + int32_t(i)));
    infos[ParameterId::cabinetChoice].choices = std::move(choices);
}

void VelorixParamMap::setPresetNumberOffset(int32_t offset)
{
    std::vector<Choice> choices{makeChoice("LAST USED", -1)};
    // Only the label moves with the offset; the value stays the preset index. With offset 1,
    // preset 0 reads "1" and keeps value 0. The sum is widened to 64 bits so that a large offset
    // cannot overflow.
    for (int32_t i = 0; i < presetCount; ++i)
        choices.push_back(makeChoice(std::to_string(int64_t(offset) + i), i));
    infos[ParameterId::globalDefaultPreset].choices = std::move(choices);
}

void VelorixParamMap::updateAssignmentRange(int32_t assignmentId, int32_t targetId)
{
    ParameterInfo* minimum = nullptr;
    ParameterInfo* maximum = nullptr;
    if (assignmentId == ParameterId::loopAssignA)
    {
        minimum = findMutable(ParameterId::loopMinA);
        maximum = findMutable(ParameterId::loopMaxA);
    }
    else if (assignmentId == ParameterId::loopAssignB)
    {
        minimum = findMutable(ParameterId::loopMinB);
        maximum = findMutable(ParameterId::loopMaxB);
    }
    // Covers both an unknown assignment id and a missing range entry, so the pair is changed
    // together or not at all.
    if (minimum == nullptr || maximum == nullptr)
        return;

    if (const ParameterInfo* target = findInfo(targetId))
    {
        // Copy first: the target may be one of the range parameters itself.
        const ParameterInfo range = *target;
        copyRange(range, *minimum);
        copyRange(range, *maximum);
        // Must come after copyRange, which sets both defaults to the target's own. For a target
        // running from 0 to 10, the lower end now defaults to 0 and the upper to 10, spanning the
        // full range.
        minimum->defaultValue = range.minimum;
        maximum->defaultValue = range.maximum;
    }
    else
    {
        setUnassignedRange(*minimum);
        setUnassignedRange(*maximum);
    }
}
} // namespace Velorix

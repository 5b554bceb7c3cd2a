#include "PresetDiff.h"

#include "BlockLayouts.h"
#include "ParameterCatalogue.h"
#include "ParameterIds.h"
#include "ParameterText.h"
#include "PresetSummary.h"
#include "SignalChainTables.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Velorix
{
namespace
{
// Digits beyond a parameter's own that may show a difference; values closer
// than that read the same and are no difference.
constexpr int maxExtraDecimals = 2;

// A stored number as a choice's or an id's integer; 0 for what is none (a
// damaged file's NaN or 1e30).
int32_t integerOf(double value)
{
    return std::isfinite(value) && std::fabs(value) < 1.0e9 ? int32_t(std::lround(value)) : 0;
}

// The description of every parameter as one preset reads it: the range
// parameters of the two controller assignments follow that preset's targets.
class PresetReading
{
public:
    PresetReading(const VelorixData::Preset& read, const VelorixParamMap& names) : preset(read), map(names)
    {
        for (const int32_t assignment : {ParameterId::loopAssignA, ParameterId::loopAssignB})
            if (const auto* info = map.findInfo(assignment))
                map.updateAssignmentRange(assignment, integerOf(value(*info).value));
    }

    const ParameterInfo& info(int32_t id) const { return *map.findInfo(id); }

    // The unit's float the preset holds for the parameter; its default when
    // the preset holds none.
    float stored(const ParameterInfo& info) const
    {
        const auto found = preset.params.find(uint32_t(info.slot));
        if (found != preset.params.end())
            return found->second;
        float unitValue = 0.0f;
        fromParameterValue(info.defaultValue, info.kind, info.scale, unitValue);
        return unitValue;
    }

    ParameterValue value(const ParameterInfo& info) const
    {
        const auto found = preset.params.find(uint32_t(info.slot));
        return found != preset.params.end() ? toParameterValue(found->second, info.kind, info.scale)
                                            : info.defaultValue;
    }

    const VelorixData::Preset& preset;

private:
    VelorixParamMap map;
};

std::string blockNameOf(int32_t block)
{
    if (findChainBlock(block) != nullptr)
        return blockDisplayName(block);
    switch (block)
    {
    case MidiCCGroup:
        return "MIDI CC";
    case FootswitchGroup:
        return "Footswitches";
    case GlobalGroup:
        return "Globals";
    default:
        return "";
    }
}

// A cabinet's name as the unit shows it.
std::string cabinetName(const VelorixData::Preset& preset)
{
    if (!preset.cabinet)
        return "(no cabinet stored)";
    const auto name = PresetSummary::text(preset.cabinet->name);
    return name.empty() ? "(unnamed cabinet)" : name;
}

// The amp model by the unit's name for it, "Amp model <id>" without one.
std::string ampModelText(const VelorixParamMap& names, const ParameterValue& value)
{
    PresetSummary amp;
    amp.ampId = integerOf(value.value);
    return amp.ampModelName(names);
}

int32_t cabinetChoiceOf(const PresetReading& reading, const ParameterInfo& info)
{
    return VelorixParamMap::storedCabinetChoice(integerOf(reading.stored(info)));
}

std::string cabinetChoiceText(const PresetReading& reading, const ParameterInfo& info, int32_t choice)
{
    if (choice == VelorixParamMap::ownCabinetValue)
        return cabinetName(reading.preset);
    return ParameterText::value(info, {ParameterValue::Integer, double(choice)});
}

bool isEnableParameter(int32_t block, int32_t id)
{
    const auto* chainBlock = findChainBlock(block);
    return chainBlock != nullptr && chainBlock->enableParameter == id;
}

bool isPositionParameter(int32_t block, int32_t id)
{
    const auto* chainBlock = findChainBlock(block);
    return chainBlock != nullptr && chainBlock->positionParameter == id;
}

// The name the player reads: the panel's caption where the block's panel
// shows the parameter, "Routing" for its place in the chain, else the
// catalogue's name.
std::string parameterLabel(const ParameterInfo& info)
{
    if (isPositionParameter(info.block, info.id))
        return "Routing";
    if (const auto* layout = blockLayout(info.block))
        for (const auto& group : layout->groups)
            for (const auto& row : group)
                if (row.paramId == info.id && row.label != nullptr)
                    return row.label;
    return info.name;
}

PresetDifference entryFor(const ParameterInfo& info)
{
    PresetDifference entry;
    entry.block = info.block;
    entry.blockName = blockNameOf(info.block);
    entry.parameterId = info.id;
    entry.parameter = parameterLabel(info);
    return entry;
}

// The two presets' texts of a differing value, with as many more digits as
// it takes to tell them apart; none when even those read the same.
std::optional<std::pair<std::string, std::string>> distinctTexts(const VelorixParamMap& names,
                                                                 const ParameterInfo& infoA, const ParameterValue& a,
                                                                 const ParameterInfo& infoB, const ParameterValue& b)
{
    if (isEnableParameter(infoA.block, infoA.id))
    {
        const bool onA = a.value != 0.0;
        const bool onB = b.value != 0.0;
        if (onA == onB)
            return std::nullopt;
        return std::make_pair(std::string(onA ? "on" : "off"), std::string(onB ? "on" : "off"));
    }
    if (infoA.id == ParameterId::ampModel)
    {
        if (a.value == b.value)
            return std::nullopt;
        return std::make_pair(ampModelText(names, a), ampModelText(names, b));
    }
    for (int extra = 0; extra <= maxExtraDecimals; ++extra)
    {
        auto textA = ParameterText::value(infoA, a, extra);
        auto textB = ParameterText::value(infoB, b, extra);
        if (textA != textB)
            return std::make_pair(std::move(textA), std::move(textB));
    }
    return std::nullopt;
}

void addCabinetDifferences(const PresetReading& a, const PresetReading& b, std::vector<PresetDifference>& out)
{
    const auto& infoA = a.info(ParameterId::cabinetChoice);
    const auto& infoB = b.info(ParameterId::cabinetChoice);
    const int32_t choiceA = cabinetChoiceOf(a, infoA);
    const int32_t choiceB = cabinetChoiceOf(b, infoB);
    if (choiceA != choiceB)
    {
        auto entry = entryFor(infoA);
        entry.a = choiceA;
        entry.b = choiceB;
        entry.aText = cabinetChoiceText(a, infoA, choiceA);
        entry.bText = cabinetChoiceText(b, infoB, choiceB);
        out.push_back(std::move(entry));
        return;
    }
    if (choiceA != VelorixParamMap::ownCabinetValue || a.preset.cabinet == b.preset.cabinet)
        return;
    PresetDifference entry;
    entry.kind = PresetDifference::Kind::Cabinet;
    entry.block = CabinetBlock;
    entry.blockName = blockNameOf(CabinetBlock);
    entry.a = choiceA;
    entry.b = choiceB;
    entry.aText = cabinetName(a.preset);
    entry.bText = cabinetName(b.preset);
    if (entry.aText == entry.bText)
        entry.bText += " (other impulse)";
    out.push_back(std::move(entry));
}

void addParameterDifference(const VelorixParamMap& names, const PresetReading& a, const PresetReading& b, int32_t id,
                            std::vector<PresetDifference>& out)
{
    if (id == ParameterId::cabinetChoice)
        return addCabinetDifferences(a, b, out);
    const auto& infoA = a.info(id);
    const auto& infoB = b.info(id);
    if (a.stored(infoA) == b.stored(infoB))
        return;
    const auto valueA = a.value(infoA);
    const auto valueB = b.value(infoB);
    auto texts = distinctTexts(names, infoA, valueA, infoB, valueB);
    if (!texts)
        return;
    auto entry = entryFor(infoA);
    entry.unit = ParameterText::unit(infoA);
    entry.a = valueA.value;
    entry.b = valueB.value;
    entry.aText = std::move(texts->first);
    entry.bText = std::move(texts->second);
    out.push_back(std::move(entry));
}

// The blocks in the order the signal passes them first, then the groups
// that stand nowhere in the chain, by number.
std::vector<int32_t> blockOrder(const VelorixParamMap& names)
{
    std::vector<int32_t> order;
    for (const auto& slot : chainSlots())
        if (std::find(order.begin(), order.end(), slot.block) == order.end())
            order.push_back(slot.block);
    std::set<int32_t> others;
    for (const auto& [id, info] : names.allInfos())
        if (std::find(order.begin(), order.end(), info.block) == order.end())
            others.insert(info.block);
    order.insert(order.end(), others.begin(), others.end());
    return order;
}

// The preset parameters of a block: the panel's order, then the rest by id.
std::vector<int32_t> blockPresetParameters(const VelorixParamMap& names, int32_t block)
{
    const auto inPreset = [&names](int32_t id)
    {
        const auto* info = names.findInfo(id);
        return info != nullptr && info->scope == ScopePreset && info->slot >= 0;
    };
    std::vector<int32_t> ids;
    if (const auto* layout = blockLayout(block))
        for (const auto& group : layout->groups)
            for (const auto& row : group)
                if (row.kind != LayoutEmpty && inPreset(row.paramId) &&
                    std::find(ids.begin(), ids.end(), row.paramId) == ids.end())
                    ids.push_back(row.paramId);
    for (const auto& [id, info] : names.allInfos())
        if (info.block == block && inPreset(id) && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    return ids;
}
} // namespace

std::string PresetDifference::text() const
{
    const bool nameShown = kind == Kind::Parameter && !parameter.empty() && parameter != blockName &&
                           !isEnableParameter(block, parameterId);
    return (blockName.empty() ? "" : blockName + ": ") + (nameShown ? parameter + " " : "") + aText + " -> " + bText;
}

std::vector<PresetDifference> PresetDiff::between(const VelorixData::Preset& a, const VelorixData::Preset& b,
                                                  const VelorixParamMap& names)
{
    const PresetReading readingA(a, names);
    const PresetReading readingB(b, names);
    std::vector<PresetDifference> differences;
    for (const int32_t block : blockOrder(names))
        for (const int32_t id : blockPresetParameters(names, block))
            addParameterDifference(names, readingA, readingB, id, differences);
    return differences;
}

bool PresetDiff::same(const VelorixData::Preset& a, const VelorixData::Preset& b, const VelorixParamMap& names)
{
    return between(a, b, names).empty();
}
} // namespace Velorix

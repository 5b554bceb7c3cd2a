/*
 * Reduces a preset to a few comparable numbers and raw names, and turns them into display text
 * only on request. of() reads the amp, cabinet and block switches from the preset's parameters;
 * the naming methods later resolve those numbers against the parameter map the caller passes. A
 * summary therefore outlives a change of map, but texts already fetched from it do not follow.
 */
#include "PresetSummary.h"

#include "ParameterCatalogue.h"
#include "ParameterIds.h"
#include "ParameterText.h"
#include "SignalChainTables.h"
#include "VelorixEditorService.h"
#include "VelorixParamMap.h"

#include <cmath>
#include <optional>

namespace Velorix
{
namespace
{
// A preset's integer parameter, or its catalogue default when the preset
// lacks it; none for a parameter a preset does not hold (the cabinet's
// output is a global setting).
std::optional<int32_t> storedInteger(const ParameterSet& params, int32_t id)
{
    const auto* row = ParameterCatalogue::find(id);
    const auto storage = ParameterCatalogue::storage(id);
    if (row == nullptr || !storage || storage->scope != ScopePreset)
        return std::nullopt;
    const auto found = params.find(uint32_t(storage->slot));
    const double value = found == params.end() ? row->defaultValue : double(found->second);
    // Non-finite and huge values become 0 before the conversion, since lround's result might not
    // fit int32_t; a stored 2.6 gives 3.
    return std::isfinite(value) && std::fabs(value) < 1.0e9 ? int32_t(std::lround(value)) : 0;
}

// The label of a list parameter's choice, or empty.
std::string choiceLabel(const VelorixParamMap& names, int32_t id, int32_t value)
{
    if (const auto* info = names.findInfo(id))
        for (const auto& choice : info->choices)
            if (int32_t(choice.value.value) == value)
                return ParameterText::trimmed(choice.label);
    return {};
}
} // namespace

PresetSummary PresetSummary::of(const VelorixData::Preset& preset)
{
    PresetSummary summary;
    summary.name = preset.name;
    // The -1 stands for a parameter that is not in the catalogue or not of preset scope; one the
    // preset merely lacks comes back as its catalogue default.
    summary.ampId = storedInteger(preset.params, ParameterId::ampModel).value_or(-1);
    summary.cabinetChoice = storedInteger(preset.params, ParameterId::cabinetChoice).value_or(-1);
    summary.hasOwnCabinet = preset.cabinet.has_value();
    if (preset.cabinet)
        summary.ownCabinetName = preset.cabinet->name;
    // A type outside 0 to 31 has no bit in the 32-bit mask, and shifting by it would be undefined.
    // Type 3 switched on sets 0x8.
    for (const auto& block : chainBlockCatalogue())
        if (block.type >= 0 && block.type < 32 && storedInteger(preset.params, block.enableParameter).value_or(0) != 0)
            summary.blocksOn |= 1u << block.type;
    return summary;
}

std::string PresetSummary::text(const ByteString& bytes)
{
    return ParameterText::trimmed(VelorixEditorService::sanitizeName(bytes, bytes.size()));
}

std::string PresetSummary::ampModelName(const VelorixParamMap& names) const
{
    for (const auto& amp : names.ampList())
        if (amp.ampId == ampId)
            return text(amp.name);
    // The catalogue's own amp choices are place-holders; only "NONE" is real.
    if (ampId < 0)
        return choiceLabel(names, ParameterId::ampModel, ampId);
    return "Amp model " + std::to_string(ampId);
}

std::string PresetSummary::cabinetName(const VelorixParamMap& names) const
{
    // Tested before the numeric ranges: this value refers to the preset's own cabinet, and gives
    // an empty name when the preset carries none.
    if (cabinetChoice == VelorixParamMap::ownCabinetValue)
        return hasOwnCabinet ? text(ownCabinetName) : std::string();
    if (VelorixParamMap::isFixedCabinetChoice(cabinetChoice))
        return choiceLabel(names, ParameterId::cabinetChoice, cabinetChoice);
    if (cabinetChoice >= 0 && cabinetChoice < ampModelSlotCount)
    {
        // A choice in this range is an amp model's number, so a throwaway summary with that id
        // borrows ampModelName() together with its fallback: an unlisted 7 reads "Amp model 7".
        PresetSummary amp;
        amp.ampId = cabinetChoice;
        return amp.ampModelName(names);
    }
    const auto label = choiceLabel(names, ParameterId::cabinetChoice, cabinetChoice);
    return label.empty() ? "Cabinet " + std::to_string(cabinetChoice) : label;
}

std::string PresetSummary::blockNames() const
{
    std::string names;
    for (const auto& block : chainBlockCatalogue())
        if (block.type >= 0 && block.type < 32 && (blocksOn & (1u << block.type)) != 0)
            names += (names.empty() ? "" : ", ") + std::string(blockDisplayName(block.type));
    return names;
}
} // namespace Velorix

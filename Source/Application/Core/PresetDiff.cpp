#include "PresetDiff.h"

namespace Velorix
{
std::string PresetDifference::text() const
{
    return (blockName.empty() ? "" : blockName + ": ") + (parameter.empty() ? "" : parameter + " ") + aText + " -> " +
           bText;
}

std::vector<PresetDifference> PresetDiff::between(const VelorixData::Preset&, const VelorixData::Preset&,
                                                  const VelorixParamMap&)
{
    return {};
}

bool PresetDiff::same(const VelorixData::Preset& a, const VelorixData::Preset& b, const VelorixParamMap& names)
{
    return between(a, b, names).empty();
}
} // namespace Velorix

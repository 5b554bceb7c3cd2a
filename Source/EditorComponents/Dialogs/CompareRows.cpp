/*
 * Turns a flat list of differences into display rows, with a header wherever the block changes.
 * Rows hold indices into the stored differences rather than copies, so setDifferences replaces
 * both lists together and the other methods look texts and parameter ids up through them.
 */
#include "CompareRows.h"

#include "ParameterIds.h"

namespace Velorix
{
void CompareRows::setDifferences(std::vector<PresetDifference> differences)
{
    diffs = std::move(differences);
    rows.clear();
    for (size_t index = 0; index < diffs.size(); ++index)
    {
        const juce::String block(diffs[index].blockName);
        // Only neighbours are compared, by name and by block, so two blocks that share a name get
        // separate headers. Differences Amp, Amp, Delay give five rows: a header with first 0 and
        // count 2, its two rows, a header with first 2 and count 1, and its row.
        const bool sameBlock = !rows.empty() && index > 0 && diffs[index - 1].blockName == diffs[index].blockName &&
                               diffs[index - 1].block == diffs[index].block;
        if (!sameBlock)
            rows.push_back({true, block, index, 0});
        // The nearest header upwards is this block's; its count started at 0 and grows by one per
        // difference.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (it->header)
            {
                ++it->count;
                break;
            }
        rows.push_back({false, block, index, 1});
    }
}

juce::String CompareRows::text(int index) const
{
    const auto& shown = row(index);
    if (shown.header)
        return shown.blockName;
    const auto& difference = diffs[shown.first];
    const juce::String full(difference.text());
    const auto prefix = juce::String(difference.blockName) + ": ";
    // Under its header the block name is redundant: "Amp: Gain 5.2 -> 7.5" becomes "Gain 5.2 ->
    // 7.5". A text without that prefix is shown whole.
    return full.startsWith(prefix) ? full.substring(prefix.length()) : full;
}

juce::String CompareRows::accessibleName(int index) const
{
    const auto& shown = row(index);
    if (shown.header)
        return shown.blockName + ", " + juce::String(int(shown.count)) +
               (shown.count == 1 ? " difference" : " differences");
    return juce::String(diffs[shown.first].text());
}

int32_t CompareRows::idOf(const PresetDifference& difference)
{
    return difference.kind == PresetDifference::Kind::Cabinet ? int32_t(ParameterId::cabinetChoice)
                                                              : difference.parameterId;
}

std::vector<int32_t> CompareRows::parameterIds(int index) const
{
    std::vector<int32_t> ids;
    if (index < 0 || index >= size())
        return ids;
    const auto& shown = row(index);
    // A difference row has count 1, so the same loop serves single rows and whole blocks.
    for (size_t at = shown.first; at < shown.first + shown.count && at < diffs.size(); ++at)
    {
        const auto id = idOf(diffs[at]);
        // Negative ids are left out and repeated ones taken once: 5, 5, -1 gives just 5.
        if (id >= 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

int CompareRows::headerOf(int index) const
{
    // An index past the end starts from the last row; a negative one, or an empty list, gives -1.
    for (int at = std::min(index, size() - 1); at >= 0; --at)
        if (row(at).header)
            return at;
    return -1;
}
} // namespace Velorix

#include "EqResponse.h"

#include "BlockLayouts.h"
#include "ParameterCatalogue.h"
#include "ParameterIds.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

namespace Velorix
{
namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<double>;

// The parameter ids of one pre-EQ or parametric EQ block.
struct FilterBlockIds
{
    int32_t block;
    int32_t enable;
    int32_t type;
    int32_t level;
    int32_t frequency;
    int32_t q;
};

using namespace ParameterId;

// clang-format off
constexpr FilterBlockIds filterBlocks[] = {
    // block              enable               type               level               frequency               q
    {PreEQBlock,          preEQEnable,         preEQType,         preEQLevel,         preEQFrequency,         preEQQ},
    {ParametricEQ1Block,  parametricEQ1Enable, parametricEQ1Type, parametricEQ1Level, parametricEQ1Frequency, parametricEQ1Q},
    {ParametricEQ2Block,  parametricEQ2Enable, parametricEQ2Type, parametricEQ2Level, parametricEQ2Frequency, parametricEQ2Q},
    {ParametricEQ3Block,  parametricEQ3Enable, parametricEQ3Type, parametricEQ3Level, parametricEQ3Frequency, parametricEQ3Q},
};
// The graphic EQ's bands, as EqResponse::graphicBandFrequencies lists them.
constexpr int32_t graphicBandIds[] = {
    graphicEQ80Hz, graphicEQ160Hz, graphicEQ320Hz, graphicEQ640Hz, graphicEQ1200Hz, graphicEQ2600Hz, graphicEQ5100Hz,
};
// clang-format on
static_assert(std::size(graphicBandIds) == EqResponse::graphicBandFrequencies.size(), "one id per graphic band");

// Null also for the graphic block, so callers that support it must test for it first.
const FilterBlockIds* idsOf(int32_t block)
{
    for (const auto& ids : filterBlocks)
        if (ids.block == block)
            return &ids;
    return nullptr;
}

// First-order shelf from the first-order low or high pass of the same
// corner: H = 1 + (G - 1) * H_pass, so the shelf reaches G where the pass
// filter passes and 1 where it stops.
Coefficients::Ptr firstOrderShelf(const Coefficients::Ptr& pass, double gain)
{
    const auto& c = pass->coefficients; // b0, b1, a1 (a0 = 1)
    // Both terms are put over the pass filter's denominator, 1 + a1 z^-1, which gives b0' = 1 + (G
    // - 1) b0 and b1' = a1 + (G - 1) b1. For a low pass at 0 Hz, b0 + b1 equals 1 + a1, so the
    // quotient is exactly G.
    return new Coefficients(1.0 + (gain - 1.0) * c[0], c[2] + (gain - 1.0) * c[1], 1.0, c[2]);
}

// The filter design of a type; none for the types without one (no filter,
// gain only). Levels act as the shelf or peak gain; the other types pass
// them on as an output gain (see outputGain).
Coefficients::Ptr designFor(const EqResponse::Filter& filter)
{
    const double rate = FrequencyResponse::sampleRate;
    // Designs need a corner below the Nyquist frequency and a positive Q.
    const double f = std::clamp(filter.frequency, 1.0, rate * 0.49);
    const double q = std::max(filter.q, 0.05);
    // The explicit limit replaces JUCE's default of -100 dB, below which a level would turn into a
    // gain of zero.
    const double gain = juce::Decibels::decibelsToGain(filter.levelDecibels, -1000.0);
    switch (filter.type)
    {
    case EqResponse::LowPass1:
        return Coefficients::makeFirstOrderLowPass(rate, f);
    case EqResponse::HighPass1:
        return Coefficients::makeFirstOrderHighPass(rate, f);
    case EqResponse::LowShelf1:
        return firstOrderShelf(Coefficients::makeFirstOrderLowPass(rate, f), gain);
    case EqResponse::HighShelf1:
        return firstOrderShelf(Coefficients::makeFirstOrderHighPass(rate, f), gain);
    case EqResponse::LowPass2:
        return Coefficients::makeLowPass(rate, f, q);
    case EqResponse::HighPass2:
        return Coefficients::makeHighPass(rate, f, q);
    case EqResponse::LowShelf2:
        return Coefficients::makeLowShelf(rate, f, q, gain);
    case EqResponse::HighShelf2:
        return Coefficients::makeHighShelf(rate, f, q, gain);
    case EqResponse::BandPass:
        return Coefficients::makeBandPass(rate, f, q);
    case EqResponse::Notch:
        return Coefficients::makeNotch(rate, f, q);
    case EqResponse::Peaking:
        return Coefficients::makePeakFilter(rate, f, q, gain);
    // A type number without a case ends here too; outputGain still applies its level, so it acts
    // as a plain gain.
    default:
        return nullptr;
    }
}

// The level added after the filter: the whole gain of "gain only", the
// output level of the pass, band and notch filters; none for no filter and
// for shelves and peaks, whose level is their own gain.
double outputGain(const EqResponse::Filter& filter)
{
    switch (filter.type)
    {
    case EqResponse::NoFilter:
    case EqResponse::LowShelf1:
    case EqResponse::HighShelf1:
    case EqResponse::LowShelf2:
    case EqResponse::HighShelf2:
    case EqResponse::Peaking:
        return 0.0;
    default:
        return filter.levelDecibels;
    }
}

double toDecibels(double magnitude)
{
    // The negated comparison also catches NaN, and a zero magnitude never reaches the logarithm.
    if (!(magnitude > 0.0) || !std::isfinite(magnitude))
        return EqResponse::floorDecibels;
    return std::max(20.0 * std::log10(magnitude), EqResponse::floorDecibels);
}

FrequencyResponse responseOf(const Coefficients& design, const std::vector<double>& frequencies)
{
    FrequencyResponse response{frequencies, std::vector<double>(frequencies.size())};
    for (size_t i = 0; i < frequencies.size(); ++i)
        response.decibels[i] =
            toDecibels(design.getMagnitudeForFrequency(frequencies[i], FrequencyResponse::sampleRate));
    return response;
}

// Drops white space and lowers the case, so "PEQ 1" matches "peq1".
std::string compact(const std::string& name)
{
    std::string result;
    for (const char c : name)
        if (!std::isspace(static_cast<unsigned char>(c)))
            result += char(std::tolower(static_cast<unsigned char>(c)));
    return result;
}
} // namespace

bool EqResponse::isEqBlock(int32_t block)
{
    return std::find(eqBlocks.begin(), eqBlocks.end(), block) != eqBlocks.end();
}

std::optional<int32_t> EqResponse::blockNamed(const std::string& name)
{
    static constexpr std::pair<const char*, int32_t> names[] = {
        {"geq", 15}, {"preeq", 16}, {"peq1", 17}, {"peq2", 18}, {"peq3", 19}};
    const auto wanted = compact(name);
    for (const auto& [shortName, block] : names)
        if (wanted == shortName)
            return block;
    return std::nullopt;
}

// Looks up a parameter by id, though the preset is keyed by storage slot, so the id must be
// translated first. An id without storage, a slot missing from the preset and a value that is not
// finite all give the catalogue default, or 0 for an id the catalogue does not know.
double EqResponse::value(const ParameterSet& preset, int32_t id)
{
    const auto* row = ParameterCatalogue::find(id);
    const double fallback = row != nullptr ? row->defaultValue : 0.0;
    const auto storage = ParameterCatalogue::storage(id);
    if (!storage)
        return fallback;
    const auto found = preset.find(uint32_t(storage->slot));
    if (found == preset.end() || !std::isfinite(found->second))
        return fallback;
    // The unit's values stay within their ranges; a file's may not.
    return row != nullptr ? std::clamp(double(found->second), row->minimum, row->maximum) : double(found->second);
}

bool EqResponse::isEnabled(int32_t block, const ParameterSet& preset)
{
    if (block == GraphicEQBlock)
        return std::lround(value(preset, graphicEQEnable)) != 0;
    const auto* ids = idsOf(block);
    return ids != nullptr && std::lround(value(preset, ids->enable)) != 0;
}

EqResponse::Filter EqResponse::blockFilter(int32_t block, const ParameterSet& preset)
{
    const auto* ids = idsOf(block);
    if (ids == nullptr)
        return {};
    return {int32_t(std::lround(value(preset, ids->type))), value(preset, ids->frequency), value(preset, ids->q),
            value(preset, ids->level)};
}

FrequencyResponse EqResponse::filterResponse(const Filter& filter, const std::vector<double>& frequencies)
{
    auto response = FrequencyResponse::flat(frequencies);
    // With no design the curve stays flat and only the gain below shapes it.
    if (const auto design = designFor(filter))
        response = responseOf(*design, frequencies);
    const double gain = outputGain(filter);
    // Limited after the gain is added, since a negative level could push a curve already at the
    // floor beneath it.
    for (auto& level : response.decibels)
        level = std::max(level + gain, floorDecibels);
    return response;
}

FrequencyResponse EqResponse::graphicResponse(const ParameterSet& preset, const std::vector<double>& frequencies)
{
    auto response = FrequencyResponse::flat(frequencies);
    for (size_t band = 0; band < graphicBandFrequencies.size(); ++band)
        response.add(filterResponse(
            {Peaking, graphicBandFrequencies[band], graphicBandQ, value(preset, graphicBandIds[band])}, frequencies));
    response.add(filterResponse({GainOnly, 1000.0, 1.0, value(preset, graphicEQLevel)}, frequencies));
    return response;
}

FrequencyResponse EqResponse::blockResponse(int32_t block, const ParameterSet& preset,
                                            const std::vector<double>& frequencies)
{
    if (block == GraphicEQBlock)
        return graphicResponse(preset, frequencies);
    if (idsOf(block) == nullptr)
        return FrequencyResponse::flat(frequencies);
    auto response = filterResponse(blockFilter(block, preset), frequencies);
    if (block == PreEQBlock)
        response.add(filterResponse({HighPass2, value(preset, preEQLowCut), lowCutQ, 0.0}, frequencies));
    return response;
}

FrequencyResponse EqResponse::chainResponse(const ParameterSet& preset, const std::vector<double>& frequencies)
{
    auto response = FrequencyResponse::flat(frequencies);
    // Blocks in series multiply their magnitudes, which is a sum in decibels: +6 dB and -2 dB at
    // one frequency give +4 dB.
    for (const int32_t block : eqBlocks)
        if (isEnabled(block, preset))
            response.add(blockResponse(block, preset, frequencies));
    // Each filter is limited on its own, but the sum of several low curves can still fall under
    // the floor.
    for (auto& level : response.decibels)
        level = std::max(level, floorDecibels);
    return response;
}
} // namespace Velorix

/*
 * Turns an EQ block or cabinet impulses into labelled, coloured traces for ResponseCurveView. Each
 * function that computes curves evaluates them at the shared drawingFrequencies() grid, so they
 * can be laid over one another point by point. Nothing is kept between calls except that grid. The
 * order of the returned vector matters, because the view draws the first trace on top.
 */
#include "ResponseTraces.h"

#include "CabinetResponse.h"
#include "EqResponse.h"
#include "SignalChainTables.h"

namespace Velorix
{
namespace
{
constexpr int drawingPointCount = 256;

juce::String cabinetLabel(const juce::String& prefix, const VelorixData::Cabinet& cabinet)
{
    // A cabinet named "Room" with the prefix "User" gives "User: Room"; an unnamed one gives just
    // "User", with no dangling colon.
    return cabinet.name.empty() ? prefix : prefix + ": " + juce::String(cabinet.name);
}
} // namespace

const std::vector<double>& ResponseTraces::drawingFrequencies()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // returned reference.
    static const auto frequencies = FrequencyResponse::logFrequencies(drawingPointCount);
    return frequencies;
}

std::vector<ResponseCurveView::Trace> ResponseTraces::forEqBlock(int32_t block, const ParameterSet& preset)
{
    if (!EqResponse::isEqBlock(block))
        return {};
    const auto& frequencies = drawingFrequencies();
    const bool enabled = EqResponse::isEnabled(block, preset);
    juce::String name(blockDisplayName(block));
    if (!enabled)
        name << offSuffix;
    // The block's own curve comes first so that it stays visible over the chain's. The chain curve
    // does not depend on which block was asked for.
    return {{EqResponse::blockResponse(block, preset, frequencies), ResponseCurveView::eqColour, name, !enabled},
            {EqResponse::chainResponse(preset, frequencies), ResponseCurveView::chainColour, chainLabel, false}};
}

std::vector<ResponseCurveView::Trace> ResponseTraces::forCabinets(
    const std::optional<VelorixData::Cabinet>& userCabinet, const std::optional<VelorixData::Cabinet>& presetCabinet)
{
    const auto& frequencies = drawingFrequencies();
    std::vector<ResponseCurveView::Trace> traces;
    // Either cabinet may be absent: the other then stands alone, and with neither the result is
    // empty.
    if (userCabinet)
        traces.push_back({CabinetResponse::of(*userCabinet, frequencies), ResponseCurveView::cabinetColour,
                          cabinetLabel("User", *userCabinet), false});
    if (presetCabinet)
        traces.push_back({CabinetResponse::of(*presetCabinet, frequencies), ResponseCurveView::presetCabinetColour,
                          cabinetLabel("Preset", *presetCabinet), false});
    return traces;
}

std::vector<ResponseCurveView::Trace> ResponseTraces::forComparison(const std::optional<VelorixData::Cabinet>& a,
                                                                    const std::optional<VelorixData::Cabinet>& b)
{
    const auto& frequencies = drawingFrequencies();
    std::vector<ResponseCurveView::Trace> traces;
    if (a)
        traces.push_back(
            {CabinetResponse::of(*a, frequencies), ResponseCurveView::cabinetColour, cabinetLabel("A", *a), false});
    if (b)
        traces.push_back({CabinetResponse::of(*b, frequencies), ResponseCurveView::presetCabinetColour,
                          cabinetLabel("B", *b), false});
    return traces;
}

ResponseCurveView::Trace ResponseTraces::unreadPresetCabinet(const std::string& name)
{
    // Only the name is filled in, so that cabinetLabel builds the same "Preset: name" text as for
    // a cabinet that was read.
    VelorixData::Cabinet named;
    named.name = name;
    return {FrequencyResponse{}, ResponseCurveView::presetCabinetColour,
            cabinetLabel("Preset", named) + " (could not be read)", true};
}

std::vector<ResponseCurveView::Trace> ResponseTraces::forImpulse(const VelorixData::Cabinet& impulse)
{
    return {{CabinetResponse::of(impulse, drawingFrequencies()), ResponseCurveView::cabinetColour,
             cabinetLabel("Impulse", impulse), false}};
}
} // namespace Velorix

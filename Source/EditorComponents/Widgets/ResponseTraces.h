#pragma once

#include "ResponseCurveView.h"
#include "VelorixData.h"

#include <optional>
#include <vector>

namespace Velorix
{
// What the curve views show, worked out from the unit's data: an EQ
// block's curve with the whole EQ chain behind it, and a user cabinet's
// curve beside the current preset's. Message thread (no state).
class ResponseTraces
{
public:
    // The frequencies every curve view is drawn at.
    static const std::vector<double>& drawingFrequencies();

    // The block's own curve (dimmed when the block is off) and the sum of
    // the preset's enabled EQ blocks; none for a block that is not an EQ.
    static std::vector<ResponseCurveView::Trace> forEqBlock(int32_t block, const ParameterSet& preset);
    // The user cabinet's curve, and the preset's own cabinet when it has
    // one to compare with.
    static std::vector<ResponseCurveView::Trace> forCabinets(const std::optional<VelorixData::Cabinet>& userCabinet,
                                                             const std::optional<VelorixData::Cabinet>& presetCabinet);

    // The cabinets of two compared presets, A's on top.
    static std::vector<ResponseCurveView::Trace> forComparison(const std::optional<VelorixData::Cabinet>& a,
                                                               const std::optional<VelorixData::Cabinet>& b);

    // An impulse about to be imported, under its name.
    // A legend entry without a line, for the preset's own cabinet when its
    // samples could not be read from the unit.
    static ResponseCurveView::Trace unreadPresetCabinet(const std::string& name);
    static std::vector<ResponseCurveView::Trace> forImpulse(const VelorixData::Cabinet& impulse);

    // The level ranges of the two kinds of curve.
    static constexpr double eqMinimumDecibels = -24.0;
    static constexpr double eqMaximumDecibels = 24.0;
    static constexpr double cabinetMinimumDecibels = -48.0;
    static constexpr double cabinetMaximumDecibels = 6.0;

    static constexpr const char* chainLabel = "All EQ on";
    static constexpr const char* offSuffix = " (off)";
};
} // namespace Velorix

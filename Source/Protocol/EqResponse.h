#pragma once

#include "FrequencyResponse.h"
#include "ParameterSet.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace Velorix
{
// The magnitude response of the unit's EQ blocks, worked out from a preset's
// parameter values with the standard audio filter designs at the unit's
// 48 kHz: the pre-EQ (its filter type and its low cut), the three
// parametric EQs and the seven-band graphic EQ. Values missing from the
// preset count at their catalogue defaults. Thread-safe, no state.
class EqResponse
{
public:
    // The filter types of the pre-EQ and parametric EQ blocks, in the
    // unit's own numbering.
    enum FilterType : int32_t
    {
        NoFilter = -1,
        GainOnly = 0,
        LowPass1 = 1,
        HighPass1 = 2,
        LowShelf1 = 3,
        HighShelf1 = 4,
        LowPass2 = 5,
        HighPass2 = 6,
        LowShelf2 = 7,
        HighShelf2 = 8,
        BandPass = 9,
        Notch = 10,
        Peaking = 11
    };

    // One filter of a block, in the unit's units.
    struct Filter
    {
        int32_t type = NoFilter;
        double frequency = 1000.0; // Hz
        double q = 0.7071;
        double levelDecibels = 0.0;
    };

    // The graphic EQ's band centres (Hz), in the order of its band parameters.
    static constexpr std::array<double, 7> graphicBandFrequencies{80.0, 160.0, 320.0, 640.0, 1200.0, 2600.0, 5100.0};
    // Each graphic band is a one-octave peaking filter.
    static constexpr double graphicBandQ = 1.41;
    // The pre-EQ's low cut is a Butterworth high pass of this order.
    static constexpr double lowCutQ = 0.7071;
    // Levels below this are drawn and printed as this (a notch's centre).
    static constexpr double floorDecibels = -120.0;

    // GEQ, PreEQ, PEQ 1, PEQ 2, PEQ 3 (block types 15 to 19).
    static constexpr std::array<int32_t, 5> eqBlocks{15, 16, 17, 18, 19};
    static bool isEqBlock(int32_t block);
    // The EQ block of a short name ("PreEQ", "PEQ 1", ...; case and spaces
    // ignored); none for any other name.
    static std::optional<int32_t> blockNamed(const std::string& name);

    static bool isEnabled(int32_t block, const ParameterSet& preset);
    // One block's response, whether or not it is enabled; flat for a block
    // that is not an EQ block.
    static FrequencyResponse blockResponse(int32_t block, const ParameterSet& preset,
                                           const std::vector<double>& frequencies);
    // What the preset's EQ does as a whole: the sum (in dB) of its enabled
    // EQ blocks; flat when none is enabled.
    static FrequencyResponse chainResponse(const ParameterSet& preset, const std::vector<double>& frequencies);
    // One filter's response.
    static FrequencyResponse filterResponse(const Filter& filter, const std::vector<double>& frequencies);

private:
    static double value(const ParameterSet& preset, int32_t id);
    static Filter blockFilter(int32_t block, const ParameterSet& preset);
    static FrequencyResponse graphicResponse(const ParameterSet& preset, const std::vector<double>& frequencies);
};
} // namespace Velorix

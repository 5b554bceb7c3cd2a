#pragma once

#include "FrequencyResponse.h"
#include "VelorixData.h"

namespace Velorix
{
// The magnitude response of a cabinet impulse: the spectrum of its 1,024
// samples at 48 kHz, smoothed to 1/6 octave and normalised so that its
// peak reads 0 dB. A stereo cabinet shows the mean power of its two
// channels. Thread-safe, no state.
class CabinetResponse
{
public:
    // The smoothing window's width in octaves.
    static constexpr double smoothingOctaves = 1.0 / 6.0;

    static FrequencyResponse of(const VelorixData::Cabinet& cabinet, const std::vector<double>& frequencies);
    // The response of one or two channels of `count` samples each.
    static FrequencyResponse ofChannels(const std::vector<const float*>& channels, int count,
                                        const std::vector<double>& frequencies);

private:
    // Power per FFT bin, the channels' mean, from bin 0 to the Nyquist bin.
    static std::vector<double> powerSpectrum(const std::vector<const float*>& channels, int count);
    // Mean power over the 1/6-octave window around `frequency`.
    static double smoothedPower(const std::vector<double>& power, double frequency);
};
} // namespace Velorix

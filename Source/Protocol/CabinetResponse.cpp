/*
 * Turns impulse samples into a smoothed decibel curve at the frequencies the caller asks for. The
 * channels' spectra are averaged as power, each requested frequency then takes its value from a
 * window of that spectrum, and the results are scaled to the largest of them. Nothing is kept
 * between calls.
 */
#include "CabinetResponse.h"

#include "EqResponse.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace Velorix
{
namespace
{
// The impulse is zero-padded to 8,192 points: bins 5.9 Hz apart, so the
// smoothing window holds several bins even at the bottom octave.
constexpr int fftOrder = 13;
constexpr int fftSize = 1 << fftOrder;
} // namespace

FrequencyResponse CabinetResponse::of(const VelorixData::Cabinet& cabinet, const std::vector<double>& frequencies)
{
    // The samples lie one whole channel after the other, not interleaved.
    const float* left = cabinet.samples.data();
    const float* right = cabinet.samples.data() + impulseSampleCount;
    return ofChannels({left, right}, impulseSampleCount, frequencies);
}

std::vector<double> CabinetResponse::powerSpectrum(const std::vector<const float*>& channels, int count)
{
    const int used = std::clamp(count, 0, fftSize);
    std::vector<double> power(size_t(fftSize / 2 + 1), 0.0);
    juce::dsp::FFT fft(fftOrder);
    // The real transform works in place and needs twice its length as room for complex values.
    std::vector<float> buffer(size_t(fftSize * 2));
    for (const float* channel : channels)
    {
        // The previous channel's spectrum is still in the buffer; without clearing, it would stand
        // where the zero padding belongs.
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        // One NaN or infinity would spread to the whole spectrum, so such samples count as
        // silence.
        for (int i = 0; i < used; ++i)
            buffer[size_t(i)] = std::isfinite(channel[i]) ? channel[i] : 0.0f;
        fft.performFrequencyOnlyForwardTransform(buffer.data(), true);
        for (size_t bin = 0; bin < power.size(); ++bin)
            power[bin] += double(buffer[bin]) * double(buffer[bin]) / double(channels.size());
    }
    return power;
}

double CabinetResponse::smoothedPower(const std::vector<double>& power, double frequency)
{
    const double binsPerHertz = double(fftSize) / FrequencyResponse::sampleRate;
    const double halfWidth = std::exp2(smoothingOctaves / 2.0);
    const auto last = double(power.size() - 1);
    // At 48 kHz, 1000 Hz gives a window from 161.1 to 180.8, so bins 162 to 180 are averaged.
    const double low = std::clamp(frequency / halfWidth * binsPerHertz, 0.0, last);
    const double high = std::clamp(frequency * halfWidth * binsPerHertz, 0.0, last);
    const auto first = size_t(std::ceil(low));
    const auto end = size_t(std::floor(high));
    // At 20 Hz the window runs from 3.2 to 3.6 and holds no whole bin, so the value is
    // interpolated between bins 3 and 4.
    if (first <= end)
    {
        double sum = 0.0;
        for (size_t bin = first; bin <= end; ++bin)
            sum += power[bin];
        return sum / double(end - first + 1);
    }
    // A window narrower than a bin: between the two bins around it.
    const double position = std::clamp(frequency * binsPerHertz, 0.0, last);
    const auto below = size_t(std::floor(position));
    const auto above = std::min(below + 1, power.size() - 1);
    const double fraction = position - double(below);
    return power[below] * (1.0 - fraction) + power[above] * fraction;
}

FrequencyResponse CabinetResponse::ofChannels(const std::vector<const float*>& channels, int count,
                                              const std::vector<double>& frequencies)
{
    FrequencyResponse response{frequencies, std::vector<double>(frequencies.size(), EqResponse::floorDecibels)};
    if (channels.empty())
        return response;
    const auto power = powerSpectrum(channels, count);
    std::vector<double> smoothed(frequencies.size());
    for (size_t i = 0; i < frequencies.size(); ++i)
        smoothed[i] = smoothedPower(power, frequencies[i]);
    // The peak is taken over the requested frequencies only, so 0 dB depends on the caller's list.
    const double peak = smoothed.empty() ? 0.0 : *std::max_element(smoothed.begin(), smoothed.end());
    // A silent impulse has no shape to show: it stays at the floor.
    if (!(peak > 0.0))
        return response;
    for (size_t i = 0; i < frequencies.size(); ++i)
        response.decibels[i] = smoothed[i] > 0.0
                                   ? std::max(10.0 * std::log10(smoothed[i] / peak), EqResponse::floorDecibels)
                                   : EqResponse::floorDecibels;
    return response;
}
} // namespace Velorix

#pragma once

#include <vector>

namespace Velorix
{
// A magnitude response: levels in dB at rising frequencies in Hz, the two
// lists of equal length. What the EQ and cabinet curves produce, the curve
// view draws and the command-line tool prints.
struct FrequencyResponse
{
    static constexpr double lowestFrequency = 20.0;
    static constexpr double highestFrequency = 20000.0;
    // The unit's processing rate, at which every response is evaluated.
    static constexpr double sampleRate = 48000.0;

    std::vector<double> frequencies;
    std::vector<double> decibels;

    // `count` frequencies (at least 2) spaced evenly on a log scale from 20 Hz
    // to 20 kHz, both ends included.
    static std::vector<double> logFrequencies(int count);
    // Every response point at 0 dB.
    static FrequencyResponse flat(const std::vector<double>& frequencies);

    // Adds another response measured at the same frequencies (filters in
    // series multiply, so their levels in dB add).
    void add(const FrequencyResponse& other);
    double peakDecibels() const;
    double lowestDecibels() const;
};
} // namespace Velorix

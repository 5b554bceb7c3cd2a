/*
 * Builds log-spaced frequency lists and flat curves, sums curves point by point and finds their
 * extremes.
 */
#include "FrequencyResponse.h"

#include <algorithm>
#include <cmath>

namespace Velorix
{
std::vector<double> FrequencyResponse::logFrequencies(int count)
{
    // Fewer than two points would make the divisor count - 1 zero or negative. Four points give
    // 20, 200, 2000 and 20000 Hz.
    count = std::max(count, 2);
    std::vector<double> result(static_cast<size_t>(count));
    const double octaves = std::log2(highestFrequency / lowestFrequency);
    for (int i = 0; i < count; ++i)
        result[size_t(i)] = lowestFrequency * std::exp2(octaves * double(i) / double(count - 1));
    // Set outright, as rounding could leave the last point slightly off.
    result.back() = highestFrequency;
    return result;
}

FrequencyResponse FrequencyResponse::flat(const std::vector<double>& frequencies)
{
    return {frequencies, std::vector<double>(frequencies.size(), 0.0)};
}

void FrequencyResponse::add(const FrequencyResponse& other)
{
    const size_t count = std::min(decibels.size(), other.decibels.size());
    for (size_t i = 0; i < count; ++i)
        decibels[i] += other.decibels[i];
}

double FrequencyResponse::peakDecibels() const
{
    // An empty list has no element to dereference.
    return decibels.empty() ? 0.0 : *std::max_element(decibels.begin(), decibels.end());
}

double FrequencyResponse::lowestDecibels() const
{
    return decibels.empty() ? 0.0 : *std::min_element(decibels.begin(), decibels.end());
}
} // namespace Velorix

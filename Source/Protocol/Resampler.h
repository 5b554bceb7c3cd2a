#pragma once

#include <vector>

namespace Velorix
{
// Band-limited sample-rate conversion (libresample, high-quality mode, factors
// 1/12 to 12). One instance serves every channel of one import; each call
// starts from a cleared converter state. The converter's filter depends on
// nothing but that mode and range: it is designed once per process, on the
// first conversion, and each call works on a copy of it.
class Resampler
{
public:
    Resampler() = default;
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // Converts the whole of `input` (as the last input) by `factor` (output
    // rate / input rate) into at most `outputLength` samples. Returns the
    // number of samples produced, or -1 when the factor is out of range or
    // the converter could not be made.
    int process(double factor, const std::vector<float>& input, float* output, int outputLength);
};
} // namespace Velorix

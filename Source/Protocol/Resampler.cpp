#include "Resampler.h"

#include <libresample.h>

#include <climits>
#include <cstddef>

namespace Velorix
{
namespace
{
constexpr double minFactor = 1.0 / 12.0;
constexpr double maxFactor = 12.0;
} // namespace

Resampler::Resampler() : pristine(resample_open(1, minFactor, maxFactor)) {}

Resampler::~Resampler()
{
    if (pristine != nullptr)
        resample_close(pristine);
}

int Resampler::process(double factor, const std::vector<float>& input, float* output, int outputLength)
{
    if (pristine == nullptr || factor < minFactor || factor > maxFactor || input.size() > std::size_t(INT_MAX))
        return -1;
    if (input.empty())
        return 0;
    // A copy of the untouched converter: every channel starts from silence.
    void* converter = resample_dup(pristine);
    if (converter == nullptr)
        return -1;
    int used = 0;
    // libresample does not write through its input pointer.
    const int produced = resample_process(converter, factor, const_cast<float*>(input.data()), int(input.size()), 1,
                                          &used, output, outputLength);
    resample_close(converter);
    return produced;
}
} // namespace Velorix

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

// The untouched converter, made on first use and kept for the life of the
// process: designing its filter (tens of thousands of taps) takes far longer
// than a whole impulse conversion. Only ever copied, never run, so any number
// of threads may copy it at once. Null when it could not be made.
const void* pristineConverter()
{
    static void* const converter = resample_open(1, minFactor, maxFactor);
    return converter;
}
} // namespace

int Resampler::process(double factor, const std::vector<float>& input, float* output, int outputLength)
{
    if (factor < minFactor || factor > maxFactor || input.size() > std::size_t(INT_MAX))
        return -1;
    if (input.empty())
        return 0;
    const void* pristine = pristineConverter();
    if (pristine == nullptr)
        return -1;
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

// The whole impulse import (either reader, sample decoding, the resampler):
// a cabinet of finite samples, or the failure with the unit impulse left in
// place.
#include "FuzzSupport.h"
#include "Logging.h"
#include "UserCabinetImporter.h"

#include <cstring>

using namespace Velorix;

namespace
{
bool isUnitImpulse(const std::array<float, cabinetSampleCount>& samples)
{
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != (i == 0 || i == impulseSampleCount ? 1.0f : 0.0f))
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fuzz::InputFile file(".wav");
    std::array<float, cabinetSampleCount> samples;
    samples.fill(0.25f);
    const auto result = importCabinetImpulse(file.write(data, size), samples);
    if (result.ok)
        FUZZ_CHECK(Fuzz::allFinite(samples));
    else
    {
        FUZZ_CHECK(result.message != nullptr);
        FUZZ_CHECK(isUnitImpulse(samples));
    }
    return 0;
}

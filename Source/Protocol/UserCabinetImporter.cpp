/*
 * Turns an impulse file into two 1,024-sample channels at 48 kHz. The file is tried as WAV, then
 * as AIFF; its samples are checked, converted one channel at a time and checked again as floats.
 * Each failure goes through one helper that overwrites whatever the conversion had already stored.
 */
#include "UserCabinetImporter.h"

#include "AiffReader.h"
#include "Logging.h"
#include "Resampler.h"
#include "WavReader.h"

#include <algorithm>
#include <cmath>

namespace Velorix
{
namespace
{
constexpr int unitRate = 48000;
constexpr int channelLength = impulseSampleCount;

int readImpulseFile(const std::string& path, ImpulseAudio& audio)
{
    const int wavError = readWavFile(path, audio);
    if (wavError == waveOk)
        return waveOk;
    const int aiffError = readAiffFile(path, audio);
    if (aiffError != waveOk)
        log(Warning, "Impulse file not read: WAV error %d, AIFF error %d", wavError, aiffError);
    // This is waveOk when the AIFF reader took the file; when both readers fail the caller gets
    // only this code, so the log line carries both.
    return aiffError;
}

// Brings one channel to 48 kHz; returns the samples obtained or -1.
int convertChannel(Resampler& resampler, const std::vector<double>& channel, int rate, float* out)
{
    if (rate == unitRate)
    {
        // A longer channel is cut at 1,024 samples; a shorter one leaves the zeros that
        // importCabinetImpulse() filled in beforehand.
        const size_t count = std::min(channel.size(), size_t(channelLength));
        for (size_t k = 0; k < count; ++k)
            out[k] = float(channel[k]);
        return int(count);
    }
    const std::vector<float> input(channel.begin(), channel.end());
    // The ratio is output rate over input rate: 48000 / 44100, about 1.088, for a 44.1 kHz file.
    return resampler.process(double(unitRate) / double(rate), input, out, channelLength);
}

// The samples go to the unit's DSP as floats of any magnitude, but never as
// NaN or an infinity: neither from the file nor out of the converter (whose
// sums can overflow a float).
template <typename Samples> bool allFinite(const Samples& samples)
{
    return std::all_of(std::begin(samples), std::end(samples), [](auto sample) { return std::isfinite(sample); });
}

bool convertImpulse(const ImpulseAudio& audio, float* samples)
{
    Resampler resampler;
    // Channel 0 is written from index 0 and channel 1 from index 1024.
    for (int c = 0; c < 2; ++c)
        if (convertChannel(resampler, audio.channels[c], audio.sampleRate, samples + c * channelLength) < 0)
            return false;
    return true;
}

Result failWithUnitImpulse(std::array<float, cabinetSampleCount>& samples, Result failure)
{
    // Clearing comes first because a failed conversion may have filled part of the array. A single
    // 1.0 at the start of each half is an impulse that leaves a convolved signal unchanged.
    samples.fill(0.0f);
    samples[0] = 1.0f;
    samples[channelLength] = 1.0f;
    return failure;
}
} // namespace

Result importCabinetImpulse(const std::string& path, std::array<float, cabinetSampleCount>& samples)
{
    samples.fill(0.0f);
    ImpulseAudio audio;
    if (readImpulseFile(path, audio) != waveOk)
        return failWithUnitImpulse(samples, VELORIX_ERROR("Error loading impulse file"));
    if (!allFinite(audio.channels[0]) || !allFinite(audio.channels[1]))
        return failWithUnitImpulse(samples, VELORIX_ERROR("Impulse file holds a sample that is not a finite number"));
    if (!convertImpulse(audio, samples.data()))
        return failWithUnitImpulse(samples, VELORIX_ERROR("Error loading impulse file"));
    if (!allFinite(samples))
        return failWithUnitImpulse(samples, VELORIX_ERROR("Impulse file holds a sample that is not a finite number"));
    return Result::success();
}
} // namespace Velorix

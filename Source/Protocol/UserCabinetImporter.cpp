#include "UserCabinetImporter.h"

#include "AiffReader.h"
#include "Logging.h"
#include "Resampler.h"
#include "WavReader.h"

#include <algorithm>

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
    return aiffError;
}

// Brings one channel to 48 kHz; returns the samples obtained or -1.
int convertChannel(Resampler& resampler, const std::vector<double>& channel, int rate, float* out)
{
    if (rate == unitRate)
    {
        const size_t count = std::min(channel.size(), size_t(channelLength));
        for (size_t k = 0; k < count; ++k)
            out[k] = float(channel[k]);
        return int(count);
    }
    const std::vector<float> input(channel.begin(), channel.end());
    return resampler.process(double(unitRate) / double(rate), input, out, channelLength);
}
} // namespace

Result importCabinetImpulse(const std::string& path, std::array<float, cabinetSampleCount>& samples)
{
    samples.fill(0.0f);
    ImpulseAudio audio;
    bool loaded = readImpulseFile(path, audio) == waveOk;
    if (loaded)
    {
        Resampler resampler;
        for (int c = 0; c < 2 && loaded; ++c)
            loaded =
                convertChannel(resampler, audio.channels[c], audio.sampleRate, samples.data() + c * channelLength) >= 0;
    }
    if (loaded)
        return Result::success();
    samples.fill(0.0f);
    samples[0] = 1.0f;
    samples[channelLength] = 1.0f;
    return VELORIX_ERROR("Error loading impulse file");
}
} // namespace Velorix

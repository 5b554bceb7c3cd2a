/*
 * Builds the complete factory contents of a virtual unit from fixed tables and seeded noise, so
 * each run gives the same data. contents() drives it: user cabinets are synthesized first with
 * makeImpulse(), then presets and amp models copy cabinets from that list by index. Presets cross
 * a table of styles with four variants and add small random offsets. The tables refer to each
 * other by position, so reordering one changes what the others select.
 */
#include "VirtualUnitFactory.h"

#include "PresetUpgrade.h"

#include <algorithm>
#include <cmath>

namespace Velorix
{
namespace
{
constexpr float sampleRate = 48000.0f;
constexpr float twoPi = 6.28318530718f;
// A cabinet's sample array holds two channels one after the other, not interleaved; this is the
// length of each.
constexpr int channelSamples = cabinetSampleCount / 2;

// xorshift32: small, fast and the same on every platform.
struct Noise
{
    // Must never be 0, since xorshift maps 0 to itself and would then return 0 forever.
    uint32_t state;

    // Multiplying and adding, with intended wrap-around, spreads neighbouring seeds such as 1 and
    // 2 far apart. As the multiplier is odd, exactly one seed leads to state 0, and the check
    // below catches it.
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u)
    {
        if (state == 0)
            state = 1;
    }
    // Advances the state and returns all 32 bits. bipolar() drops the lowest 8, leaving 24 that a
    // float holds exactly; dividing by 2^23 gives 0 up to just under 2, so the result after
    // subtracting 1 never reaches 1.
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [-1, 1).
    float bipolar() { return float(next() >> 8) / float(1u << 23) - 1.0f; }
    // Uniform in [low, high).
    float between(float low, float high) { return low + (high - low) * (bipolar() + 1.0f) * 0.5f; }
};

// Inputs for makeImpulse(): the low-pass corner and the time in which the response falls to 1/e.
struct CabinetRow
{
    const char* name;
    float cutoffHz;
    float decayMs;
};

// The row number is the user cabinet index that AmpRow and StyleRow refer to. The explicit bound
// rejects surplus rows at compile time, but a missing row would be zero-filled and leave a null
// name.
const CabinetRow cabinetRows[userCabinetCount] = {
    {"4x12 V30 Modern", 5200, 4.0f}, {"4x12 Greenback", 4300, 4.5f},  {"4x12 G12H", 4800, 4.2f},
    {"2x12 Blue", 6200, 3.2f},       {"2x12 Black Face", 5600, 3.0f}, {"1x12 Open Back", 6800, 2.4f},
    {"1x12 Alnico", 6000, 2.6f},     {"2x10 Tweed", 5400, 2.8f},      {"4x10 Bassman", 5000, 3.4f},
    {"1x15 Jensen", 3600, 3.8f},     {"4x12 Lead 80", 5000, 4.4f},    {"2x12 Gold", 5800, 3.1f},
    {"1x10 Champ", 7200, 1.9f},      {"4x12 Recto", 4600, 4.8f},      {"2x12 Cream", 5300, 3.3f},
    {"4x12 Ribbon Mic", 4100, 4.6f}, {"1x12 Small Box", 7000, 2.0f},  {"2x12 Boutique", 5900, 3.0f},
    {"4x12 Tight Low", 4900, 3.6f},  {"4x12 Vintage", 4400, 4.9f},    {"2x12 Room Mic", 5100, 5.5f},
    {"1x12 Ceramic", 6400, 2.3f},    {"4x12 Dark Mix", 3900, 4.7f},   {"2x12 Bright", 7400, 2.7f},
    {"1x8 Practice", 8000, 1.6f},    {"4x12 Far Mic", 4200, 6.0f},    {"2x15 Bass Cab", 3200, 4.2f},
    {"1x12 Blend", 6100, 2.9f},      {"4x12 Scooped", 5500, 4.1f},    {"2x12 Jazz", 4700, 3.5f},
    {"4x12 Double", 5000, 5.0f},     {"1x12 Airy", 8800, 2.2f},
};

// One factory amp. Its position in the table is the slot it fills, which differs from ampId: the
// row at position 3 has id 4. The cabinet field is a position in cabinetRows.
struct AmpRow
{
    int32_t ampId;
    const char* name;
    float preampGain;
    float plateVolts;
    const char* circuitA;
    const char* circuitB;
    int cabinet;
};

const AmpRow ampRows[] = {
    {1, "Plexi 1959", 0.55f, 460, "V1A 12AX7 RP=100k RK=820 CK=0; V1B 12AX7 RP=100k RK=2k7 CK=680n; V2 12AX7 CF",
     "TS MARSHALL R1=33k R2=1M R3=25k C1=470p C2=22n C3=22n", 1},
    {2, "Tweed Deluxe", 0.45f, 360, "V1A 12AY7 RP=100k RK=1k5 CK=25u; V2A 12AX7 RP=100k RK=1k5 CK=25u",
     "TONE R1=1M C1=500p C2=5n", 7},
    {3, "AC Top Boost", 0.50f, 320, "V1A 12AX7 RP=220k RK=1k5 CK=25u; V2A 12AX7 RP=100k RK=1k5 CK=25u",
     "TS VOX R1=100k R2=1M R3=10k C1=47p C2=22n C3=22n", 3},
    {4, "Blackface Vib", 0.35f, 440, "V1A 7025 RP=100k RK=1k5 CK=25u; V2A 7025 RP=100k RK=1k5 CK=0",
     "TS FENDER R1=100k R2=250k R3=10k C1=250p C2=100n C3=47n", 4},
    {5, "Recto Modern", 0.85f, 470, "V1A 12AX7 RP=100k RK=1k8 CK=1u; V1B 12AX7 RP=100k RK=39k; V2 12AX7 RP=120k",
     "TS MESA R1=47k R2=1M R3=25k C1=250p C2=20n C3=20n", 13},
    {6, "Brit 800 Lead", 0.75f, 450, "V1A 12AX7 RP=100k RK=2k7 CK=0; V1B 12AX7 RP=100k RK=10k; V2A 12AX7 CF",
     "TS MARSHALL R1=33k R2=1M R3=25k C1=470p C2=22n C3=22n", 10},
};
constexpr int ampRowCount = int(sizeof(ampRows) / sizeof(ampRows[0]));

// One base sound from which presets() derives its variants. The amp field is a position in
// ampRows, not an ampId, so "Glass Clean" with amp 3 plays through "Blackface Vib".
struct StyleRow
{
    const char* name;
    float gain;
    int amp;
    int cabinet;
    bool boost;
    bool echo;
};

const StyleRow styleRows[] = {
    {"Glass Clean", 0.15f, 3, 4, false, false}, {"Jazz Box", 0.20f, 1, 29, false, false},
    {"Twang", 0.25f, 3, 5, false, true},        {"Funk Chop", 0.20f, 3, 5, false, false},
    {"Blues Verb", 0.45f, 1, 7, true, false},   {"Texas Drive", 0.55f, 1, 8, true, false},
    {"Brit Crunch", 0.60f, 0, 1, false, false}, {"Plexi Roar", 0.70f, 0, 1, true, false},
    {"Hot Rod", 0.75f, 5, 10, true, false},     {"Modern High", 0.85f, 4, 13, true, false},
    {"Djent", 0.90f, 4, 18, true, false},       {"Sludge Doom", 0.95f, 4, 22, true, false},
    {"Shoegaze", 0.65f, 2, 3, false, true},     {"Surf Drip", 0.25f, 3, 9, false, true},
    {"Ambient Pad", 0.20f, 2, 27, false, true}, {"Chime", 0.30f, 2, 3, false, false},
    {"Fuzz Face", 0.80f, 1, 7, true, false},    {"Octavia", 0.80f, 0, 2, true, false},
    {"Acoustic", 0.05f, 3, 31, false, false},   {"Jangle", 0.30f, 2, 11, false, true},
    {"Grunge", 0.80f, 0, 19, true, false},      {"Punk", 0.75f, 5, 10, false, false},
    {"Thrash", 0.90f, 4, 18, false, false},     {"Violin Lead", 0.70f, 5, 14, true, true},
    {"Slapback", 0.35f, 1, 7, false, true},     {"Dotted 8th", 0.40f, 2, 3, false, true},
    {"Tremolo", 0.30f, 3, 4, false, false},     {"Phase 90s", 0.60f, 0, 6, false, false},
    {"Wah Solo", 0.70f, 0, 2, true, false},     {"Edge Delay", 0.45f, 2, 11, false, true},
    {"Brown Sound", 0.75f, 0, 1, true, false},  {"Smooth Lead", 0.70f, 5, 17, true, true},
};
// 32 styles, so the 128 presets make exactly four rounds through the table, one for each suffix
// below.
constexpr int styleCount = int(sizeof(styleRows) / sizeof(styleRows[0]));
const char* const variantSuffixes[] = {"", " II", " Live", " Solo"};

// Global settings: the unit's parameter numbers with their factory values.
const std::pair<uint32_t, float> globalRows[] = {
    {0, 3.0f},   {1, -70.0f}, {2, 0.001f}, {3, 0.03f}, {5, 2.0f},   {6, 0.0f},   {7, 0.0f},  {8, 0.0f},  {9, 0.0f},
    {10, -6.0f}, {11, 4.0f},  {12, 0.0f},  {13, 1.0f}, {14, 5.0f},  {15, 2.0f},  {16, 3.0f}, {17, 6.0f}, {18, 4.0f},
    {19, 5.0f},  {25, 0.0f},  {26, 0.0f},  {27, 1.0f}, {31, 0.0f},  {32, 1.0f},  {33, 0.1f}, {34, 0.0f}, {35, 1.0f},
    {36, 0.0f},  {37, 1.0f},  {40, 2.0f},  {42, 0.0f}, {109, 0.0f}, {110, 0.0f},
};

float clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// Draws from the caller's generator, and a braced list is evaluated from left to right, so the
// order of the entries decides which value each one gets. Adding, removing or moving a draw
// changes the later values of this preset and of all presets after it.
ParameterSet presetParameters(const StyleRow& style, int variant, Noise& noise)
{
    // Variant 1 is hotter by 0.08. "Sludge Doom" at 0.95 then lies between 0.99 and 1.07 before
    // the clamp, which holds it at 1.
    const float gain = clamp01(style.gain + (variant == 1 ? 0.08f : 0.0f) + noise.between(-0.04f, 0.04f));
    const bool boost = style.boost || variant == 3;
    // Variant 2 always has echo, and variant 3 has both boost and echo; otherwise the style
    // decides.
    const bool echo = style.echo || variant == 2 || variant == 3;
    // Several slots follow gain: 4 and 7 fall as it rises, while 10, 17 and 19 grow. For gain 0.8,
    // slot 4 centres on 0.55 - 0.16 = 0.39 and slot 17 becomes int(3.2) = 3. Rounding puts values
    // on even steps, such as halves in slot 8 and hundreds in slot 12.
    ParameterSet params{
        {0, float(style.amp)}, // amp model
        {1, 1.0f},
        {2, gain},
        {3, clamp01(0.5f + noise.between(-0.2f, 0.2f))},
        {4, clamp01(0.55f - gain * 0.2f + noise.between(-0.1f, 0.1f))},
        {5, clamp01(0.5f + noise.between(-0.15f, 0.2f))},
        {6, clamp01(0.45f + noise.between(-0.15f, 0.15f))},
        {7, clamp01(0.6f - gain * 0.3f + noise.between(-0.05f, 0.05f))},
        {8, std::round(noise.between(-3.0f, 3.0f) * 2.0f) / 2.0f},
        {9, 1.0f},
        {10, gain * 0.3f},
        {11, float(style.cabinet)},
        {12, std::round(noise.between(7000.0f, 14000.0f) / 100.0f) * 100.0f},
        {13, 0.7071f},
        {14, std::round(noise.between(-3.0f, 3.0f))},
        {15, std::round(noise.between(-2.0f, 4.0f))},
        {16, boost ? 1.0f : 0.0f},
        {17, float(int(gain * 4.0f))},
        {18, 0.0f},
        {19, clamp01(gain * 0.6f + 0.1f)},
        {20, clamp01(0.5f + noise.between(-0.2f, 0.2f))},
        {21, boost ? 3.0f : 0.0f},
        {29, float(variant % 3)}, // echo type
        {30, echo ? 1.0f : 0.0f},
        {31, -16.0f + std::round(noise.between(-4.0f, 4.0f))},
        {32, std::round(noise.between(0.28f, 0.48f) * 1000.0f) / 1000.0f},
        {33, std::round(noise.between(0.15f, 0.45f) * 100.0f) / 100.0f},
        {79, 0.0f},
        {82, 1.0f},
        {83, 1.0f},
        {150, -6.0f},
        {220, -1.0f},
        {221, -1.0f},
        // The preset layout of the unit's firmware, so files need no upgrade.
        {presetVersionSlot, float(presetVersionCurrent)},
    };
    return params;
}

// Only slots 0 and 1 and the two circuit texts differ between amps; the remaining parameters are
// shared constants.
CircuitModel circuitOf(const AmpRow& row)
{
    CircuitModel circuit;
    circuit.circuitA = row.circuitA;
    circuit.circuitB = row.circuitB;
    circuit.params = {
        {0, row.preampGain}, {1, row.plateVolts}, {2, 100000.0f}, {3, 1500.0f},
        {4, 0.000022f},      {5, 1.4f},           {6, 0.35f},     {7, 8.0f},
    };
    return circuit;
}
} // namespace

// Shapes white noise into a decaying response: two one-pole low-passes in series, a one-pole
// high-pass at 70 Hz, an exponential envelope and a short fade-in, then scaling to a peak of 0.9.
// Equal arguments give equal output, and each call is normalized by itself. decayMs must not be 0,
// as it is a divisor.
void VirtualUnitFactory::makeImpulse(uint32_t seed, float cutoffHz, float decayMs, float* out, size_t count)
{
    Noise noise(seed);
    // The share of the distance to the input that each stage covers per sample: a cutoff of 5200
    // Hz gives about 0.49, and a higher cutoff moves it towards 1.
    const float lowPass = 1.0f - std::exp(-twoPi * cutoffHz / sampleRate);
    const float highPass = std::exp(-twoPi * 70.0f / sampleRate);
    // Per-sample factor that brings the envelope to 1/e after decayMs: 4 ms is 192 samples at 48
    // kHz, so the factor is exp(-1/192), about 0.9948.
    const float decay = std::exp(-1000.0f / (decayMs * sampleRate));
    float stage1 = 0.0f, stage2 = 0.0f, previous = 0.0f, high = 0.0f, envelope = 1.0f, peak = 0.0f;
    for (size_t n = 0; n < count; ++n)
    {
        stage1 += lowPass * (noise.bipolar() - stage1);
        stage2 += lowPass * (stage1 - stage2);
        // Needs the stage2 value of the preceding sample, so previous may be updated only after
        // this line. Working on the difference removes DC and rumble from the noise.
        high = highPass * (high + stage2 - previous);
        previous = stage2;
        // Ramps from 1/6 at sample 0 to full level at sample 5, so the response does not start
        // with a hard step.
        const float attack = n < 6 ? float(n + 1) / 6.0f : 1.0f;
        out[n] = high * envelope * attack;
        envelope *= decay;
        peak = std::max(peak, std::fabs(out[n]));
    }
    // The peak is 0 when count is 0 or the output is silent; scaling would then divide by zero.
    if (peak > 0.0f)
        for (size_t n = 0; n < count; ++n)
            out[n] *= 0.9f / peak;
}

std::vector<VelorixData::Cabinet> VirtualUnitFactory::userCabinets()
{
    std::vector<VelorixData::Cabinet> cabinets(userCabinetCount);
    for (int i = 0; i < userCabinetCount; ++i)
    {
        const auto& row = cabinetRows[i];
        auto& cabinet = cabinets[size_t(i)];
        cabinet.name = row.name;
        // The two channels get different seeds, 2i + 1 and 2i + 2, so cabinets 0 to 31 use 1 to 64
        // without repeats. The second channel is also slightly darker and longer, which keeps the
        // pair similar but not identical.
        makeImpulse(uint32_t(2 * i + 1), row.cutoffHz, row.decayMs, cabinet.samples.data(), channelSamples);
        makeImpulse(uint32_t(2 * i + 2), row.cutoffHz * 0.94f, row.decayMs * 1.05f,
                    cabinet.samples.data() + channelSamples, channelSamples);
    }
    return cabinets;
}

std::vector<VelorixData::Preset> VirtualUnitFactory::presets(const std::vector<VelorixData::Cabinet>& cabinets)
{
    std::vector<VelorixData::Preset> result(presetCount);
    // One generator serves all presets, so a preset's values depend on those built before it and
    // it cannot be recreated alone.
    Noise noise(1234);
    for (int i = 0; i < presetCount; ++i)
    {
        // The styles run through once per variant: preset 37 takes style 5 and variant 1, giving
        // "Texas Drive II".
        const auto& style = styleRows[i % styleCount];
        const int variant = i / styleCount;
        auto& preset = result[size_t(i)];
        preset.name = ByteString(style.name) + variantSuffixes[variant % 4];
        preset.params = presetParameters(style, variant, noise);
        // Each preset gets its own copy of the cabinet. The modulo keeps the index in range for a
        // shorter list, and with an empty list the preset has no cabinet.
        if (!cabinets.empty())
            preset.cabinet = cabinets[size_t(style.cabinet) % cabinets.size()];
    }
    return result;
}

ParameterSet VirtualUnitFactory::globals()
{
    return ParameterSet(std::begin(globalRows), std::end(globalRows));
}

// Fills the first slots from ampRows, with row i going to slot i, and leaves the rest as default
// AmpModel values. Without cabinets, the cabinet samples keep their defaults as well.
std::vector<AmpModel> VirtualUnitFactory::ampModels(const std::vector<VelorixData::Cabinet>& cabinets)
{
    std::vector<AmpModel> amps(ampModelSlotCount);
    for (int i = 0; i < ampRowCount; ++i)
    {
        const auto& row = ampRows[i];
        auto& amp = amps[size_t(i)];
        amp.info = {row.ampId, row.name};
        amp.primary = circuitOf(row);
        if (!cabinets.empty())
            amp.cabinetSamples = cabinets[size_t(row.cabinet) % cabinets.size()].samples;
        // Seeds from 1000 upwards stay clear of those used for the cabinets. The cutoff and decay
        // are the same for every amp, so these impulses differ only in their noise.
        makeImpulse(uint32_t(1000 + i), 9000.0f, 0.8f, amp.impulse.data(), impulseSampleCount);
    }
    return amps;
}

VirtualUnitContents VirtualUnitFactory::contents()
{
    VirtualUnitContents contents;
    contents.userCabinets = userCabinets();
    auto stored = presets(contents.userCabinets);
    // Moves the presets into the existing vector instead of replacing it, because presets()
    // returns presetCount elements and the working copy needs one more slot.
    std::move(stored.begin(), stored.end(), contents.presets.begin());
    contents.globals = globals();
    contents.amps = ampModels(contents.userCabinets);
    contents.currentProgram = 0;
    // Preset 0 is the current program, so the working copy and the cabinet in use must both match
    // it. This has to follow the move above, which fills slot 0.
    contents.presets[workingCopyIndex] = contents.presets[0];
    // Dereferencing holds because the user cabinet list passed to presets() is not empty, so every
    // stored preset received a cabinet.
    contents.currentCabinet = *contents.presets[0].cabinet;
    return contents;
}
} // namespace Velorix

/*
 * Rewrites a preset's parameter map in place to the current layout. The version slot decides
 * whether the single modulation block is split first; the current version is stamped in either
 * case. The split reads the old settings before it writes, enables at most one of the four new
 * blocks, and fills in the settings of all four. A missing slot reads as zero, so a preset without
 * a version is split too.
 */
#include "PresetUpgrade.h"

#include <cmath>
#include <limits>

namespace Velorix
{
namespace
{
// Slots of the single modulation block of older presets.
constexpr uint32_t oldModeSlot = 22;
constexpr uint32_t oldSwitchSlot = 23;
constexpr uint32_t oldLevelSlot = 25;
constexpr uint32_t oldSpeedSlot = 26;
constexpr uint32_t oldSweepSlot = 27;
constexpr uint32_t oldTweakASlot = 28;
constexpr uint32_t oldTweakBSlot = 95;
constexpr uint32_t oldMixSlot = 112;

constexpr uint32_t chorusEnableSlot = 161;
constexpr uint32_t flangerEnableSlot = 184;
constexpr uint32_t phaserEnableSlot = 198;
constexpr uint32_t tremoloEnableSlot = 211;

struct OldModulation
{
    float level, speed, sweep, tweakA, tweakB, mix;
};

float valueOrZero(const ParameterSet& params, uint32_t slot)
{
    // Looked up with find, because operator[] would insert the missing slot into the preset.
    auto it = params.find(slot);
    return it == params.end() ? 0.0f : it->second;
}

// Nearest integer, halves away from zero; 0 when the value has no such
// integer representation.
int32_t roundedOrZero(float value)
{
    // Widened to double because float cannot hold the largest int32_t exactly, which would blur
    // the range check.
    const double rounded = std::round(double(value));
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<int32_t>::min()) ||
        rounded > double(std::numeric_limits<int32_t>::max()))
        return 0;
    return int32_t(rounded);
}

// 10 raised to (log10 low + (log10 high - log10 low) * fraction), in single
// precision.
float logInterpolate(float low, float high, float fraction)
{
    const float lowLog = std::log10(low);
    return std::pow(10.0f, lowLog + (std::log10(high) - lowLog) * fraction);
}

void setChorus(ParameterSet& p, const OldModulation& m)
{
    p[162] = m.level;
    p[163] = m.mix;
    p[164] = 1.0f;
    p[165] = m.speed;
    p[166] = m.sweep;
    p[167] = m.tweakB * 0.03f;
    // Equal steps of tweakA give equal ratios: 0.5 yields 300, ten times the low end and a tenth
    // of the high end.
    p[168] = logInterpolate(30.0f, 3000.0f, m.tweakA);
    p[169] = 20000.0f;
    p[171] = 1.0f;
    p[170] = 2.0f;
    // Voice mix (dB), pan and phase (degrees) of the four chorus voices.
    const float voices[4][3] = {
        {0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 90.0f}, {-120.0f, -1.0f, 180.0f}, {-120.0f, 1.0f, 270.0f}};
    // Three values per voice from slot 172: voice 2's pan goes to 172 + 6 + 1 = 179. The last slot
    // is 183, just below the flanger's enable slot.
    for (uint32_t v = 0; v < 4; ++v)
        for (uint32_t k = 0; k < 3; ++k)
            p[172 + v * 3 + k] = voices[v][k];
}

void setFlanger(ParameterSet& p, const OldModulation& m)
{
    p[185] = m.level;
    p[186] = m.mix;
    p[187] = 1.0f;
    p[188] = m.tweakB * 0.01f;
    p[189] = m.speed;
    p[190] = m.sweep;
    p[191] = m.tweakA;
    p[192] = 1.0f;
    p[193] = 0.0f;
    p[194] = 0.5f;
    p[195] = 0.0f;
    p[196] = 0.0f;
    p[197] = 0.0f;
}

// The old mix is not carried over here, nor in setTremolo; slot 200 gets a fixed 1.
void setPhaser(ParameterSet& p, const OldModulation& m)
{
    p[199] = m.level;
    p[201] = 1.0f;
    p[202] = m.speed;
    p[203] = m.sweep;
    p[200] = 1.0f;
    p[204] = m.tweakA;
    p[205] = 0.0f;
    p[206] = 0.5f;
    p[207] = 0.0f;
    p[208] = 1.0f;
    p[209] = logInterpolate(144.8f, 579.0f, m.tweakB);
    p[210] = 1.0f;
}

void setTremolo(ParameterSet& p, const OldModulation& m)
{
    p[212] = m.level;
    p[213] = m.speed;
    p[214] = m.sweep;
    p[215] = m.tweakB;
    p[216] = 0.5f;
    p[217] = 0.0f;
    p[218] = m.tweakA;
    p[219] = 0.5f;
}

// Enables the one block the old mode selected and records it in the old
// switch slot, which now holds the block's footswitch bit.
void selectModulationBlock(ParameterSet& p, int32_t mode, float enabled)
{
    // All four are cleared first, so a mode outside 0 to 3 leaves every block off.
    for (uint32_t slot : {chorusEnableSlot, flangerEnableSlot, phaserEnableSlot, tremoloEnableSlot})
        p[slot] = 0.0f;
    switch (mode)
    {
    case 0:
        p[tremoloEnableSlot] = enabled;
        p[oldSwitchSlot] = 16.0f;
        break;
    case 1:
        p[chorusEnableSlot] = enabled;
        p[oldSwitchSlot] = 2.0f;
        break;
    case 2:
        p[flangerEnableSlot] = enabled;
        p[oldSwitchSlot] = 4.0f;
        break;
    case 3:
        p[phaserEnableSlot] = enabled;
        p[oldSwitchSlot] = 8.0f;
        break;
    default:
        p[oldSwitchSlot] = 2.0f;
        break;
    }
}

void splitModulationBlock(ParameterSet& p)
{
    // Mode and switch must be read before selectModulationBlock, which overwrites the switch slot.
    // A preset without a mode counts as mode 0, tremolo.
    const int32_t mode = roundedOrZero(valueOrZero(p, oldModeSlot));
    const float enabled = roundedOrZero(valueOrZero(p, oldSwitchSlot)) != 0 ? 1.0f : 0.0f;
    const OldModulation m{valueOrZero(p, oldLevelSlot),  valueOrZero(p, oldSpeedSlot),  valueOrZero(p, oldSweepSlot),
                          valueOrZero(p, oldTweakASlot), valueOrZero(p, oldTweakBSlot), valueOrZero(p, oldMixSlot)};
    selectModulationBlock(p, mode, enabled);
    // The four setters write separate slots, none of them an old one, so their order is free and
    // the old level, speed, sweep, tweak and mix entries stay in the map.
    setChorus(p, m);
    setFlanger(p, m);
    setPhaser(p, m);
    setTremolo(p, m);
    p[presetVersionSlot] = float(presetVersionSplitModulation);
}
} // namespace

void upgradePresetParameters(ParameterSet& params)
{
    const int32_t version = roundedOrZero(valueOrZero(params, presetVersionSlot));
    // As unsigned, -1 would become 0xFFFFFFFF and pass for the newest version, so it is tested by
    // itself. 0x20501 is split, 0x20502 is not.
    if (version == -1 || uint32_t(version) < presetVersionSplitModulation)
        splitModulationBlock(params);
    params[presetVersionSlot] = float(presetVersionCurrent);
}
} // namespace Velorix

#pragma once

#include "VelorixData.h"
#include "VelorixParamMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velorix
{
// What differs between two presets, in the words the player reads: one
// entry per parameter whose value differs (a block switched on or off is its
// enable parameter, routing and chain order are theirs), and one for the
// cabinet when its name or samples differ. Entries come grouped by block, in
// the chain's order, parameters in the block's panel order.
struct PresetDifference
{
    enum class Kind
    {
        Parameter, // a value of the catalogue (knob, menu, switch, routing, chain position)
        Cabinet    // the preset's own cabinet: its name or its samples
    };

    Kind kind = Kind::Parameter;
    int32_t block = -1;       // the block type, -1 for what belongs to none
    std::string blockName;    // "Amp", "Chorus", "Routing", "Cabinet"
    int32_t parameterId = -1; // -1 for the cabinet entry
    std::string parameter;    // "Gain", "Enable"
    std::string unit;         // "dB", "ms", "" when none
    double a = 0.0;           // the values as the catalogue gives them
    double b = 0.0;
    std::string aText;        // "5.2 dB", "on", a cabinet's name
    std::string bText;

    // "Amp: Gain 5.2 -> 7.5", "Chorus: on -> off", "Cabinet: 1x12 Open Back -> Desk Room".
    std::string text() const;
};

class PresetDiff
{
public:
    // The differences from `a` to `b`, named through `names` (the unit's amp
    // models and user cabinets, or the catalogue's own without a unit).
    static std::vector<PresetDifference> between(const VelorixData::Preset& a, const VelorixData::Preset& b,
                                                 const VelorixParamMap& names);
    // Whether the two presets sound the same (no difference at all).
    static bool same(const VelorixData::Preset& a, const VelorixData::Preset& b, const VelorixParamMap& names);
};
} // namespace Velorix

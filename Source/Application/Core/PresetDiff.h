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
//
// Words: the block by the name the panel shows over it ("Chorus",
// "Pitchshifter"); the parameter by its panel caption ("Type", "Mix 1"), else by
// its catalogue name ("Button"). A block's enable parameter reads "on" or
// "off" and its text leaves the name out ("Chorus: on -> off"); a block's
// place in the chain (its PRE/POST routing row, the boost's, volume's and
// loop's places) is the parameter "Routing" of that block, by its choice
// labels ("Chorus: Routing PRE -> POST"). The cabinet choice reads its
// fixed choice or, for the preset's own cabinet, the cabinet's name
// ("Cabinet: MATCHED -> Desk Room").
struct PresetDifference
{
    enum class Kind
    {
        Parameter, // a value of the catalogue (knob, menu, switch, routing, chain position)
        Cabinet    // the preset's own cabinet: its name or its samples
    };

    Kind kind = Kind::Parameter;
    int32_t block = -1;       // the block type, -1 for what belongs to none
    std::string blockName;    // "Amp", "Chorus", "Cabinet"
    int32_t parameterId = -1; // -1 for the cabinet entry
    std::string parameter;    // "Gain", "Enable", "Routing"; empty for the cabinet entry
    std::string unit;         // "dB", "mS", "" when none
    double a = 0.0;           // the values in display units; the cabinet choices (-4 own) for the cabinet
    double b = 0.0;
    std::string aText;        // "5.2 dB", "on", a cabinet's name
    std::string bText;

    // "Amp: Gain 5.2 -> 7.5", "Chorus: on -> off", "Cabinet: 1x12 Open Back -> Desk Room":
    // the parameter's name is left out for a block's enable parameter, the
    // cabinet choice and the cabinet entry.
    std::string text() const;
};

class PresetDiff
{
public:
    // The differences from `a` to `b`, named through `names` (the unit's amp
    // models and user cabinets, or the catalogue's own without a unit).
    //
    // Only preset parameters count; a parameter a preset does not hold counts
    // as its default. Stored floats that differ but read the same with the
    // parameter's decimals get up to two more digits; closer values, and
    // choices that read the same, are no difference. The range parameters of
    // the controller assignments read in the range of each preset's target.
    //
    // Order: the blocks as the signal first passes them (gate, loop, volume,
    // wah, compressor, pre EQ, pitch shifter, boost, parametric EQs, graphic
    // EQ, chorus, flanger, phaser, tremolo, echo, amp, reverb, cabinet), then
    // parameters of no chain block by block number; within a block the
    // panel's order (the cabinet entry stands where the cabinet choice does),
    // then the parameters the panel does not show (routing, "Button") by id.
    static std::vector<PresetDifference> between(const VelorixData::Preset& a, const VelorixData::Preset& b,
                                                 const VelorixParamMap& names);
    // Whether the two presets sound the same (no difference at all).
    static bool same(const VelorixData::Preset& a, const VelorixData::Preset& b, const VelorixParamMap& names);
};
} // namespace Velorix

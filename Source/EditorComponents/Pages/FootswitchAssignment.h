#pragma once

#include "ParameterIds.h"

#include <cstdint>

namespace Velorix
{
// The footswitch page's tables and the rule of the blocks' footswitch
// parameters: -1 is not assigned, otherwise 2 x switch code + invert.
// Constant data.
namespace FootswitchAssignment
{
constexpr int columnCount = 12;
constexpr int blockRowCount = 19;

struct Column
{
    const char* caption;
    int switchCode;
    int32_t modeId;
    int32_t presetAId;
    int32_t presetBId;
};

// Left to right.
// clang-format off
constexpr Column columns[columnCount] = {
    {"1",     0, ParameterId::footswitch1Mode,    ParameterId::footswitch1PresetA,    ParameterId::footswitch1PresetB},
    {"2",     1, ParameterId::footswitch2Mode,    ParameterId::footswitch2PresetA,    ParameterId::footswitch2PresetB},
    {"3",     2, ParameterId::footswitch3Mode,    ParameterId::footswitch3PresetA,    ParameterId::footswitch3PresetB},
    {"4",     3, ParameterId::footswitch4Mode,    ParameterId::footswitch4PresetA,    ParameterId::footswitch4PresetB},
    {"5",     4, ParameterId::footswitch5Mode,    ParameterId::footswitch5PresetA,    ParameterId::footswitch5PresetB},
    {"6",     6, ParameterId::footswitch6Mode,    ParameterId::footswitch6PresetA,    ParameterId::footswitch6PresetB},
    {"7",     7, ParameterId::footswitch7Mode,    ParameterId::footswitch7PresetA,    ParameterId::footswitch7PresetB},
    {"8",     8, ParameterId::footswitch8Mode,    ParameterId::footswitch8PresetA,    ParameterId::footswitch8PresetB},
    {"9",     9, ParameterId::footswitch9Mode,    ParameterId::footswitch9PresetA,    ParameterId::footswitch9PresetB},
    {"0",    10, ParameterId::footswitch0Mode,    ParameterId::footswitch0PresetA,    ParameterId::footswitch0PresetB},
    {"UP",   11, ParameterId::footswitchUpMode,   ParameterId::footswitchUpPresetA,   ParameterId::footswitchUpPresetB},
    {"DOWN",  5, ParameterId::footswitchDownMode, ParameterId::footswitchDownPresetA, ParameterId::footswitchDownPresetB},
};
// clang-format on

struct BlockRow
{
    const char* caption;
    int32_t parameterId; // the block's footswitch parameter
};

// Top to bottom.
// clang-format off
constexpr BlockRow blockRows[blockRowCount] = {
    {"Amp",          ParameterId::ampButton},
    {"Boost",        ParameterId::boostButton},
    {"Echo",         ParameterId::echoButton},
    {"Reverb",       ParameterId::reverbButton},
    {"Chorus",       ParameterId::chorusButton},
    {"Flanger",      ParameterId::flangerButton},
    {"Phaser",       ParameterId::phaserButton},
    {"Tremolo",      ParameterId::tremoloButton},
    {"Pitchshifter", ParameterId::pitchShifterButton},
    {"Noise Gate",   ParameterId::gateButton},
    {"Compressor",   ParameterId::compressorButton},
    {"Loop",         ParameterId::loopButton},
    {"Wah",          ParameterId::wahButton},
    {"Volume",       ParameterId::volumeButton},
    {"Graphic EQ",   ParameterId::graphicEQButton},
    {"Pre Filter",   ParameterId::preEQButton},
    {"PEQ-1",        ParameterId::parametricEQ1Button},
    {"PEQ-2",        ParameterId::parametricEQ2Button},
    {"PEQ-3",        ParameterId::parametricEQ3Button},
};
// clang-format on

enum CellState
{
    NotAssigned = 0,
    Assigned = 1,
    Inverted = 2
};

constexpr int notAssignedValue = -1;

// A footswitch parameter's value read apart; switchCode -1 when the value
// assigns no switch (-1 and anything outside 0..23).
struct Decoded
{
    int switchCode = -1;
    bool inverted = false;
};

Decoded decode(int value);
// What the cell of the switch `switchCode` shows for the value.
CellState cellState(int value, int switchCode);
// The next state a click brings: not assigned, assigned, inverted, around.
CellState nextState(CellState state);
// The value a click on the cell of `switchCode` sets, from the current one:
// assigned becomes inverted, inverted becomes not assigned, anything else
// assigns the block to this switch (and so takes it from any other).
int valueAfterClick(int value, int switchCode);
} // namespace FootswitchAssignment
} // namespace Velorix

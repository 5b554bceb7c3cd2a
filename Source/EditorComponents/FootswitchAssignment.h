#pragma once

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
constexpr Column columns[columnCount] = {
    {"1",     0, 127, 128, 129},
    {"2",     1, 130, 131, 132},
    {"3",     2, 133, 134, 135},
    {"4",     3, 319, 320, 321},
    {"5",     4, 322, 323, 324},
    {"6",     6, 325, 326, 327},
    {"7",     7, 328, 329, 330},
    {"8",     8, 331, 332, 333},
    {"9",     9, 334, 335, 336},
    {"0",    10, 337, 338, 339},
    {"UP",   11, 340, 341, 342},
    {"DOWN",  5, 343, 344, 345},
};

struct BlockRow
{
    const char* caption;
    int32_t parameterId; // the block's footswitch parameter
};

// Top to bottom.
constexpr BlockRow blockRows[blockRowCount] = {
    {"Amp",          263},
    {"Boost",        264},
    {"Echo",         265},
    {"Reverb",       266},
    {"Chorus",       267},
    {"Flanger",      268},
    {"Phaser",       270},
    {"Tremolo",      269},
    {"Pitchshifter", 377},
    {"Noise Gate",   271},
    {"Compressor",   272},
    {"Loop",         280},
    {"Wah",          278},
    {"Volume",       279},
    {"Graphic EQ",   273},
    {"Pre Filter",   274},
    {"PEQ-1",        275},
    {"PEQ-2",        276},
    {"PEQ-3",        277},
};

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

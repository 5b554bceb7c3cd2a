#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace Velorix
{
// Where the MIDI CC page puts its controls (page coordinates on the
// 1052 x 677 design) and which parameter each row sets. Constant data.
namespace CCPageLayout
{
struct Row
{
    const char* caption;
    int32_t parameterId;
};

constexpr int columnCount = 3;
constexpr int maximumRows = 13;

// Top to bottom; a null caption ends a shorter column.
// clang-format off
constexpr Row rows[columnCount][maximumRows] = {
    {
        {"WAH PEDAL",          306},
        {"VOL PEDAL",          307},
        {"EXPRESSION PEDAL A", 308},
        {"EXPRESSION PEDAL B", 309},
        {"TAP TEMPO",          300},
        {"BYPASS",             282},
        {"LOOP",               283},
        {"VOLUME",             305},
        {"WAH",                304},
        {"BOOST",              284},
        {"EFFECT",             285},
        {"CHORUS",             286},
        {"FLANGER",            287},
    },
    {
        {"PHASER",             288},
        {"TREMOLO",            289},
        {"PITCHSHIFTER",       397},
        {"ECHO",               290},
        {"REVERB",             291},
        {"GATE",               292},
        {"COMPRESSOR",         299},
        {"GRAPHIC EQ",         293},
        {"PRE FILTER",         294},
        {"PEQ-1",              295},
        {"PEQ-2",              296},
        {"PEQ-3",              297},
        {"AMP",                298},
    },
    {
        {"FS 1",               301},
        {"FS 2",               302},
        {"FS 3",               303},
        {"FS 4",               346},
        {"FS 5",               347},
        {"FS 6",               348},
        {"FS 7",               349},
        {"FS 8",               350},
        {"FS 9",               351},
        {"FS 0",               352},
        {"FS +",               353},
        {"FS -",               354},
        {nullptr,                0},
    },
};
// clang-format on

// The line over the columns.
const juce::Rectangle<int> introduction{358, 115, 334, 20};

// How many rows a column holds.
int rowCount(int column);

// The parts of row `row` of column `column`: its caption on the left, then
// the integer menu, then the minus and plus buttons that step it.
juce::Rectangle<int> captionBounds(int column, int row);
juce::Rectangle<int> menuBounds(int column, int row);
juce::Rectangle<int> minusBounds(int column, int row);
juce::Rectangle<int> plusBounds(int column, int row);
} // namespace CCPageLayout
} // namespace Velorix

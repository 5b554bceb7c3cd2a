#pragma once

#include "ParameterIds.h"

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
        {"WAH PEDAL",          ParameterId::midiCCWahPedal},
        {"VOL PEDAL",          ParameterId::midiCCVolumePedal},
        {"EXPRESSION PEDAL A", ParameterId::midiCCExpressionA},
        {"EXPRESSION PEDAL B", ParameterId::midiCCExpressionB},
        {"TAP TEMPO",          ParameterId::midiCCTapTempo},
        {"BYPASS",             ParameterId::midiCCBypass},
        {"LOOP",               ParameterId::midiCCLoop},
        {"VOLUME",             ParameterId::midiCCVolume},
        {"WAH",                ParameterId::midiCCWah},
        {"BOOST",              ParameterId::midiCCBoost},
        {"EFFECT",             ParameterId::midiCCEffect},
        {"CHORUS",             ParameterId::midiCCChorus},
        {"FLANGER",            ParameterId::midiCCFlanger},
    },
    {
        {"PHASER",             ParameterId::midiCCPhaser},
        {"TREMOLO",            ParameterId::midiCCTremolo},
        {"PITCHSHIFTER",       ParameterId::midiCCPitchShifter},
        {"ECHO",               ParameterId::midiCCEcho},
        {"REVERB",             ParameterId::midiCCReverb},
        {"GATE",               ParameterId::midiCCGate},
        {"COMPRESSOR",         ParameterId::midiCCCompressor},
        {"GRAPHIC EQ",         ParameterId::midiCCGraphicEQ},
        {"PRE FILTER",         ParameterId::midiCCPreFilter},
        {"PEQ-1",              ParameterId::midiCCParametricEQ1},
        {"PEQ-2",              ParameterId::midiCCParametricEQ2},
        {"PEQ-3",              ParameterId::midiCCParametricEQ3},
        {"AMP",                ParameterId::midiCCAmp},
    },
    {
        {"FS 1",               ParameterId::midiCCFootswitch1},
        {"FS 2",               ParameterId::midiCCFootswitch2},
        {"FS 3",               ParameterId::midiCCFootswitch3},
        {"FS 4",               ParameterId::midiCCFootswitch4},
        {"FS 5",               ParameterId::midiCCFootswitch5},
        {"FS 6",               ParameterId::midiCCFootswitch6},
        {"FS 7",               ParameterId::midiCCFootswitch7},
        {"FS 8",               ParameterId::midiCCFootswitch8},
        {"FS 9",               ParameterId::midiCCFootswitch9},
        {"FS 0",               ParameterId::midiCCFootswitch0},
        {"FS +",               ParameterId::midiCCFootswitchUp},
        {"FS -",               ParameterId::midiCCFootswitchDown},
        {nullptr,              0},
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

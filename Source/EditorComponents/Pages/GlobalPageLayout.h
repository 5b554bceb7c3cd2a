#pragma once

#include "ParameterIds.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace Velorix
{
// Where the global page puts its section titles and controls (page
// coordinates on the 1052 x 677 design), and which parameter each control
// shows. Constant data.
namespace GlobalPageLayout
{
struct SectionTitle
{
    const char* text;
    int x, y;       // of the 200 x 15 title
    int horizontal; // -1 left, 0 centred: centred over its section where the section allows
};

// x, y: the knob's top-left; its value label sits above it, its caption below.
struct KnobPlace
{
    const char* caption;
    int32_t parameterId;
    int x, y;
};

// x, y: the box's top-left; the caption (captionWidth wide, none when 0) is
// right-aligned to its left. Wide boxes are 183 x 30, short ones 122 x 30.
struct BoxPlace
{
    const char* caption;
    int32_t parameterId;
    int x, y;
    bool isShort;
    int captionWidth;
};

// x, y: the 16 x 16 button's top-left; the caption goes right of it, or
// centred under it.
struct TogglePlace
{
    const char* caption;
    int32_t parameterId;
    int x, y;
    bool captionBelow;
};

struct RadioChoice
{
    const char* caption;
    int value;
};

// x, y: the first choice's button; the choices follow left to right.
struct RadioGroupPlace
{
    int32_t parameterId;
    int x, y;
    RadioChoice choices[4];
};

// clang-format off
constexpr SectionTitle sectionTitles[] = {
    {"LEVELS",              165,  98, 0},
    {"GATE",                165, 281, 0},
    {"CABINET OUTPUT",      165, 426, 0},
    {"POWER AMP MODELING",  165, 500, 0},
    {"MIDI",                165, 574, 0},
    {"MAIN OUTPUT MODES",   681,  98, 0},
    {"AUX OUTPUT MODES",    681, 194, 0},
    {"LOOP MODE",           681, 291, 0},
    {"TUNER",               681, 387, 0},
    {"PRESET INDEXING",     559, 485, 0},
    {"TEMPO",               811, 485, 0},
    {"CONTRAST",            681, 582, -1}, // its section starts left of the title
    {"DEFAULT PRESET",      811, 582, 0},
};

// Knobs 87 pixels apart from x 59.
constexpr KnobPlace knobs[] = {
    {"MAIN",         ParameterId::globalMainLevel,      59, 134},
    {"AUX",          ParameterId::globalAuxLevel,      146, 134},
    {"PHONES",       ParameterId::globalPhonesLevel,   233, 134},
    {"LOOP\nSEND",   ParameterId::loopSendLevel,       320, 134},
    {"LOOP\nRETURN", ParameterId::loopReturnLevel,     407, 134},
    {"THRESH.",      ParameterId::gateGlobalThreshold,  59, 316},
    {"ATTACK",       ParameterId::gateGlobalAttack,    146, 316},
    {"RELEASE",      ParameterId::gateGlobalRelease,   233, 316},
    {"RATIO",        ParameterId::gateGlobalRatio,     320, 316},
};

constexpr BoxPlace menus[] = {
    {"LEVEL KNOB ASSIGN:", ParameterId::globalLevelAssign,   194, 232, false, 130},
    {"IN:",                ParameterId::globalMidiIn,         68, 596, false,  30},
    {"OUT:",               ParameterId::globalMidiOut,        68, 632, false,  30},
    {"CLOCK:",             ParameterId::globalMidiClock,     306, 596, false,  46},
    {"",                   ParameterId::globalPresetIndex,   573, 522, false,   0},
    {"MODE:",              ParameterId::globalTapTempoMode,  882, 505, true,   60},
    {"",                   ParameterId::globalContrast,      573, 619, false,   0},
    {"",                   ParameterId::globalDefaultPreset, 850, 619, true,    0},
};

constexpr BoxPlace numberFields[] = {
    {"REF:",           ParameterId::globalTunerReference, 806, 425, true, 40},
    {"GLOBAL\nTEMPO:", ParameterId::globalBpm,            882, 539, true, 60},
};

constexpr TogglePlace toggles[] = {
    {"USE\nGLOBAL", ParameterId::gateSetting,       435, 347, true},
    {"ENABLE",      ParameterId::ampPowerAmp,        62, 533, false},
    {"MIDI THRU",   ParameterId::globalMidiThru,    306, 639, false},
    {"SILENT",      ParameterId::globalTunerSilent, 580, 432, false},
};

constexpr int radioSpacing = 113;

constexpr RadioGroupPlace radioGroups[] = {
    {ParameterId::cabinetEnable,   60, 459, {{"NONE", 0},       {"MAINS\nONLY", 1},   {"AUX\nONLY", 2},  {"BOTH", 3}}},
    {ParameterId::globalMainMode, 580, 142, {{"MONO", 1},       {"STEREO", 0},        {"DUAL\nLEFT", 2}, {"DUAL\nRIGHT", 3}}},
    {ParameterId::globalAuxMode,  580, 239, {{"MONO", 1},       {"STEREO", 0},        {"DUAL\nLEFT", 2}, {"DUAL\nRIGHT", 3}}},
    {ParameterId::loopMode,       580, 335, {{"MUTE\nSEND", 0}, {"MUTE\nRETURN", 1},  {"AUX\nINPUT", 2}, {"EXPRESSION", 3}}},
};
// clang-format on

// The parts of each control.
juce::Rectangle<int> titleBounds(const SectionTitle& title);
juce::Rectangle<int> knobBounds(const KnobPlace& place);
juce::Rectangle<int> knobValueBounds(const KnobPlace& place);
juce::Rectangle<int> knobCaptionBounds(const KnobPlace& place);
juce::Rectangle<int> boxBounds(const BoxPlace& place);
juce::Rectangle<int> boxCaptionBounds(const BoxPlace& place);
// The value label inside a number field's box.
juce::Rectangle<int> fieldLabelBounds(const BoxPlace& place);
// The arrows drawn over the right end of a box.
juce::Rectangle<int> previousArrowBounds(const BoxPlace& place);
juce::Rectangle<int> nextArrowBounds(const BoxPlace& place);
juce::Rectangle<int> toggleBounds(const TogglePlace& place);
juce::Rectangle<int> toggleCaptionBounds(const TogglePlace& place);
juce::Rectangle<int> radioBounds(const RadioGroupPlace& group, int choice);
juce::Rectangle<int> radioCaptionBounds(const RadioGroupPlace& group, int choice);
} // namespace GlobalPageLayout
} // namespace Velorix

#pragma once

#include "ParameterIds.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace Velorix
{
// Where the edit page puts its children (page coordinates on the 1052 x 677
// design), its amplifier knobs, its routing rows and the names of the
// blocks. Constant data.
namespace EditPageLayout
{
const juce::Rectangle<int> presetList{0, 74, 162, 541};
const juce::Rectangle<int> presetNameLine{190, 89, 643, 26};
const juce::Rectangle<int> previousArrow{847, 95, 12, 15};
const juce::Rectangle<int> nextArrow{868, 95, 12, 15};
const juce::Rectangle<int> saveButton{893, 89, 68, 26};
const juce::Rectangle<int> saveAsButton{969, 89, 68, 26};
const juce::Rectangle<int> presetManagerButton{5, 621, 152, 51};
const juce::Rectangle<int> signalChain{172, 128, 870, 129};
const juce::Rectangle<int> pitchNote{174, 241, 865, 16};
const juce::Rectangle<int> routingTitle{179, 395, 253, 23};
const juce::Rectangle<int> blockName{450, 395, 597, 22};
const juce::Rectangle<int> panelViewport{450, 417, 597, 254};
constexpr int viewportScrollBarThickness = 16;

struct AmpKnob
{
    const char* name;
    int32_t parameterId;
};

// clang-format off
const AmpKnob ampKnobs[] = {
    {"GAIN",     ParameterId::ampGain},
    {"BASS",     ParameterId::ampBass},
    {"MIDS",     ParameterId::ampMids},
    {"TREBLE",   ParameterId::ampTreble},
    {"PRESENCE", ParameterId::ampPresence},
    {"MASTER",   ParameterId::ampMaster},
};
// clang-format on
constexpr int ampKnobCount = int(sizeof ampKnobs / sizeof ampKnobs[0]);

// Knob i, its name label above and its value label below.
juce::Rectangle<int> ampKnobBounds(int index);
juce::Rectangle<int> ampNameBounds(int index);
juce::Rectangle<int> ampValueBounds(int index);

struct RoutingRowDescription
{
    const char* caption;
    int32_t positionParameter; // the chain's position parameter of the row's block
    std::vector<const char*> options;
    int inset;
    int shift;
};

// The 14 rows, top to bottom.
const std::vector<RoutingRowDescription>& routingRows();
constexpr int routingFirstRowY = 421;
constexpr int routingRowPitch = 18;
constexpr int routingRowHeight = 18;
constexpr int routingCaptionX = 188;
constexpr int routingCaptionWidth = 140;
constexpr int routingOptionsX = 328;
constexpr int routingOptionsWidth = 105;
} // namespace EditPageLayout
} // namespace Velorix

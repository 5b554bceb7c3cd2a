/*
 * Works out where each amplifier knob, its name and its value go, and holds the table from which
 * the edit page builds its routing rows.
 */
#include "EditPageLayout.h"

#include "BlockLayouts.h"
#include "SignalChainTables.h"

namespace Velorix
{
namespace EditPageLayout
{
namespace
{
// Distance from one knob's left edge to the next; with knobs 83 wide, 28 pixels stay free between
// them.
constexpr int ampPitch = 111;

// The signal chain's tables say which parameter holds a block's position.
int32_t positionParameter(int32_t block)
{
    // The result is used without a test, so the block must be in the chain's table.
    return findChainBlock(block)->positionParameter;
}
} // namespace

juce::Rectangle<int> ampKnobBounds(int index)
{
    // Knob 2 starts at x = 291 + 111 * 2 = 513.
    return {291 + ampPitch * index, 296, 83, 83};
}

juce::Rectangle<int> ampNameBounds(int index)
{
    // Ends at y = 279 + 17 = 296, where the knob begins.
    return {289 + ampPitch * index, 279, 83, 17};
}

juce::Rectangle<int> ampValueBounds(int index)
{
    // Starts at 360, above the knob's lower edge at 379, so the label overlaps it and has to be
    // added after the knob to be drawn on top.
    return {289 + ampPitch * index, 360, 83, 17};
}

// Built on the first call and kept, so the reference stays valid. A row's index here also sets its
// place on the page.
const std::vector<RoutingRowDescription>& routingRows()
{
    // clang-format off
    static const std::vector<RoutingRowDescription> rows = {
        // caption          position                               options                    inset shift
        {"COMPRESSOR",      positionParameter(CompressorBlock),    {"PRE", "POST"},           0,    0},
        {"GRAPHIC EQ",      positionParameter(GraphicEQBlock),     {"PRE", "POST"},           0,    0},
        {"PARAMETRIC EQ 1", positionParameter(ParametricEQ1Block), {"PRE", "POST"},           0,    0},
        {"PARAMETRIC EQ 2", positionParameter(ParametricEQ2Block), {"PRE", "POST"},           0,    0},
        {"PARAMETRIC EQ 3", positionParameter(ParametricEQ3Block), {"PRE", "POST"},           0,    0},
        {"CHORUS",          positionParameter(ChorusBlock),        {"PRE", "POST"},           0,    0},
        {"FLANGER",         positionParameter(FlangerBlock),       {"PRE", "POST"},           0,    0},
        {"PHASER",          positionParameter(PhaserBlock),        {"PRE", "POST"},           0,    0},
        {"TREMOLO",         positionParameter(TremoloBlock),       {"PRE", "POST"},           0,    0},
        {"PITCHSHIFTER",    positionParameter(PitchShifterBlock),  {"PRE", "POST"},           0,    0},
        {"BOOST",           positionParameter(BoostBlock),         {"1", "2", "3"},           2,    3},
        {"ECHO",            positionParameter(DelayBlock),         {"PRE", "POST"},           0,    0},
        {"VOLUME",          positionParameter(VolumeBlock),        {"1", "2", "3"},           2,    3},
        {"LOOP",            positionParameter(LoopBlock),          {"1", "2", "3", "4", "5"}, 3,    11},
    };
    // clang-format on
    return rows;
}
} // namespace EditPageLayout
} // namespace Velorix

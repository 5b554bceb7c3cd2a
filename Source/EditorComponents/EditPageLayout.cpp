/*
 * Computes the amplifier knobs' rectangles from their index and serves the routing rows and block
 * names from static tables. The functions share no changing state and can be called in any order.
 * Rows and names stay valid for the life of the program, so callers may keep the references and
 * pointers.
 */
#include "EditPageLayout.h"

namespace Velorix
{
namespace EditPageLayout
{
namespace
{
// The knobs are 83 wide, so this step leaves 28 pixels between neighbours.
constexpr int ampPitch = 111;
} // namespace

// The index is not range checked; it runs from 0 to ampKnobCount - 1. Knob 5 starts at 291 + 555 =
// 846.
juce::Rectangle<int> ampKnobBounds(int index)
{
    return {291 + ampPitch * index, 296, 83, 83};
}

// Ends at 279 + 17 = 296, exactly where the knob's box begins.
juce::Rectangle<int> ampNameBounds(int index)
{
    return {289 + ampPitch * index, 279, 83, 17};
}

// Lies inside the lower part of the knob's box, which reaches down to 379.
juce::Rectangle<int> ampValueBounds(int index)
{
    return {289 + ampPitch * index, 360, 83, 17};
}

const std::vector<RoutingRowDescription>& routingRows()
{
    static const std::vector<RoutingRowDescription> rows = {
        // caption            position  options                      inset shift
        {"COMPRESSOR",        164,      {"PRE", "POST"},             0,    0},
        {"GRAPHIC EQ",        94,       {"PRE", "POST"},             0,    0},
        {"PARAMETRIC EQ 1",   111,      {"PRE", "POST"},             0,    0},
        {"PARAMETRIC EQ 2",   117,      {"PRE", "POST"},             0,    0},
        {"PARAMETRIC EQ 3",   123,      {"PRE", "POST"},             0,    0},
        {"CHORUS",            200,      {"PRE", "POST"},             0,    0},
        {"FLANGER",           201,      {"PRE", "POST"},             0,    0},
        {"PHASER",            202,      {"PRE", "POST"},             0,    0},
        {"TREMOLO",           199,      {"PRE", "POST"},             0,    0},
        {"PITCHSHIFTER",      376,      {"PRE", "POST"},             0,    0},
        {"BOOST",             22,       {"1", "2", "3"},             2,    3},
        {"ECHO",              37,       {"PRE", "POST"},             0,    0},
        {"VOLUME",            161,      {"1", "2", "3"},             2,    3},
        {"LOOP",              310,      {"1", "2", "3", "4", "5"},   3,    11},
    };
    return rows;
}

// Searches the table in order. An id that is not listed gives an empty string, not null, so the
// result can go straight into a label.
const char* blockDisplayName(int32_t block)
{
    struct Entry
    {
        int32_t block;
        const char* name;
    };
    static const Entry names[] = {
        {0, "(No block selected)"},  {1, "Amp"},       {2, "Cabinet"},
        {3, "Boost"},                {4, "Echo"},      {5, "Reverb"},
        {6, "Chorus"},               {7, "Flanger"},   {8, "Phaser"},
        {9, "Tremolo"},              {10, "Gate"},     {11, "Compressor"},
        {12, "Loop"},                {13, "Wah"},      {14, "Volume"},
        {15, "Graphic EQ"},          {16, "Pre EQ"},   {17, "Parametric EQ 1"},
        {18, "Parametric EQ 2"},     {19, "Parametric EQ 3"},
        {20, "(No block selected)"}, {21, "(No block selected)"},
        {22, "(No block selected)"}, {23, "Pitchshifter"},
    };
    for (const auto& entry : names)
        if (entry.block == block)
            return entry.name;
    return "";
}
} // namespace EditPageLayout
} // namespace Velorix

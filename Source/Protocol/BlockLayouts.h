#pragma once

#include <cstdint>
#include <vector>

namespace Velorix
{
// The effect blocks of the signal chain and the parameter groups that are not
// effect blocks (a signed 32-bit number on the wire and in files).
enum BlockType : int32_t
{
    NoBlock = 0,
    AmpBlock = 1,
    CabinetBlock = 2,
    BoostBlock = 3,
    DelayBlock = 4,
    ReverbBlock = 5,
    ChorusBlock = 6,
    FlangerBlock = 7,
    PhaserBlock = 8,
    TremoloBlock = 9,
    GateBlock = 10,
    CompressorBlock = 11,
    LoopBlock = 12,
    WahBlock = 13,
    VolumeBlock = 14,
    GraphicEQBlock = 15,
    PreEQBlock = 16,
    ParametricEQ1Block = 17,
    ParametricEQ2Block = 18,
    ParametricEQ3Block = 19,
    MidiCCGroup = 20,     // MIDI CC assignments
    FootswitchGroup = 21, // footswitches and preset-level settings
    GlobalGroup = 22,     // global settings
    PitchShifterBlock = 23
};

// The short name used where parameters of several blocks share one list
// ("Echo" for the delay); null for types without one.
const char* blockShortName(int32_t block);

// The widget a layout row gets.
enum LayoutRowKind : int32_t
{
    LayoutEmpty = 0, // an empty place: no widget, no label, parameter 0
    LayoutKnob = 1,
    LayoutMenu = 2,
    LayoutTempoMenu = 3, // a menu drawn with the second menu image
    LayoutIntMenu = 4    // an integer menu
};

struct LayoutRow
{
    int32_t kind; // LayoutRowKind
    int32_t paramId;
    const char* label; // the panel's caption; null for an empty place

    friend bool operator==(const LayoutRow& a, const LayoutRow& b);
};

using LayoutGroup = std::vector<LayoutRow>;

// Which parameters the effect panel shows for a block, in groups and order.
struct BlockLayout
{
    std::vector<LayoutGroup> groups;
};

// The layout of a block type, or null for a type without a table (0, 20, 21,
// 22 and every value outside the effect blocks). The layouts are built on
// first use and never change; safe to call from any thread.
const BlockLayout* blockLayout(int32_t block);

// The block types that have a layout, ascending.
const std::vector<int32_t>& blockTypesWithLayout();
} // namespace Velorix

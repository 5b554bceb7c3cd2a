/*
 * Holds the two constant tables that the signal chain is drawn from. The catalogue describes each
 * block once, while the slot table lists each place a block can take, so a movable block appears
 * there several times. The two are joined by block type, and a block's current position value
 * picks one of its slots. The order of the slot rows is itself data, since SignalChainComponent
 * numbers its blocks by walking them from first to last; the catalogue's order carries no such
 * meaning there.
 */
#include "SignalChainTables.h"

#include "BlockLayouts.h"

#include <algorithm>

namespace Velorix
{
namespace
{
// Such a block has exactly one row in the slot table, at position 0. That is also the position a
// ChainBlock starts with, so it finds its slot without ever being told one. Test for this value
// before using the field as a parameter number.
constexpr int32_t onePlace = -1; // a block with a single place has no position parameter
// Names the flag so that the one raised row stands out among the false ones. The signal path has a
// single rise, so one raised block is what the drawing expects.
constexpr bool raised = true;

// clang-format off
// Hue k/16 for the k-th block; hues of 1 and above wrap round the colour circle.
const std::vector<ChainBlockDescription> catalogue = {
    // type                 name   hue       raised  enable  position
    {AmpBlock,              "AMP", 0.0f,     false,     2,   onePlace},
    {CabinetBlock,          "CAB", 0.0625f,  false,    14,   onePlace},
    {BoostBlock,            "BST", 0.125f,   false,    20,         22},
    {DelayBlock,            "ECO", 0.1875f,  false,    35,         37},
    {ReverbBlock,           "RVB", 0.25f,    false,    53,   onePlace},
    {ChorusBlock,           "CHO", 0.3125f,  false,   204,        200},
    {FlangerBlock,          "FLA", 0.375f,   false,   227,        201},
    {PhaserBlock,           "PHA", 0.4375f,  false,   241,        202},
    {TremoloBlock,          "TRE", 0.5f,     false,   254,        199},
    {GateBlock,             "GTE", 0.5625f,  false,    67,   onePlace},
    {CompressorBlock,       "CMP", 0.625f,   false,    72,        164},
    {LoopBlock,             "RTN", 0.6875f,  raised,   77,        310},
    {WahBlock,              "WAH", 0.75f,    false,   150,   onePlace},
    {VolumeBlock,           "VOL", 0.8125f,  false,   160,        161},
    {GraphicEQBlock,        "GEQ", 0.875f,   false,    93,         94},
    {PreEQBlock,            "PRE", 0.9375f,  false,   103,   onePlace},
    {ParametricEQ1Block,    "PQ1", 1.0f,     false,   109,        111},
    {ParametricEQ2Block,    "PQ2", 1.0625f,  false,   115,        117},
    {ParametricEQ3Block,    "PQ3", 1.125f,   false,   121,        123},
    {PitchShifterBlock,     "PSH", 1.1875f,  false,   171,        376},
};

// The unit's signal flow from input to output. Position 0 of a PRE/POST
// block is before the amplifier, 1 after it.
const std::vector<ChainSlot> slots = {
    // block               position     slot
    {GateBlock,             0},         //  0
    {LoopBlock,             0},         //  1
    {VolumeBlock,           0},         //  2
    {WahBlock,              0},         //  3
    {CompressorBlock,       0},         //  4
    {PreEQBlock,            0},         //  5
    {PitchShifterBlock,     0},         //  6
    {BoostBlock,            0},         //  7
    {ParametricEQ1Block,    0},         //  8
    {ParametricEQ2Block,    0},         //  9
    {ParametricEQ3Block,    0},         // 10
    {GraphicEQBlock,        0},         // 11
    {BoostBlock,            1},         // 12
    {LoopBlock,             1},         // 13
    {ChorusBlock,           0},         // 14
    {FlangerBlock,          0},         // 15
    {PhaserBlock,           0},         // 16
    {TremoloBlock,          0},         // 17
    {BoostBlock,            2},         // 18
    {DelayBlock,            0},         // 19
    {LoopBlock,             2},         // 20
    {AmpBlock,              0},         // 21
    {VolumeBlock,           1},         // 22
    {ParametricEQ1Block,    1},         // 23
    {ParametricEQ2Block,    1},         // 24
    {ParametricEQ3Block,    1},         // 25
    {GraphicEQBlock,        1},         // 26
    {LoopBlock,             3},         // 27
    {CompressorBlock,       1},         // 28
    {PitchShifterBlock,     1},         // 29
    {ChorusBlock,           1},         // 30
    {FlangerBlock,          1},         // 31
    {PhaserBlock,           1},         // 32
    {TremoloBlock,          1},         // 33
    {DelayBlock,            1},         // 34
    {LoopBlock,             4},         // 35
    {ReverbBlock,           0},         // 36
    {VolumeBlock,           2},         // 37
    {CabinetBlock,          0},         // 38
};
// clang-format on
} // namespace

// The tables are built during static initialisation, so static objects in other source files must
// not call these functions from their constructors.
const std::vector<ChainBlockDescription>& chainBlockCatalogue()
{
    return catalogue;
}

// A row's index is not the place drawn on screen, because slots whose position is not the current
// one are skipped. VOL, for example, stands in slot 2, 22 or 37 for position 0, 1 or 2.
const std::vector<ChainSlot>& chainSlots()
{
    return slots;
}

const ChainBlockDescription* findChainBlock(int32_t type)
{
    // A linear search over 20 rows. The pointer returned refers into the constant table, so it
    // stays valid and the caller does not own it.
    const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                    [type](const ChainBlockDescription& block) { return block.type == type; });
    return found == catalogue.end() ? nullptr : &*found;
}
} // namespace Velorix

/*
 * Holds the fixed tables that describe the signal chain and answers lookups on them without
 * changing anything. The catalogue has one row for each block type, and the slot list places those
 * same types along the signal path, repeating a type for each position it can take. A block's type
 * links the two tables: a slot gives type and position, and the type leads to the catalogue row
 * with its label, hue and parameters. Display names sit in a separate table with its own literal
 * numbers. Both vectors are built during static initialization, so their accessors must not be
 * called from another file's static initializers.
 */
#include "SignalChainTables.h"

#include "BlockLayouts.h"
#include "ParameterIds.h"

#include <algorithm>

namespace Velorix
{
namespace
{
// Test for this value before using a position field as a parameter number: converted to uint32_t
// it becomes 0xFFFFFFFF, which equals parameterListEnd. Blocks marked with it still have one row
// in the slot list, at position 0.
constexpr int32_t onePlace = -1; // a block with a single place has no position parameter
// Names the flag so that the one row that sets it, LoopBlock, stands out in a column of false.
constexpr bool raised = true;

using namespace ParameterId;

// clang-format off
// Hue k/16 for the k-th block; hues of 1 and above wrap round the colour circle.
const std::vector<ChainBlockDescription> catalogue = {
    // type                 name   hue       raised  enable                position
    {AmpBlock,              "AMP", 0.0f,     false,  ampEnable,            onePlace},
    {CabinetBlock,          "CAB", 0.0625f,  false,  cabinetEnable,        onePlace},
    {BoostBlock,            "BST", 0.125f,   false,  boostEnable,          boostInsert},
    {DelayBlock,            "ECO", 0.1875f,  false,  echoEnable,           echoInsert},
    {ReverbBlock,           "RVB", 0.25f,    false,  reverbEnable,         onePlace},
    {ChorusBlock,           "CHO", 0.3125f,  false,  chorusEnable,         chorusInsert},
    {FlangerBlock,          "FLA", 0.375f,   false,  flangerEnable,        flangerInsert},
    {PhaserBlock,           "PHA", 0.4375f,  false,  phaserEnable,         phaserInsert},
    {TremoloBlock,          "TRE", 0.5f,     false,  tremoloEnable,        tremoloInsert},
    {GateBlock,             "GTE", 0.5625f,  false,  gateEnable,           onePlace},
    {CompressorBlock,       "CMP", 0.625f,   false,  compressorEnable,     compressorInsert},
    {LoopBlock,             "RTN", 0.6875f,  raised, loopEnable,           loopInsert},
    {WahBlock,              "WAH", 0.75f,    false,  wahEnable,            onePlace},
    {VolumeBlock,           "VOL", 0.8125f,  false,  volumeEnable,         volumeInsert},
    {GraphicEQBlock,        "GEQ", 0.875f,   false,  graphicEQEnable,      graphicEQInsert},
    {PreEQBlock,            "PRE", 0.9375f,  false,  preEQEnable,          onePlace},
    {ParametricEQ1Block,    "PQ1", 1.0f,     false,  parametricEQ1Enable,  parametricEQ1Insert},
    {ParametricEQ2Block,    "PQ2", 1.0625f,  false,  parametricEQ2Enable,  parametricEQ2Insert},
    {ParametricEQ3Block,    "PQ3", 1.125f,   false,  parametricEQ3Enable,  parametricEQ3Insert},
    {PitchShifterBlock,     "PSH", 1.1875f,  false,  pitchShifterEnable,   pitchShifterInsert},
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

const std::vector<ChainBlockDescription>& chainBlockCatalogue()
{
    return catalogue;
}

// A slot's number is its index in this vector, so inserting or moving a row renumbers the slots
// after it. For example, BoostBlock at positions 0, 1 and 2 has indices 7, 12 and 18, all ahead of
// AmpBlock at 21.
const std::vector<ChainSlot>& chainSlots()
{
    return slots;
}

// Returns null for a type without a catalogue row, so callers must check the result before using
// it.
const ChainBlockDescription* findChainBlock(int32_t type)
{
    const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                    [type](const ChainBlockDescription& block) { return block.type == type; });
    // The end test comes first because dereferencing end() is undefined. The pointer refers to the
    // row inside the const vector, which is never resized, so it stays valid until static
    // destruction and must not be deleted.
    return found == catalogue.end() ? nullptr : &*found;
}

// Returns pointers to string literals, which outlive the call and need no freeing.
const char* blockDisplayName(int32_t block)
{
    struct Entry
    {
        int32_t block;
        const char* name;
    };
    // The numbers are literals, not the block constants used above, so renumbering those constants
    // would not carry over to this table. Numbers 0 and 20 to 22 share one placeholder text, which
    // makes 23 the entry after 19 that has a name of its own.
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
    // Matches on the stored number, not on the array index, so rows may be reordered or left out
    // without shifting the other names.
    for (const auto& entry : names)
        if (entry.block == block)
            return entry.name;
    // Numbers outside the table, such as -1 or 24, end here and still yield a non-null string.
    return "";
}
} // namespace Velorix

/*
 * Supplies the short names of block types and the grouped rows of parameters that make up each
 * block's layout. The rows are written as one flat table; on first use buildLayouts sorts them
 * into a map from block number to groups, and later calls share that map. blockLayout hands out
 * pointers into it, and blockTypesWithLayout lists its keys. Short names come from a separate
 * array, so adding a block means thinking of both tables.
 */
#include "BlockLayouts.h"

#include <array>
#include <cstring>
#include <map>

namespace Velorix
{
// Rows are equal when kind, parameter and label text agree. Labels are compared by content,
// because equal texts may sit at different addresses.
bool operator==(const LayoutRow& a, const LayoutRow& b)
{
    // strcmp must not be given a null pointer, so when either label is null the pointers
    // themselves are compared, which is true only if both are null. Empty rows in the table below
    // have such null labels.
    const bool sameLabel =
        (a.label == nullptr || b.label == nullptr) ? a.label == b.label : std::strcmp(a.label, b.label) == 0;
    return a.kind == b.kind && a.paramId == b.paramId && sameLabel;
}

namespace
{
// Pairs a block type with its short name. blockShortName searches by block, so the entries may
// stand in any order, but with a duplicate block the earlier entry would win.
struct ShortName
{
    int32_t block;
    // Points to a string literal, which lives as long as the program, so the pointer can be handed
    // to callers without a copy.
    const char* name;
};

// clang-format off
constexpr ShortName shortNames[] = {
    { AmpBlock,           "Amp"   },
    { CabinetBlock,       "Cab"   },
    { BoostBlock,         "Bst"   },
    { DelayBlock,         "Echo"  },
    { ReverbBlock,        "Rev"   },
    { ChorusBlock,        "Cho"   },
    { FlangerBlock,       "Fla"   },
    { PhaserBlock,        "Pha"   },
    { TremoloBlock,       "Trem"  },
    { GateBlock,          "Gate"  },
    { CompressorBlock,    "Comp"  },
    { LoopBlock,          "Loop"  },
    { WahBlock,           "Wah"   },
    { VolumeBlock,        "Vol"   },
    { GraphicEQBlock,     "GEQ"   },
    { PreEQBlock,         "PreEQ" },
    { ParametricEQ1Block, "PEQ 1" },
    { ParametricEQ2Block, "PEQ 2" },
    { ParametricEQ3Block, "PEQ 3" },
    { PitchShifterBlock,  "Psh"   },
};
// clang-format on

// One row of a layout, with the block and the group (counted from 1) it
// belongs to; the rows of a group follow each other in display order.
struct LayoutEntry
{
    // The map key under which buildLayouts files the row. The numbers need not be consecutive: the
    // table goes from 19 to 23, so 20, 21 and 22 get no layout at all.
    int32_t block;
    // Must be at least 1, because buildLayouts subtracts 1 to get an index; a 0 would turn into a
    // huge one. A number left out within a block would leave an empty group in its layout, so
    // renumber the later groups when removing one.
    int32_t group;
    // The inner braces in the table give kind, parameter and label by position, so they must
    // follow the order LayoutRow expects.
    LayoutRow row;
};

// An Empty row carries parameter 0 and no label but still takes a place in its group. In group 3
// of block 14 it is the third of five rows; without it, "Sense" and "Attack" would each move up
// one place.
constexpr int32_t Empty = LayoutEmpty;
// The kind is chosen per row and cannot be told from the label: "Mix" is a Knob in block 6 but a
// Menu in block 12.
constexpr int32_t Knob = LayoutKnob;
constexpr int32_t Menu = LayoutMenu;
// Tempo rows occur only in block 4, where parameters 355 to 358 each close one of the groups 4 to
// 7.
constexpr int32_t Tempo = LayoutTempoMenu;
constexpr int32_t IntMenu = LayoutIntMenu;

// clang-format off
constexpr LayoutEntry layoutTable[] = {
//  block, group, { kind, parameter, label }
    {  1,  1, { Menu,      2, "Enable" } },
    {  1,  2, { Menu,      1, "Model" } },
    {  1,  2, { Menu,     12, "PowerAmp" } },
    {  1,  3, { Knob,      3, "Gain" } },
    {  1,  3, { Knob,      8, "Master" } },
    {  1,  3, { Knob,      4, "Bass" } },
    {  1,  3, { Knob,      5, "Mids" } },
    {  1,  3, { Knob,      6, "Treble" } },
    {  1,  3, { Knob,      7, "Presence" } },
    {  1,  4, { Knob,      9, "Level" } },
    {  1,  4, { Knob,     10, "Damping" } },

    {  2,  1, { Menu,     14, "Enable" } },
    {  2,  2, { Menu,     13, "Cabinet" } },
    {  2,  3, { Knob,     19, "Level" } },
    {  2,  3, { Knob,     17, "Bottom" } },
    {  2,  3, { Knob,     18, "Air" } },
    {  2,  3, { Knob,     15, "Rolloff" } },
    {  2,  3, { Knob,     16, "Peak Q" } },

    {  3,  1, { Menu,     20, "Enable" } },
    {  3,  2, { Menu,     21, "Type" } },
    {  3,  3, { Knob,     23, "Drive" } },
    {  3,  3, { Knob,     24, "Tone" } },
    {  3,  3, { Knob,     25, "Level" } },

    {  4,  1, { Menu,     35, "Enable" } },
    {  4,  2, { Menu,     36, "Type" } },
    {  4,  2, { Menu,    191, "Config" } },
    {  4,  3, { Knob,     38, "Level" } },
    {  4,  3, { Knob,     48, "Dry Level" } },
    {  4,  3, { Knob,     44, "Width" } },
    {  4,  3, { Knob,    190, "Low Cut" } },
    {  4,  3, { Knob,    189, "High Cut" } },
    {  4,  3, { Knob,    359, "BPM" } },
    {  4,  4, { Knob,    194, "Mix 1" } },
    {  4,  4, { Knob,    176, "Pan 1" } },
    {  4,  4, { Knob,     39, "Time 1" } },
    {  4,  4, { Knob,     40, "Feedbk 1" } },
    {  4,  4, { Tempo,   355, "Tempo 1" } },
    {  4,  5, { Knob,    177, "Mix 2" } },
    {  4,  5, { Knob,    178, "Pan 2" } },
    {  4,  5, { Knob,    179, "Time 2" } },
    {  4,  5, { Knob,    180, "Feedbk 2" } },
    {  4,  5, { Tempo,   356, "Tempo 2" } },
    {  4,  6, { Knob,    181, "Mix 3" } },
    {  4,  6, { Knob,    182, "Pan 3" } },
    {  4,  6, { Knob,    183, "Time 3" } },
    {  4,  6, { Knob,    184, "Feedbk 3" } },
    {  4,  6, { Tempo,   357, "Tempo 3" } },
    {  4,  7, { Knob,    185, "Mix 4" } },
    {  4,  7, { Knob,    186, "Pan 4" } },
    {  4,  7, { Knob,    187, "Time 4" } },
    {  4,  7, { Knob,    188, "Feedbk 4" } },
    {  4,  7, { Tempo,   358, "Tempo 4" } },
    {  4,  8, { Menu,    195, "Buckets" } },
    {  4,  8, { Menu,     41, "Ping Pong" } },
    {  4,  9, { Menu,     42, "Tails" } },
    {  4,  9, { Menu,     43, "Spillover" } },
    {  4, 10, { Knob,     45, "Flutter" } },
    {  4, 10, { Knob,     46, "Flut. Spd" } },
    {  4, 10, { Knob,    193, "Diffusion" } },
    {  4, 10, { Knob,     47, "Drive" } },
    {  4, 10, { Knob,    192, "Bits" } },
    {  4, 11, { Knob,     49, "Ducking" } },
    {  4, 11, { Knob,     50, "Threshold" } },
    {  4, 11, { Knob,     51, "Release" } },

    {  5,  1, { Menu,     53, "Enable" } },
    {  5,  2, { Menu,     54, "Type" } },
    {  5,  3, { Knob,     55, "Level" } },
    {  5,  3, { Knob,     63, "Dry Level" } },
    {  5,  3, { Knob,     60, "Width" } },
    {  5,  3, { Knob,     56, "Decay" } },
    {  5,  3, { Knob,     57, "LF Damp" } },
    {  5,  3, { Knob,     58, "HF Damp" } },
    {  5,  4, { Knob,     61, "PreDelay" } },
    {  5,  4, { Knob,     59, "Diffusion" } },
    {  5,  5, { Knob,     64, "Ducking" } },
    {  5,  5, { Knob,     65, "Threshold" } },
    {  5,  5, { Knob,     66, "Release" } },
    {  5,  6, { Menu,     62, "Spillover" } },

    {  6,  1, { Menu,    204, "Enable" } },
    {  6,  2, { Knob,    205, "Level" } },
    {  6,  2, { Knob,    206, "Mix" } },
    {  6,  2, { Knob,    207, "Width" } },
    {  6,  2, { Knob,    208, "Speed" } },
    {  6,  2, { Knob,    209, "Depth" } },
    {  6,  3, { Knob,    210, "Delay" } },
    {  6,  3, { Knob,    213, "Wave" } },
    {  6,  3, { Knob,    211, "Low Cut" } },
    {  6,  3, { Knob,    212, "High Cut" } },
    {  6,  4, { IntMenu, 214, "Voices" } },
    {  6,  5, { Knob,    215, "Mix 1" } },
    {  6,  5, { Knob,    218, "Mix 2" } },
    {  6,  5, { Knob,    221, "Mix 3" } },
    {  6,  5, { Knob,    224, "Mix 4" } },
    {  6,  6, { Knob,    216, "Pan 1" } },
    {  6,  6, { Knob,    219, "Pan 2" } },
    {  6,  6, { Knob,    222, "Pan 3" } },
    {  6,  6, { Knob,    225, "Pan 4" } },
    {  6,  7, { Knob,    217, "Phase 1" } },
    {  6,  7, { Knob,    220, "Phase 2" } },
    {  6,  7, { Knob,    223, "Phase 3" } },
    {  6,  7, { Knob,    226, "Phase 4" } },

    {  7,  1, { Menu,    227, "Enable" } },
    {  7,  2, { Menu,    238, "Thru Zero" } },
    {  7,  3, { Knob,    228, "Level" } },
    {  7,  3, { Knob,    229, "Mix" } },
    {  7,  3, { Knob,    230, "Width" } },
    {  7,  3, { Knob,    232, "Speed" } },
    {  7,  3, { Knob,    233, "Sweep" } },
    {  7,  3, { Knob,    234, "Regen" } },
    {  7,  4, { Knob,    231, "Delay" } },
    {  7,  4, { Knob,    235, "Wave" } },
    {  7,  4, { Knob,    236, "Phase" } },
    {  7,  4, { Knob,    237, "Duty" } },
    {  7,  5, { Menu,    240, "Invert Mix" } },
    {  7,  5, { Menu,    239, "Invert Fdbk" } },

    {  8,  1, { Menu,    241, "Enable" } },
    {  8,  2, { Menu,    251, "Stages" } },
    {  8,  2, { Menu,    253, "Type" } },
    {  8,  3, { Knob,    242, "Level" } },
    {  8,  3, { Knob,    243, "Depth" } },
    {  8,  3, { Knob,    244, "Width" } },
    {  8,  3, { Knob,    245, "Speed" } },
    {  8,  3, { Knob,    246, "Sweep" } },
    {  8,  3, { Knob,    247, "Regen" } },
    {  8,  4, { Knob,    248, "Wave" } },
    {  8,  4, { Knob,    249, "Duty" } },
    {  8,  4, { Knob,    250, "Phase" } },
    {  8,  4, { Knob,    252, "Base Freq" } },

    {  9,  1, { Menu,    254, "Enable" } },
    {  9,  2, { Knob,    255, "Level" } },
    {  9,  2, { Knob,    257, "Depth" } },
    {  9,  2, { Knob,    261, "Width" } },
    {  9,  2, { Knob,    256, "Speed" } },
    {  9,  2, { Knob,    262, "Taper" } },
    {  9,  3, { Knob,    258, "Wave" } },
    {  9,  3, { Knob,    260, "Phase" } },
    {  9,  3, { Knob,    259, "Duty" } },

    { 10,  1, { Menu,     67, "Enable" } },
    { 10,  2, { Knob,    369, "Threshold" } },
    { 10,  2, { Knob,    372, "Ratio" } },
    { 10,  2, { Knob,    370, "Attack" } },
    { 10,  2, { Knob,    371, "Release" } },
    { 10,  3, { Menu,    373, "Setting" } },
    { 10,  4, { Knob,     68, "Global Threshold" } },
    { 10,  4, { Knob,     71, "Global Ratio" } },
    { 10,  4, { Knob,     69, "Global Attack" } },
    { 10,  4, { Knob,     70, "Global Release" } },

    { 11,  1, { Menu,     72, "Enable" } },
    { 11,  2, { Menu,    167, "Mode" } },
    { 11,  3, { Knob,    163, "Threshold" } },
    { 11,  3, { Knob,     73, "Ratio" } },
    { 11,  3, { Knob,     76, "Level" } },
    { 11,  3, { Knob,     74, "Attack" } },
    { 11,  3, { Knob,     75, "Release" } },
    { 11,  3, { Knob,    170, "Knee" } },
    { 11,  4, { Menu,    168, "Makeup" } },
    { 11,  4, { Menu,    169, "Detector" } },

    { 12,  1, { Menu,     77, "Enable" } },
    { 12,  1, { Menu,     78, "Mode" } },
    { 12,  2, { Menu,    375, "Mix" } },
    { 12,  2, { Knob,     79, "Send Lvl" } },
    { 12,  2, { Knob,     80, "Return Lvl" } },
    { 12,  3, { Menu,     83, "Param A" } },
    { 12,  3, { Knob,     84, "Min A" } },
    { 12,  3, { Knob,     85, "Max A" } },
    { 12,  4, { Menu,     86, "Param B" } },
    { 12,  4, { Knob,     87, "Min B" } },
    { 12,  4, { Knob,     88, "Max B" } },

    { 13,  1, { Menu,    150, "Enable" } },
    { 13,  2, { Menu,    311, "Mode" } },
    { 13,  2, { Menu,    154, "Type" } },
    { 13,  3, { Knob,    151, "Pedal" } },
    { 13,  3, { Knob,    312, "Taper" } },
    { 13,  3, { Knob,    152, "Freq Min" } },
    { 13,  3, { Knob,    153, "Freq Max" } },
    { 13,  3, { Knob,    155, "Q" } },
    { 13,  3, { Knob,    156, "Level" } },
    { 13,  4, { Knob,    313, "T.Sense" } },
    { 13,  4, { Knob,    314, "T.Attack" } },
    { 13,  4, { Knob,    315, "T.Release" } },
    { 13,  5, { Knob,    316, "LFO Freq" } },
    { 13,  5, { Knob,    317, "LFO Wave" } },
    { 13,  5, { Knob,    318, "LFO Duty" } },
    { 13,  6, { Menu,    157, "Auto Off" } },
    { 13,  6, { Knob,    159, "Threshold" } },
    { 13,  6, { Knob,    158, "Timer" } },

    { 14,  1, { Menu,    160, "Enable" } },
    { 14,  2, { Menu,    361, "Mode" } },
    { 14,  2, { Menu,    365, "Env.Src" } },
    { 14,  3, { Knob,    162, "Pedal" } },
    { 14,  3, { Knob,    362, "Taper" } },
    { 14,  3, { Empty,     0, nullptr } },
    { 14,  3, { Knob,    363, "Sense" } },
    { 14,  3, { Knob,    364, "Attack" } },

    { 15,  1, { Menu,     93, "Enable" } },
    { 15,  2, { Knob,     96, "80" } },
    { 15,  2, { Knob,     97, "160" } },
    { 15,  2, { Knob,     98, "320" } },
    { 15,  2, { Knob,     99, "640" } },
    { 15,  2, { Empty,     0, nullptr } },
    { 15,  2, { Knob,     95, "Level" } },
    { 15,  3, { Knob,    100, "1.2k" } },
    { 15,  3, { Knob,    101, "2.6k" } },
    { 15,  3, { Knob,    102, "5.1k" } },

    { 16,  1, { Menu,    103, "Enable" } },
    { 16,  2, { Menu,    104, "Type" } },
    { 16,  3, { Knob,    105, "Level" } },
    { 16,  3, { Knob,    106, "Freq" } },
    { 16,  3, { Knob,    107, "Q" } },
    { 16,  3, { Knob,    108, "LowCut" } },

    { 17,  1, { Menu,    109, "Enable" } },
    { 17,  2, { Menu,    110, "Type" } },
    { 17,  3, { Knob,    112, "Level" } },
    { 17,  3, { Knob,    113, "Freq" } },
    { 17,  3, { Knob,    114, "Q" } },

    { 18,  1, { Menu,    115, "Enable" } },
    { 18,  2, { Menu,    116, "Type" } },
    { 18,  3, { Knob,    118, "Level" } },
    { 18,  3, { Knob,    119, "Freq" } },
    { 18,  3, { Knob,    120, "Q" } },

    { 19,  1, { Menu,    121, "Enable" } },
    { 19,  2, { Menu,    122, "Type" } },
    { 19,  3, { Knob,    124, "Level" } },
    { 19,  3, { Knob,    125, "Freq" } },
    { 19,  3, { Knob,    126, "Q" } },

    { 23,  1, { Menu,    171, "Enable" } },
    { 23,  2, { Menu,    374, "Mode" } },
    { 23,  2, { Menu,    394, "Pitch Detect" } },
    { 23,  3, { Knob,    173, "Level" } },
    { 23,  3, { Knob,    393, "DryMix" } },
    { 23,  3, { Knob,    383, "Heel" } },
    { 23,  3, { Knob,    384, "Toe" } },
    { 23,  4, { Menu,    385, "Key" } },
    { 23,  4, { Menu,    386, "Scale" } },
    { 23,  5, { Knob,    387, "Interval 1" } },
    { 23,  5, { Knob,    389, "Mix 1" } },
    { 23,  5, { Knob,    391, "Pan 1" } },
    { 23,  6, { Knob,    388, "Interval 2" } },
    { 23,  6, { Knob,    390, "Mix 2" } },
    { 23,  6, { Knob,    392, "Pan 2" } },
    { 23,  7, { Knob,    380, "Tune 1" } },
    { 23,  7, { Menu,    378, "Shift 1" } },
    { 23,  8, { Knob,    381, "Tune 2" } },
    { 23,  8, { Menu,    379, "Shift 2" } },
};
// clang-format on

std::map<int32_t, BlockLayout> buildLayouts()
{
    // A std::map keeps its keys sorted, which gives blockTypesWithLayout its ascending order
    // whatever the order of blocks in the table.
    std::map<int32_t, BlockLayout> layouts;
    // Rows are taken in table order, and that becomes their order within a group. Moving a row
    // inside its group therefore changes the layout, while moving a whole group does not, since
    // its number decides its place.
    for (const LayoutEntry& entry : layoutTable)
    {
        // The first row of a block creates its empty layout here and later rows find the same one,
        // so a block is in the map only if it has at least one row.
        auto& groups = layouts[entry.block].groups;
        // The vector grows to the highest group number met so far and does not shrink. For block
        // 1, "Enable" grows it from 0 to 1 and "Model" from 1 to 2, while "PowerAmp", also in
        // group 2, leaves it alone. Without the size test, a row of a lower group would cut off
        // the later groups.
        if (groups.size() < size_t(entry.group))
            groups.resize(size_t(entry.group));
        // Groups count from 1 and the vector from 0, so "PowerAmp" of group 2 is appended to
        // groups[1], behind "Model". The resize above makes sure that this index exists.
        groups[size_t(entry.group - 1)].push_back(entry.row);
    }
    return layouts;
}

// The one way to reach the built map. Because the map is made inside the function, it is ready
// even when the first call comes from the initialisation of another static object.
const std::map<int32_t, BlockLayout>& layouts()
{
    // C++ runs this initialiser once, even if several threads make the first call together. The
    // map is const from then on, so it can be read without a lock.
    static const std::map<int32_t, BlockLayout> built = buildLayouts();
    // The result has to stay a reference: with a copy, the pointers that blockLayout returns would
    // point into a temporary.
    return built;
}
} // namespace

// Returns null for a block without an entry, so callers must test the result before using it as
// text.
const char* blockShortName(int32_t block)
{
    for (const ShortName& entry : shortNames)
        if (entry.block == block)
            return entry.name;
    return nullptr;
}

// The returned pointer leads into the shared map. It stays valid until the program's static
// objects are destroyed, and the caller must not delete it.
const BlockLayout* blockLayout(int32_t block)
{
    // find leaves the map unchanged for an unknown number, where the map's operator[] would add an
    // empty layout and could not be used on a const map.
    const auto found = layouts().find(block);
    // Block 23 yields its layout of eight groups, block 20 yields null.
    return found == layouts().end() ? nullptr : &found->second;
}

// The list is derived from the map, so a block added to layoutTable shows up here without a
// further change.
const std::vector<int32_t>& blockTypesWithLayout()
{
    // Built once and kept, so the returned reference stays valid between calls. The initialiser
    // calls layouts(), which builds the map first if nothing has asked for it yet.
    static const std::vector<int32_t> types = []
    {
        std::vector<int32_t> result;
        // Only the key is used. The map runs through its keys in ascending order, which gives 1 to
        // 19 and then 23 for the present table.
        for (const auto& [block, layout] : layouts())
            result.push_back(block);
        return result;
    }();
    return types;
}
} // namespace Velorix

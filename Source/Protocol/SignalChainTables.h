#pragma once

#include <cstdint>
#include <vector>

namespace Velorix
{
// The effect blocks of the signal chain and the places they can stand in,
// as the unit processes them. Constant data, safe from any thread.
struct ChainBlockDescription
{
    int32_t type;              // BlockType
    const char* name;          // the chain's three-letter name
    float hue;                 // taken modulo 1
    bool raised;               // drawn above the signal line (the effects loop)
    int32_t enableParameter;   // the block's on/off parameter
    int32_t positionParameter; // the parameter choosing its place; -1 for blocks with one place
};

// A place in the chain: the block that stands there when its position
// parameter holds `position`.
struct ChainSlot
{
    int32_t block;
    int32_t position;
};

// The 20 blocks, in catalogue order.
const std::vector<ChainBlockDescription>& chainBlockCatalogue();
// The 39 places, in signal order.
const std::vector<ChainSlot>& chainSlots();
// The description of a block type, or null.
const ChainBlockDescription* findChainBlock(int32_t type);
// The name shown for a block: over the panel when it is selected, and in
// its response curve's legend.
const char* blockDisplayName(int32_t block);
} // namespace Velorix

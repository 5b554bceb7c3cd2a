#pragma once

#include "DataBlockType.h"
#include "VirtualUnitContents.h"
#include "VirtualUnitEntry.h"

#include <cstddef>
#include <cstdint>

namespace Velorix
{
// Moves the unit's contents in and out of their packed data blocks, the same
// blocks the unit transfers and keeps in its state files.
class VirtualUnitBlockCodec
{
public:
    // Whether `index` names an entry of `type` (preset types include the
    // working copy, 128).
    static bool isValidIndex(DataBlockType type, int index);

    // Writes the block of (type, index) into `out` (dataBlockSize(type)
    // bytes, unused bytes 0). False when the contents do not fit the block.
    static bool pack(const VirtualUnitContents& contents, DataBlockType type, int index, uint8_t* out);

    // Replaces the part of the contents that (type, index) covers with the
    // block; reads at most `length` bytes. Preset cabinet blocks give a
    // preset without a cabinet one.
    static void unpack(VirtualUnitContents& contents, DataBlockType type, int index, const uint8_t* data,
                       size_t length);

    // The persistent entry the block belongs to.
    static VirtualUnitEntry entryOf(DataBlockType type, int index);
};
} // namespace Velorix

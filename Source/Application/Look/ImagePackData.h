#pragma once

#include <cstddef>

namespace Velorix
{
struct ImagePackBytes
{
    const void* data;
    size_t size;
};

// The image pack built into the program: generated at build time from the
// artwork tool's drawings (Tools/Artwork) and linked in as constant data.
ImagePackBytes imagePackData();
} // namespace Velorix

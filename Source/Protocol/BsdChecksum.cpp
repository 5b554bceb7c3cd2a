/*
 * Folds bytes into a 16-bit rotating sum: from 1, byte 2 gives 0x8002.
 */
#include "BsdChecksum.h"

namespace Velorix
{
uint16_t bsdChecksum(const uint8_t* data, size_t length, uint16_t initial)
{
    uint16_t c = initial;
    for (size_t i = 0; i < length; ++i)
        c = uint16_t(((c >> 1) | ((c & 1u) << 15)) + data[i]);
    return c;
}
} // namespace Velorix

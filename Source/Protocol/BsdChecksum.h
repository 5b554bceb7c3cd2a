#pragma once

#include <cstddef>
#include <cstdint>

namespace Velorix
{
// The 16-bit BSD checksum (as `sum -r`): rotate right by one, add the byte.
// `initial` lets a checksum run over consecutive chunks.
uint16_t bsdChecksum(const uint8_t* data, size_t length, uint16_t initial = 0);
} // namespace Velorix

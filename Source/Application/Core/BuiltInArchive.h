#pragma once

#include <cstddef>
#include <cstdint>

namespace Velorix
{
// The firmware archive the program carries, as the bytes of its zip file.
struct BuiltInArchiveBytes
{
    const uint8_t* data = nullptr;
    size_t size = 0;
};

BuiltInArchiveBytes builtInArchiveBytes();
} // namespace Velorix

#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace Velorix
{
// Decodes a PNG straight into the image it returns, one row at a time, so
// that a large film strip needs no second buffer of its full size while it
// is decoded (the framework's loader holds the whole image twice). Images
// with transparency become ARGB, opaque ones RGB, as the framework's loader
// makes them. Interlaced or broken data gives an invalid image.
class PngDecoder
{
public:
    static juce::Image decode(const void* data, size_t size);
};
} // namespace Velorix

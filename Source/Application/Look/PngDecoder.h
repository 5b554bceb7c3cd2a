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
    // `shrink` 2 gives the image at half its size, each pixel the average of
    // a 2 x 2 block (a last odd row or column left out), still without a
    // buffer of the full size.
    static juce::Image decode(const void* data, size_t size, int shrink = 1);
    // The image at half its size, averaged as decode() does; at least 1 x 1.
    static juce::Image halve(const juce::Image& image);
};
} // namespace Velorix

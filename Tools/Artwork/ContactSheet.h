#pragma once

#include "ArtworkCatalogue.h"

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace Velorix
{
// All images on one sheet for review: the six pages, and every other image
// (five frames of each knob film) on a chassis-coloured board. At scale 1
// the @2x images are shown at their layout size, at scale 2 pixel for pixel.
class ContactSheet
{
public:
    static juce::Image render(const std::map<int, juce::Image>& imagesById, int scale);

private:
    static juce::Image knobFrames(const ArtworkEntry& entry, const juce::Image& film);
};
} // namespace Velorix

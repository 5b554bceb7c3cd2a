#pragma once

#include "ArtworkCatalogue.h"

#include <juce_graphics/juce_graphics.h>

namespace Velorix
{
// Draws one catalogue image at a given scale (2 for the pack).
class ArtworkRenderer
{
public:
    static juce::Image render(const ArtworkEntry& entry, int scale);

private:
    static void paintControl(juce::Graphics& g, const ArtworkEntry& entry);
};
} // namespace Velorix

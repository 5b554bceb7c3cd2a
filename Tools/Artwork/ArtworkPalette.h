/*
 * Holds the shared colours of the artwork as opaque AARRGGBB values. The drawing code derives its
 * highlights, shadows and glows from them with brighter, darker and withAlpha, so changing one
 * value shifts every shade built on it.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Velorix::ArtworkPalette
{
// One warm charcoal chassis, amber light, cream legends.
inline const juce::Colour chassis{0xff2c2824};
inline const juce::Colour chassisDark{0xff1c1a17};
inline const juce::Colour panelFace{0xff3b3631};
inline const juce::Colour panelHeader{0xff24211d};
inline const juce::Colour well{0xff161412};
inline const juce::Colour glass{0xff0b0a09};
inline const juce::Colour legend{0xffc9c0b2};
inline const juce::Colour legendDim{0xff8a8278};
inline const juce::Colour amber{0xfff0a030};
inline const juce::Colour amberBright{0xffffc868};
inline const juce::Colour amberDeep{0xff9a5a14};
inline const juce::Colour signalRed{0xffe0483a};
inline const juce::Colour metalLight{0xffd8d4ce};
inline const juce::Colour metalDark{0xff55504a};
} // namespace Velorix::ArtworkPalette

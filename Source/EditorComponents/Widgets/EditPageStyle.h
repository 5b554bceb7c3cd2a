#pragma once

#include "SharedFonts.h"

#include <juce_graphics/juce_graphics.h>

namespace Velorix
{
// The colours and font keys of the pages' texts, matched to the artwork:
// cream legends and amber read-outs on a warm charcoal chassis.
namespace EditPageStyle
{
const juce::Colour text{0xFFC9C0B2};      // legends and captions
const juce::Colour dimText{0xFF8A8278};   // options not chosen, disabled texts
const juce::Colour value{0xFFFFC868};     // values and chosen options
const juce::Colour library{0xFF86D3E3};   // the name line of a preset file (library mode)
constexpr int plainFont = FontKey::plain14;
constexpr int smallFont = FontKey::plain12;
constexpr int tinyFont = FontKey::plain9;
constexpr int largeFont = FontKey::plain16;
} // namespace EditPageStyle
} // namespace Velorix

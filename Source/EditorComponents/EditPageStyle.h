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
constexpr int plainFont = 1; // 14 plain
constexpr int smallFont = 3; // 12 plain
constexpr int largeFont = 5; // 16 plain
} // namespace EditPageStyle
} // namespace Velorix

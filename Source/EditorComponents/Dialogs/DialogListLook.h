#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Velorix
{
// The colours of the lists in the dialogs: light cells on the dialogs' grey,
// thin grid lines, the selection in blue.
namespace DialogListLook
{
inline const juce::Colour cellBackground{0xFFF4F2EE};
inline const juce::Colour gridLine{0xFFD9D5CE};
inline const juce::Colour textColour{0xFF1E1D1B};
inline const juce::Colour selectedBackground{0xFF3D6FB0};
inline const juce::Colour selectedText{0xFFFFFFFF};
} // namespace DialogListLook
} // namespace Velorix

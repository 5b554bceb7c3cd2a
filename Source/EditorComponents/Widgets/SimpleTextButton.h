#pragma once

#include "SimpleImageButton.h"

namespace Velorix
{
// A SimpleImageButton without images: text only.
class SimpleTextButton : public SimpleImageButton
{
public:
    explicit SimpleTextButton(const juce::String& buttonText) : SimpleImageButton({}, {}) { setText(buttonText); }
};
} // namespace Velorix

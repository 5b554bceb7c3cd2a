/*
 * A caption that ignores the mouse and keyboard and paints its own text, using the same placement
 * rule, fading and fitting as SimpleImageButton.
 */
#include "SimpleLabel.h"

#include "SimpleImageButton.h"

namespace Velorix
{
SimpleLabel::SimpleLabel(const juce::String& caption) : juce::Label({}, caption)
{
    setColour(juce::Colours::transparentBlack);
    setBorderSize({});
    setJustificationType(juce::Justification::centred);
    setWantsKeyboardFocus(false);
    // Clicks pass through to whatever lies beneath the caption.
    setInterceptsMouseClicks(false, false);
}

void SimpleLabel::setTextPlacement(int horizontal, int vertical)
{
    setJustificationType(SimpleImageButton::placementJustification(horizontal, vertical));
}

void SimpleLabel::style(const juce::Font& newFont, juce::Colour colour, int horizontal)
{
    setFont(newFont);
    setColour(colour);
    // Always centres vertically, so a different vertical placement has to be set after this call.
    setTextPlacement(horizontal, 0);
}

void SimpleLabel::paint(juce::Graphics& g)
{
    const auto& text = getText();
    if (text.isEmpty())
        return;
    // A disabled label is drawn at 40% of its colour's own alpha.
    g.setColour(getTextColour().withMultipliedAlpha(isEnabled() ? 1.0f : 0.4f));
    g.setFont(getFont());
    g.drawFittedText(text, getLocalBounds(), getJustificationType(), 2, 0.7f);
}
} // namespace Velorix

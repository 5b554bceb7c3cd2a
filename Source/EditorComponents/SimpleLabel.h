#pragma once

#include "SimpleTextButton.h"

namespace Velorix
{
// A fixed caption: a SimpleTextButton of its own type, styled like one. It
// takes no keyboard focus and presents itself to accessibility clients as
// text, not as a button.
class SimpleLabel : public SimpleTextButton
{
public:
    explicit SimpleLabel(const juce::String& caption) : SimpleTextButton(caption) { setWantsKeyboardFocus(false); }

    // Gives the caption its font, its colour and its place across (-1, 0, 1:
    // left, centre, right; always centred down); a caption lets clicks
    // through to what lies behind it.
    void style(const juce::Font& newFont, juce::Colour colour, int horizontal = 0)
    {
        setFont(newFont);
        normalTextColour = highlightTextColour = colour;
        setTextPlacement(horizontal, 0);
        setInterceptsMouseClicks(false, false);
    }

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return std::make_unique<TextHandler>(*this);
    }

private:
    // Names the caption by its title, else by its text.
    struct TextHandler : juce::AccessibilityHandler
    {
        explicit TextHandler(SimpleLabel& owner)
            : juce::AccessibilityHandler(owner, juce::AccessibilityRole::staticText), label(owner)
        {
        }
        juce::String getTitle() const override
        {
            return label.getTitle().isNotEmpty() ? label.getTitle() : label.getText();
        }
        SimpleLabel& label;
    };
};
} // namespace Velorix

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// A fixed caption on the framework's label: drawn as the pages' buttons draw
// their text (squeezed to fit, up to two lines), invisible until given a
// colour, taking no keyboard focus and letting clicks through to what lies
// behind it. Accessibility clients read it as text.
class SimpleLabel : public juce::Label
{
public:
    explicit SimpleLabel(const juce::String& caption);

    void setText(const juce::String& newText) { juce::Label::setText(newText, juce::dontSendNotification); }
    // -1, 0, 1: left, centre, right across and top, centre, bottom down.
    void setTextPlacement(int horizontal, int vertical);
    void setColour(juce::Colour colour) { juce::Label::setColour(juce::Label::textColourId, colour); }
    juce::Colour getTextColour() const { return findColour(juce::Label::textColourId); }

    // Gives the caption its font, its colour and its place across (always
    // centred down).
    void style(const juce::Font& newFont, juce::Colour colour, int horizontal = 0);

    void paint(juce::Graphics& g) override;
};
} // namespace Velorix

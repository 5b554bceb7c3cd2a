#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Velorix
{
// A button drawn with an off image and an on image (shown while selected or
// pressed), with optional text over it. A release counts wherever the
// pointer is, so pressing, dragging off and releasing still clicks.
class SimpleImageButton : public juce::Component
{
public:
    SimpleImageButton(juce::Image offImage, juce::Image onImage);

    void setText(const juce::String& newText);
    void setFont(const juce::Font& newFont);
    // -1, 0, 1: left, centre, right (horizontal) and top, centre, bottom (vertical).
    void setTextPlacement(int horizontal, int vertical);

    const juce::String& getText() const { return text; }
    juce::Justification getJustification() const { return justification; }
    bool isPressed() const { return pressed; }

    std::function<void()> onClick;
    std::function<void()> onDoubleClick;
    bool selected = false;
    juce::Colour normalTextColour{0x00000000};
    juce::Colour highlightTextColour{0x00000000};

    void paint(juce::Graphics& g) override;
    void enablementChanged() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    static juce::Justification placementJustification(int horizontal, int vertical);

private:
    juce::Image offImage;
    juce::Image onImage;
    bool pressed = false;
    juce::String text;
    juce::Font font;
    juce::Justification justification = juce::Justification::centred;
};
} // namespace Velorix

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Velorix
{
// A button drawn with an off image and an on image (shown while selected,
// that is toggled on, or pressed), with optional text over it. As a
// juce::Button it takes the keyboard and presents itself to accessibility
// clients; its text is its accessible name unless it has a title. A release
// counts wherever the pointer is, so pressing, dragging off and releasing
// still clicks. A click does not change the selection: the owner does.
class SimpleImageButton : public juce::Button
{
public:
    SimpleImageButton(juce::Image offImage, juce::Image onImage);

    void setText(const juce::String& newText);
    void setFont(const juce::Font& newFont);
    // -1, 0, 1: left, centre, right (horizontal) and top, centre, bottom (vertical).
    void setTextPlacement(int horizontal, int vertical);
    const juce::String& getText() const { return text; }
    juce::Justification getJustification() const { return justification; }
    bool isPressed() const { return pressed || isDown(); }

    // Shown with the on image; sends no notification.
    void setSelected(bool shouldBeSelected) { setToggleState(shouldBeSelected, juce::dontSendNotification); }
    bool isSelected() const { return getToggleState(); }

    std::function<void()> onDoubleClick;

    juce::Colour normalTextColour{0x00000000};
    juce::Colour highlightTextColour{0x00000000};

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
    void enablementChanged() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    // Space, as Return, presses a focused button.
    bool keyPressed(const juce::KeyPress& key) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    static juce::Justification placementJustification(int horizontal, int vertical);

private:
    juce::Image offImage;
    juce::Image onImage;
    // Pressed here and not yet released, wherever the pointer went since.
    bool pressed = false;
    juce::String text;
    juce::Font font;
    juce::Justification justification = juce::Justification::centred;
};
} // namespace Velorix

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Velorix
{
// A read-out box: a background image fitted and centred, a centred text over
// it, and a callback on mouse press. The base of the parameter menus, and on
// its own the cabinet selector.
class ParameterPopupMenu : public juce::Component
{
public:
    ParameterPopupMenu();

    void setText(const juce::String& newText);
    void setImage(const juce::Image& newImage);
    void setFont(const juce::Font& newFont);
    void setTextColour(juce::Colour newColour);
    // Room at the right edge (taken by arrows drawn over the box) that the
    // text keeps clear of: a text too wide to stay centred clear of it is
    // centred in the space to its left. 0 at first.
    void setRightClearance(int pixels);
    const juce::String& getText() const { return text; }

    std::function<void()> onClick;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    // A combo box to accessibility clients: its entry as the value, a press
    // opens it.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    juce::Image image;
    juce::String text;
    juce::Colour textColour{0xFFE5E5E5};
    juce::Font font{14.0f};
    int rightClearance = 0;
};
} // namespace Velorix

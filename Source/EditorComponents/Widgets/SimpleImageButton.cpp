/*
 * A two-image button with optional text that also clicks when released away from its bounds. The
 * base class handles ordinary clicks, while a separate pressed flag remembers a mouse press after
 * the pointer has left. That flag drives both the picture and the extra click in mouseUp.
 */
#include "SimpleImageButton.h"

#include <utility>

namespace Velorix
{
SimpleImageButton::SimpleImageButton(juce::Image off, juce::Image on)
    : juce::Button({}), offImage(std::move(off)), onImage(std::move(on))
{
    // Tab reaches the button, but a click leaves the keyboard where it was.
    setMouseClickGrabsKeyboardFocus(false);
}

void SimpleImageButton::setText(const juce::String& newText)
{
    text = newText;
    // The base class gets the text as well, since accessibility reads it from there; painting uses
    // the copy held here.
    setButtonText(newText);
    repaint();
}

void SimpleImageButton::setFont(const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

juce::Justification SimpleImageButton::placementJustification(int horizontal, int vertical)
{
    // The two flags combine: (-1, 1) gives left and bottom. Only the sign counts.
    const int across = horizontal < 0 ? juce::Justification::left
                       : horizontal > 0 ? juce::Justification::right
                                        : juce::Justification::horizontallyCentred;
    const int down = vertical < 0 ? juce::Justification::top
                     : vertical > 0 ? juce::Justification::bottom
                                    : juce::Justification::verticallyCentred;
    return juce::Justification(across | down);
}

void SimpleImageButton::setTextPlacement(int horizontal, int vertical)
{
    justification = placementJustification(horizontal, vertical);
    repaint();
}

void SimpleImageButton::paintButton(juce::Graphics& g, bool, bool down)
{
    // A disabled button is drawn faded.
    const float alpha = isEnabled() ? 1.0f : 0.4f;
    g.setOpacity(alpha);
    // Once the pointer is dragged off, down turns false, and pressed keeps the on image showing.
    const bool showOn = getToggleState() || down || pressed;
    const juce::Image& image = showOn ? onImage : offImage;
    if (image.isValid())
        g.drawImage(image, getLocalBounds().toFloat());
    if (text.isEmpty())
        return;
    // Setting a colour replaces the opacity set above, so the fade is applied again.
    g.setColour((showOn ? highlightTextColour : normalTextColour).withMultipliedAlpha(alpha));
    g.setFont(font);
    // At most two lines, with the text squeezed to no less than 70% of its width.
    g.drawFittedText(text, getLocalBounds(), justification, 2, 0.7f);
}

void SimpleImageButton::enablementChanged()
{
    juce::Button::enablementChanged();
    repaint();
}

bool SimpleImageButton::keyPressed(const juce::KeyPress& key)
{
    if (isEnabled() && key.isKeyCode(juce::KeyPress::spaceKey))
    {
        triggerClick();
        return true;
    }
    return juce::Button::keyPressed(key);
}

void SimpleImageButton::mouseDown(const juce::MouseEvent& event)
{
    pressed = true;
    juce::Button::mouseDown(event);
}

void SimpleImageButton::mouseUp(const juce::MouseEvent& event)
{
    // The framework clicks only when the pointer is still over the button;
    // this button clicks wherever it is released.
    const bool clickedByFramework = isDown() && isOver();
    const bool wasPressed = std::exchange(pressed, false);
    juce::Button::mouseUp(event);
    repaint();
    if (wasPressed && !clickedByFramework && isEnabled() && onClick)
        onClick();
}

void SimpleImageButton::mouseDoubleClick(const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}
} // namespace Velorix

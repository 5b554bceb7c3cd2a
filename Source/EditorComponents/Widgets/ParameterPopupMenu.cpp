/*
 * Paints a picture with one line of text over it and hands presses to onClick, from the mouse and
 * from accessibility clients alike. The setters only store what they are given and ask for a
 * repaint; the text's place is worked out afresh in each paint.
 */
#include "ParameterPopupMenu.h"

#include "ReadOnlyTextValue.h"

namespace Velorix
{
namespace
{
// Room kept free at each side of the text.
constexpr int textInset = 6;
} // namespace

ParameterPopupMenu::ParameterPopupMenu()
{
    setRepaintsOnMouseActivity(false);
}

void ParameterPopupMenu::setText(const juce::String& newText)
{
    // The same text again costs no repaint.
    if (text == newText)
        return;
    text = newText;
    repaint();
}

void ParameterPopupMenu::setImage(const juce::Image& newImage)
{
    image = newImage;
    repaint();
}

void ParameterPopupMenu::setFont(const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void ParameterPopupMenu::setTextColour(juce::Colour newColour)
{
    textColour = newColour;
    repaint();
}

void ParameterPopupMenu::setRightClearance(int pixels)
{
    rightClearance = juce::jmax(0, pixels);
    repaint();
}

void ParameterPopupMenu::paint(juce::Graphics& g)
{
    if (image.isValid())
    {
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        g.drawImage(image, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
    }
    if (text.isEmpty())
        return;
    g.setColour(textColour);
    g.setFont(font);
    auto area = getLocalBounds().reduced(textInset, 0);
    // The clearance counts on both sides here, since a centred text spreads equally. In a box 100
    // wide with a clearance of 20 the room is 60: a text 50 wide stays centred in the box, one 70
    // wide is centred between 6 and 80.
    const int centredRoom = getWidth() - 2 * juce::jmax(textInset, rightClearance);
    if (rightClearance > 0 && font.getStringWidthFloat(text.trim()) > float(centredRoom))
        area.setRight(getWidth() - juce::jmax(textInset, rightClearance));
    // The text is squeezed to no less than 70% of its width before it is cut short.
    g.drawFittedText(text, area, juce::Justification::centred, 1, 0.7f);
}

void ParameterPopupMenu::mouseDown(const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

std::unique_ptr<juce::AccessibilityHandler> ParameterPopupMenu::createAccessibilityHandler()
{
    // The text is read through the lambda at each query, so a later setText needs no new handler.
    return ReadOnlyTextValue::handlerFor(*this, juce::AccessibilityRole::comboBox, [this] { return text; }, [this] {
        if (onClick)
            onClick();
    });
}
} // namespace Velorix

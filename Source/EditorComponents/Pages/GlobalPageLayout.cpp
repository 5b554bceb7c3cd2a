/*
 * Turns the entries of the layout tables into rectangles for each part of a control. Captions,
 * value labels and arrows are all placed relative to the entry's own x and y, so moving an entry
 * moves the whole control with it.
 */
#include "GlobalPageLayout.h"

namespace Velorix::GlobalPageLayout
{
namespace
{
constexpr int wideBoxWidth = 183;
constexpr int shortBoxWidth = 122;
constexpr int boxHeight = 30;
constexpr int captionGap = 4;
constexpr int buttonSize = 16;
// A caption beside a button: room for two lines, centred on the button.
constexpr int sideCaptionGap = 6;
constexpr int sideCaptionWidth = 84;
constexpr int sideCaptionHeight = 32;
} // namespace

juce::Rectangle<int> titleBounds(const SectionTitle& title)
{
    return {title.x, title.y, 200, 15};
}

juce::Rectangle<int> knobBounds(const KnobPlace& place)
{
    return {place.x, place.y, 73, 78};
}

juce::Rectangle<int> knobValueBounds(const KnobPlace& place)
{
    // Centred on the 73-pixel knob (9 + 55 / 2 = 73 / 2) and ending 2 pixels above it.
    return {place.x + 9, place.y - 16, 55, 14};
}

juce::Rectangle<int> knobCaptionBounds(const KnobPlace& place)
{
    return {place.x + 4, place.y + 56, 65, 24};
}

juce::Rectangle<int> boxBounds(const BoxPlace& place)
{
    return {place.x, place.y, place.isShort ? shortBoxWidth : wideBoxWidth, boxHeight};
}

juce::Rectangle<int> boxCaptionBounds(const BoxPlace& place)
{
    // For IN:, at x 68 with a 30-pixel caption, the caption runs from 34 to 64, 4 pixels short of
    // the box.
    return {place.x - captionGap - place.captionWidth, place.y, place.captionWidth, boxHeight};
}

juce::Rectangle<int> fieldLabelBounds(const BoxPlace& place)
{
    const auto box = boxBounds(place);
    // In a short box the label runs from 6 to 86, and the first arrow starts at 89, so drags on
    // the label do not meet the arrows.
    return {box.getX() + 6, box.getY() + 5, box.getWidth() - 42, boxHeight - 10};
}

juce::Rectangle<int> previousArrowBounds(const BoxPlace& place)
{
    const auto box = boxBounds(place);
    // Measured from the right edge, so the arrows sit alike in wide and short boxes; this one ends
    // 3 pixels before the next arrow.
    return {box.getRight() - 33, box.getY() + 8, 10, 13};
}

juce::Rectangle<int> nextArrowBounds(const BoxPlace& place)
{
    const auto box = boxBounds(place);
    return {box.getRight() - 20, box.getY() + 8, 10, 13};
}

juce::Rectangle<int> toggleBounds(const TogglePlace& place)
{
    return {place.x, place.y, buttonSize, buttonSize};
}

juce::Rectangle<int> toggleCaptionBounds(const TogglePlace& place)
{
    // The 65-pixel caption is centred under the button, from 24 pixels left of its edge, with a
    // gap of 9 below it.
    if (place.captionBelow)
        return {place.x + buttonSize / 2 - 32, place.y + 25, 65, 24};
    // Twice the button's height, so the caption reaches 8 pixels above and 8 below it.
    return {place.x + buttonSize + sideCaptionGap, place.y + buttonSize / 2 - sideCaptionHeight / 2, sideCaptionWidth,
            sideCaptionHeight};
}

juce::Rectangle<int> radioBounds(const RadioGroupPlace& group, int choice)
{
    // A group at x 580 puts its buttons at 580, 693, 806 and 919. Button, gap and caption take 106
    // of the 113 pixels, so a wider caption would soon run into the next button.
    return {group.x + radioSpacing * choice, group.y, buttonSize, buttonSize};
}

juce::Rectangle<int> radioCaptionBounds(const RadioGroupPlace& group, int choice)
{
    const auto button = radioBounds(group, choice);
    return {button.getRight() + sideCaptionGap, button.getCentreY() - sideCaptionHeight / 2, sideCaptionWidth,
            sideCaptionHeight};
}
} // namespace Velorix::GlobalPageLayout

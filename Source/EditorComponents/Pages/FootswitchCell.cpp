/*
 * Holds one assignment state and derives both the picture and the accessible value from it through
 * getShownState. That runs one step ahead while the pointer is over the cell. Only setState
 * changes the stored state, so after a click the cell waits for its owner to send the new one.
 */
#include "FootswitchCell.h"

#include "ReadOnlyTextValue.h"

#include "ImageIds.h"
#include "ImageRegistry.h"

namespace Velorix
{
namespace
{
int imageOf(FootswitchAssignment::CellState state)
{
    switch (state)
    {
    case FootswitchAssignment::Assigned:
        return ImageId::footswitchAssigned;
    case FootswitchAssignment::Inverted:
        return ImageId::footswitchInverted;
    default:
        return ImageId::footswitchNotAssigned;
    }
}
} // namespace

FootswitchCell::FootswitchCell()
{
    // Hovering changes what getShownState returns without any call to setState, so entering and
    // leaving must trigger a repaint themselves.
    setRepaintsOnMouseActivity(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void FootswitchCell::setState(FootswitchAssignment::CellState newState)
{
    if (state == newState)
        return;
    state = newState;
    repaint();
}

FootswitchAssignment::CellState FootswitchCell::getShownState() const
{
    // After a click turns Not Assigned into Assigned, a pointer still resting on the cell makes it
    // show Inverted, the result of the next click.
    return isMouseOver() ? FootswitchAssignment::nextState(state) : state;
}

void FootswitchCell::paint(juce::Graphics& g)
{
    g.drawImage(getImage(imageOf(getShownState())), getLocalBounds().toFloat());
}

void FootswitchCell::mouseUp(const juce::MouseEvent& event)
{
    // JUCE sends mouseUp to the component that was pressed even if the pointer has left it, so
    // dragging off the cell before releasing cancels the click.
    if (onClick && contains(event.getPosition()))
        onClick();
}

juce::String FootswitchCell::stateName(FootswitchAssignment::CellState cellState)
{
    switch (cellState)
    {
    case FootswitchAssignment::Assigned:
        return "Assigned";
    case FootswitchAssignment::Inverted:
        return "Invert";
    default:
        return "Not Assigned";
    }
}

std::unique_ptr<juce::AccessibilityHandler> FootswitchCell::createAccessibilityHandler()
{
    return ReadOnlyTextValue::handlerFor(
        *this, juce::AccessibilityRole::button, [this] { return stateName(getShownState()); },
        [this] {
            if (onClick)
                onClick();
        });
}
} // namespace Velorix

/*
 * Moves the whole top-level window with the mouse, taking event positions relative to that window
 * rather than to the bar.
 */
#include "DragBar.h"

namespace Velorix
{
void DragBar::mouseDown(const juce::MouseEvent& event)
{
    if (auto* window = getTopLevelComponent())
        startDraggingComponent(window, event.getEventRelativeTo(window));
}

void DragBar::mouseDrag(const juce::MouseEvent& event)
{
    if (auto* window = getTopLevelComponent())
        dragComponent(window, event.getEventRelativeTo(window), nullptr);
}
} // namespace Velorix

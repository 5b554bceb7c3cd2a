#pragma once

#include "FootswitchAssignment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Velorix
{
// One cell of the footswitch grid: the block image of its state, or, while
// the pointer is over it, the image of the state a click leads to. The page
// sets the state from the unit's value; a click only calls onClick.
class FootswitchCell : public juce::Component
{
public:
    FootswitchCell();

    void setState(FootswitchAssignment::CellState newState);
    FootswitchAssignment::CellState getState() const { return state; }
    // The state drawn now.
    FootswitchAssignment::CellState getShownState() const;

    std::function<void()> onClick;

    void paint(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent& event) override;
    // A button to accessibility clients, with the state it shows as its value.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    // The legend's name of a state.
    static juce::String stateName(FootswitchAssignment::CellState state);

private:
    FootswitchAssignment::CellState state = FootswitchAssignment::NotAssigned;
};
} // namespace Velorix

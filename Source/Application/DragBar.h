#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// The strip along the top of the borderless window that moves the window.
class DragBar : public juce::Component, private juce::ComponentDragger
{
public:
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
};
} // namespace Velorix

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// The amber ring around the control that has the keyboard focus, drawn on
// top of the window's own content (so it adds no window of its own). It
// follows the focus anywhere inside its parent, shows only once the
// keyboard has moved the focus (Tab, arrows), and lets every click through.
class FocusRing : public juce::Component, private juce::FocusChangeListener, private juce::KeyListener
{
public:
    static const juce::Colour colour;
    static constexpr int margin = 2;

    FocusRing();
    ~FocusRing() override;

    // Where the ring goes around `target`, in the coordinates of `area`.
    static juce::Rectangle<int> ringBounds(juce::Component& area, juce::Component& target);

    // Places the ring around the focused control, or hides it.
    void follow(juce::Component* focused);

    void paint(juce::Graphics& g) override;
    void parentHierarchyChanged() override;

private:
    void globalFocusChanged(juce::Component* focused) override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;

    juce::Component::SafePointer<juce::Component> listenedTo;
    // The keyboard moved the focus since the last click.
    bool keyboardMoved = false;
};
} // namespace Velorix

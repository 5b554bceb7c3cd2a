#pragma once

#include "MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse (and keyboard focus) input sent through a component's own window, as the windowing system
// delivers it: the framework works out the target, the click count and the
// double-clicks from the events and their times. Puts the component on the
// desktop (it needs an X display).
class SyntheticMouse
{
public:
    explicit SyntheticMouse(juce::Component& target) : component(target)
    {
        component.setVisible(true);
        if (!component.isOnDesktop())
            component.addToDesktop(0);
        pause();
    }

    ~SyntheticMouse() { component.removeFromDesktop(); }

    void click(juce::Point<int> at, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        send(at, {});
        send(at, button);
        clock() += 30;
        send(at, {});
        clock() += 30;
    }

    // A drag in three parts, so that a test can look in between.
    void press(juce::Point<int> at, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        send(at, {});
        send(at, button);
        clock() += 30;
    }
    void moveTo(juce::Point<int> at, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        send(at, button);
        clock() += 30;
    }
    void release(juce::Point<int> at)
    {
        send(at, {});
        clock() += 30;
    }

    void doubleClick(juce::Point<int> at)
    {
        click(at);
        click(at);
    }

    // Gives the window the keyboard, as a window someone works in has it, and
    // waits until the windowing system has done so and the framework has
    // heard of it (a late focus-in would take the keyboard back from
    // whichever child has it by then).
    bool takeKeyboard()
    {
        for (int attempt = 0; attempt < 40 && !component.getPeer()->isFocused(); ++attempt)
        {
            component.grabKeyboardFocus();
            Velorix::Testing::pumpMessages(50);
        }
        // The focus-in news may wait in the X queue until other traffic
        // arrives: drawing brings some.
        for (int round = 0; round < 4; ++round)
        {
            component.repaint();
            Velorix::Testing::pumpMessages(50);
        }
        return component.getPeer()->isFocused() && component.hasKeyboardFocus(true);
    }

    // The next click starts a new click sequence, well past the double-click time.
    void pause() { clock() += 2000; }

private:
    void send(juce::Point<int> at, juce::ModifierKeys buttons)
    {
        component.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), buttons,
                                              juce::MouseInputSource::defaultPressure,
                                              juce::MouseInputSource::defaultOrientation, clock());
    }

    // One time line for every test: the framework remembers the last clicks
    // across windows.
    static juce::int64& clock()
    {
        static juce::int64 now = juce::Time::currentTimeMillis();
        return now;
    }

    juce::Component& component;
};

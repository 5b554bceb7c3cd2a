#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Velorix
{
// Keeps input from waiting in the X connection's queue. The framework reads
// X events when the connection's socket has data; but its repaint step looks
// for its own completion events outside that reader, and doing so moves any
// input already on the socket (a key, a click) into the queue, where it
// stays until some other event arrives: a key typed or a button clicked
// just then did nothing until the mouse moved. On every display refresh of
// the window this checks the queue and, when events wait there, sends the
// window an event of its own so that the framework's reader runs and
// dispatches them all. Elsewhere than on X11 it does nothing. Message
// thread.
class X11EventWake
{
public:
    explicit X11EventWake(juce::Component& window);
    ~X11EventWake();

    // Whether events wait in the queue with nothing on the socket to have
    // them read; wakes the reader if so. Called on each refresh.
    bool wakeIfEventsWait();

private:
    juce::Component& window;
    std::unique_ptr<juce::VBlankAttachment> refresh;
};
} // namespace Velorix

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// Puts a desktop window on top of the others where the framework's own
// request alone may not: on X11, the framework asks the window manager to
// activate the window, which does nothing when no window manager runs and
// leaves a window that was iconified unmapped; this also maps and raises the
// window itself. Elsewhere the framework's request is enough and this does
// nothing. Message thread.
class NativeWindowRaiser
{
public:
    static void mapAndRaise(juce::Component& window);
};
} // namespace Velorix

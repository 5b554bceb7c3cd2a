#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// The modal window every dialog of the pages runs in: light grey, closed by
// Escape, native title bar, resizable without a corner resizer, centred.
// The content is not owned and outlives the run. Message thread only.
class ModalDialog
{
public:
    static const juce::Colour background;

    // Runs the window's modal loop; the result a button gave (1 confirms),
    // 0 when the window was closed by Escape or its close button.
    static int run(juce::Component& content, const juce::String& title);

    // Ends the modal window that holds `content` with `result`.
    static void finish(juce::Component& content, int result);
};
} // namespace Velorix

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// The confirm and cancel buttons at the bottom right of every dialog:
// confirm (Return) ends the modal window with 1, cancel (Escape) with 0.
class DialogButtons
{
public:
    DialogButtons(juce::Component& dialog, const juce::String& confirmText);

    // Places the buttons by the dialog's current size.
    void layOut();

    // Makes `field` the control that has the keyboard when the dialog's
    // window gets it, with its whole text selected, ready to be typed over.
    static void focusFirst(juce::TextEditor& field);

    juce::TextButton& getConfirm() { return confirm; }
    juce::TextButton& getCancel() { return cancel; }

private:
    juce::Component& dialog;
    juce::TextButton confirm;
    juce::TextButton cancel{"CANCEL"};
};
} // namespace Velorix

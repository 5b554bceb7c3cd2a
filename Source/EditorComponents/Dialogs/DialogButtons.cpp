/*
 * Gives a dialog a confirm and a cancel button that finish it with 1 or 0, also on Return and
 * Escape.
 */
#include "DialogButtons.h"

#include "ModalDialog.h"

namespace Velorix
{
DialogButtons::DialogButtons(juce::Component& owner, const juce::String& confirmText)
    : dialog(owner), confirm(confirmText)
{
    confirm.addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
    cancel.addShortcut(juce::KeyPress(juce::KeyPress::escapeKey));
    confirm.onClick = [this] { ModalDialog::finish(dialog, 1); };
    cancel.onClick = [this] { ModalDialog::finish(dialog, 0); };
    dialog.addAndMakeVisible(confirm);
    dialog.addAndMakeVisible(cancel);
}

void DialogButtons::focusFirst(juce::TextEditor& field)
{
    field.setExplicitFocusOrder(1);
    field.setSelectAllWhenFocused(true);
}

void DialogButtons::layOut()
{
    // Uses the dialog's current size, so it has to run again after a resize. In a 400 by 300
    // dialog, confirm starts at x 200 and cancel at 300, both at y 270.
    const int width = dialog.getWidth();
    const int height = dialog.getHeight();
    confirm.setBounds(width - 200, height - 30, 80, 24);
    cancel.setBounds(width - 100, height - 30, 80, 24);
}
} // namespace Velorix

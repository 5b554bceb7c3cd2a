/*
 * Shows a name field with its prompt and buttons in a modal window, and passes the typed text on
 * only when the dialog is confirmed.
 */
#include "RenameDialog.h"

#include "ModalDialog.h"

namespace Velorix
{
RenameDialog::RenameDialog(const juce::String& prompt, const juce::String& name)
    : promptLabel({}, prompt)
{
    // False keeps the field from sending a change notice for the name it starts with.
    nameEditor.setText(name, false);
    // Return and Escape reach the SAVE/RENAME and CANCEL shortcuts.
    nameEditor.setEscapeAndReturnKeysConsumed(false);
    addAndMakeVisible(promptLabel);
    addAndMakeVisible(nameEditor);
    setSize(360, 100);
}

void RenameDialog::resized()
{
    promptLabel.setBounds(10, 10, 355, 24);
    nameEditor.setBounds(10, 34, 300, 24);
    buttons.layOut();
}

bool showRenameDialog(juce::String& name, const juce::String& title, const juce::String& prompt)
{
    RenameDialog dialog(prompt, name);
    if (ModalDialog::run(dialog, title) != 1)
        return false;
    name = dialog.getName();
    return true;
}
} // namespace Velorix

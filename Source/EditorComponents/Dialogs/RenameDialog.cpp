/*
 * Puts a text field pre-filled with the current name in a modal window and passes what was typed
 * to a callback once the dialog is confirmed.
 */
#include "RenameDialog.h"

#include "ModalDialog.h"

namespace Velorix
{
RenameDialog::RenameDialog(const juce::String& prompt, const juce::String& name)
    : promptLabel({}, prompt)
{
    nameEditor.setText(name, false);
    // Return and Escape reach the SAVE/RENAME and CANCEL shortcuts.
    nameEditor.setEscapeAndReturnKeysConsumed(false);
    DialogButtons::focusFirst(nameEditor);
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

void showRenameDialog(const juce::String& name, const juce::String& title, const juce::String& prompt,
                      std::function<void(const juce::String&)> renamed)
{
    // The closure takes over `renamed`, so the caller's function object need not outlive this
    // call. The text goes on as typed, without trimming or comparison with the old name.
    ModalDialog::launch<RenameDialog>(std::make_unique<RenameDialog>(prompt, name), title,
                                      [renamed = std::move(renamed)](RenameDialog& dialog)
                                      { renamed(dialog.getName()); });
}
} // namespace Velorix

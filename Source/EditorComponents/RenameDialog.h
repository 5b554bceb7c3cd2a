#pragma once

#include "DialogButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// Type a new name.
class RenameDialog : public juce::Component
{
public:
    RenameDialog(const juce::String& prompt, const juce::String& name);

    juce::String getName() const { return nameEditor.getText(); }
    juce::TextEditor& getNameEditor() { return nameEditor; }
    DialogButtons& getButtons() { return buttons; }

    void resized() override;

private:
    juce::Label promptLabel;
    juce::TextEditor nameEditor;
    DialogButtons buttons{*this, "RENAME"};
};

// Runs a RenameDialog in a modal window; on "RENAME" writes the typed text
// into `name` and returns true, otherwise leaves `name` and returns false.
bool showRenameDialog(juce::String& name, const juce::String& title, const juce::String& prompt);
} // namespace Velorix

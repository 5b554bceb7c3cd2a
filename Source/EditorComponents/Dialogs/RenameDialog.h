#pragma once

#include "DialogButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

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

// Opens a RenameDialog in a modal window with `name` in its field; on
// "RENAME", `renamed` runs with the typed text, otherwise nothing runs.
void showRenameDialog(const juce::String& name, const juce::String& title, const juce::String& prompt,
                      std::function<void(const juce::String&)> renamed);
} // namespace Velorix

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// A text field on a page that leaves the window's command keys to the
// window: Ctrl (Cmd) with a digit or a letter that editing text does not
// use goes on to the key mappings instead of being typed. Message thread
// only.
class PageTextField : public juce::TextEditor
{
public:
    using juce::TextEditor::TextEditor;

    // Whether a key with the command modifier belongs to editing text
    // (select all, copy, cut, paste, undo, redo, moving by word).
    static bool isEditingKey(const juce::KeyPress& key);

    bool keyPressed(const juce::KeyPress& key) override;
};
} // namespace Velorix

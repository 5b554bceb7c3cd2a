/*
 * Keys that isEditingKey turns down are left unconsumed and travel on to the parents; the rest go
 * to TextEditor.
 */
#include "PageTextField.h"

namespace Velorix
{
bool PageTextField::isEditingKey(const juce::KeyPress& key)
{
    if (!key.getModifiers().isCommandDown())
        return true;
    const auto code = key.getKeyCode();
    const bool digit = code >= '0' && code <= '9';
    const bool letter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
    if (!digit && !letter)
        return true; // arrows, Home, End, Backspace and Delete by word
    // Both cases are listed, as the code may be either: Ctrl+C edits, Ctrl+S does not.
    return juce::String("acvxzyACVXZY").containsChar(juce::juce_wchar(code));
}

bool PageTextField::keyPressed(const juce::KeyPress& key)
{
    if (!isEditingKey(key))
        return false;
    return juce::TextEditor::keyPressed(key);
}
} // namespace Velorix

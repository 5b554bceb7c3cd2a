#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// A one-line editor for renaming a row in place: starts with its text all
// selected and takes the keyboard focus the first time it is drawn while
// showing.
class ListBoxTextEditor : public juce::TextEditor
{
public:
    explicit ListBoxTextEditor(const juce::String& text);

    void paint(juce::Graphics& g) override;

private:
    bool focusTaken = false;
};
} // namespace Velorix

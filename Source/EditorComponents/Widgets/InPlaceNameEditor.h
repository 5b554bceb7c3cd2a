#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// The one-line editor of a rename in place (a preset row, a cabinet slot):
// it starts with the whole name selected, ready to be typed over, and takes
// the keyboard the first time it is drawn on screen (its owner may make it
// before it is showing).
class InPlaceNameEditor : public juce::TextEditor
{
public:
    InPlaceNameEditor();
    explicit InPlaceNameEditor(const juce::String& name) : InPlaceNameEditor() { startWith(name); }

    // Shows `name` all selected and asks for the keyboard once shown.
    void startWith(const juce::String& name);

    void paint(juce::Graphics& g) override;

private:
    bool wantsKeyboard = false;
};
} // namespace Velorix

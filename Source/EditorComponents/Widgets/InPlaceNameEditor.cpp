/*
 * Text is set and selected at once, but focus waits for a paint that finds the editor showing.
 */
#include "InPlaceNameEditor.h"

namespace Velorix
{
InPlaceNameEditor::InPlaceNameEditor()
{
    setMultiLine(false);
    setReturnKeyStartsNewLine(false);
    setScrollbarsShown(false);
}

void InPlaceNameEditor::startWith(const juce::String& name)
{
    setText(name, false);
    setHighlightedRegion({0, getTotalNumChars()});
    wantsKeyboard = true;
}

void InPlaceNameEditor::paint(juce::Graphics& g)
{
    juce::TextEditor::paint(g);
    if (wantsKeyboard && isShowing())
    {
        // Cleared first, so later paints leave the focus alone.
        wantsKeyboard = false;
        grabKeyboardFocus();
        setHighlightedRegion({0, getTotalNumChars()});
    }
}
} // namespace Velorix

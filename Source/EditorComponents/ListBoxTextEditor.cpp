#include "ListBoxTextEditor.h"

namespace Velorix
{
ListBoxTextEditor::ListBoxTextEditor(const juce::String& text)
{
    setMultiLine(false);
    setReturnKeyStartsNewLine(false);
    setScrollbarsShown(false);
    setText(text, false);
    setHighlightedRegion({0, getTotalNumChars()});
}

void ListBoxTextEditor::paint(juce::Graphics& g)
{
    juce::TextEditor::paint(g);
    // The list makes the editor while laying out its rows, when it may not
    // be on screen yet: it asks for the keyboard once it is actually drawn.
    if (!focusTaken && isShowing())
    {
        focusTaken = true;
        grabKeyboardFocus();
        setHighlightedRegion({0, getTotalNumChars()});
    }
}
} // namespace Velorix

/*
 * Sets up a single-line text field for typing a cabinet name and fills it with the current one.
 */
#include "CabinetNameEditor.h"

#include "EditPageStyle.h"
#include "SharedFonts.h"

namespace Velorix
{
CabinetNameEditor::CabinetNameEditor()
{
    setMultiLine(false);
    setReturnKeyStartsNewLine(false);
    setScrollbarsShown(false);
    setEscapeAndReturnKeysConsumed(false);
    setFont(Velorix::getFont(EditPageStyle::smallFont));
    setIndents(4, 2);
}

void CabinetNameEditor::startWith(const juce::String& name)
{
    // The false suppresses the change notification, since the user has typed nothing yet.
    setText(name, false);
    setHighlightedRegion({0, getTotalNumChars()});
}
} // namespace Velorix

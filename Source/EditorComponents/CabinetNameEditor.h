#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// The one-line editor of the cabinets page's in-place rename.
class CabinetNameEditor : public juce::TextEditor
{
public:
    CabinetNameEditor();

    // Shows `name` all selected, ready to be typed over.
    void startWith(const juce::String& name);
};
} // namespace Velorix

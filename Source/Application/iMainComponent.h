#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// A page of the main window. The File menu goes through the shown page,
// which may add items of its own (ids below 100) and act on them.
class iMainComponent : public juce::Component
{
public:
    // Shows `menu` attached to `anchor`; returns the chosen item id, 0 when dismissed.
    virtual int showFileMenu(juce::Component& anchor, const juce::PopupMenu& menu);
};
} // namespace Velorix

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Velorix
{
// A page of the main window. The File menu goes through the shown page,
// which may add items of its own (ids below 100) and act on them.
class iMainComponent : public juce::Component
{
public:
    using Chosen = std::function<void(int id)>;

    // Shows `menu` with the page's items appended, attached to `anchor` (at
    // the mouse when null), without waiting. When it closes, the page
    // carries out its own item, then `chosen` (may be empty) gets the id, 0
    // when the menu was dismissed.
    virtual void showFileMenu(juce::Component* anchor, const juce::PopupMenu& menu, Chosen chosen);

    // `given` with the page's own items appended.
    virtual juce::PopupMenu buildMenu(const juce::PopupMenu& given) const { return given; }
    // Carries out one of the page's own items; other ids are ignored.
    virtual void runMenuItem(int) {}
};
} // namespace Velorix

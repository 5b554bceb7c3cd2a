#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// A page of the main window. Its File-menu items and its key come from its
// row in the page table, and run through the editor's commands.
class iMainComponent : public juce::Component
{
};
} // namespace Velorix

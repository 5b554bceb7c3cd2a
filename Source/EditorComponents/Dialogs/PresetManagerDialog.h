#pragma once

#include "PresetManagerList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Velorix
{
// The preset manager: the grid of all preset slots, where presets are
// rearranged by dragging, with UNDO, REDO, SAVE (ends the modal run with 1)
// and CANCEL (0). Return saves, Escape cancels, Ctrl+Z undoes, Ctrl+Y and
// Ctrl+Shift+Z redo.
class PresetManagerDialog : public juce::Component,
                            public juce::Button::Listener,
                            public juce::DragAndDropContainer
{
public:
    static constexpr int height = 690;
    static constexpr int listHeight = 642;

    // One number, name and display value (0 empty, 1 being read, 2 named)
    // per slot.
    PresetManagerDialog(const juce::StringArray& numbers, const juce::StringArray& names,
                        const std::vector<SlotLook>& displays);

    std::vector<int> getFromOrder() const { return list.getArrangement().getFromOrder(); }
    std::vector<int> getToOrder() const { return list.getArrangement().getToOrder(); }

    PresetManagerList& getList() { return list; }
    juce::TextButton& getSaveButton() { return saveButton; }
    juce::TextButton& getCancelButton() { return cancelButton; }
    juce::TextButton& getUndoButton() { return undoButton; }
    juce::TextButton& getRedoButton() { return redoButton; }

    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    void addButton(juce::TextButton& button);

    int listWidth = 0;
    PresetManagerList list;
    juce::TextButton saveButton{"SAVE"};
    juce::TextButton cancelButton{"CANCEL"};
    juce::TextButton undoButton{"UNDO"};
    juce::TextButton redoButton{"REDO"};
};
} // namespace Velorix

#pragma once

#include "DialogButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// Choose a slot from a list and type a name (saving the current preset to a
// slot, copying a user cabinet). The caller runs it in a ModalDialog and
// reads getSlot and getName afterwards.
class SavePresetDialog : public juce::Component
{
public:
    // `selected` is a position in `lines` (0 for the first); none is
    // selected when there is no line there.
    SavePresetDialog(const juce::StringArray& lines, int selected, const juce::String& name);

    // The position of the chosen line, -1 when none is chosen.
    int getSlot() const;
    juce::String getName() const { return nameEditor.getText(); }

    juce::ComboBox& getSlotList() { return slotList; }
    juce::TextEditor& getNameEditor() { return nameEditor; }
    DialogButtons& getButtons() { return buttons; }

    void resized() override;

private:
    juce::Label slotCaption{{}, "Store to slot number:"};
    juce::ComboBox slotList;
    juce::Label nameCaption{{}, "Preset Name:"};
    juce::TextEditor nameEditor;
    DialogButtons buttons{*this, "SAVE"};
};
} // namespace Velorix

/*
 * Pairs a slot list with a name field and only collects input: nothing is stored here, and the
 * caller reads both answers back.
 */
#include "SavePresetDialog.h"

namespace Velorix
{
SavePresetDialog::SavePresetDialog(const juce::StringArray& lines, int selected, const juce::String& name)
{
    // Ids start at 1 because a ComboBox reserves 0 for "nothing selected"; getSlot returns the
    // index instead, so the first line has id 1 but slot 0.
    slotList.addItemList(lines, 1);
    if (selected >= 0 && selected < lines.size())
        slotList.setSelectedItemIndex(selected, juce::dontSendNotification);
    nameEditor.setText(name, false);
    // Return and Escape reach the SAVE/RENAME and CANCEL shortcuts.
    nameEditor.setEscapeAndReturnKeysConsumed(false);
    DialogButtons::focusFirst(nameEditor);
    for (auto* child : std::initializer_list<juce::Component*>{&slotCaption, &slotList, &nameCaption, &nameEditor})
        addAndMakeVisible(child);
    setSize(360, 200);
}

int SavePresetDialog::getSlot() const
{
    return slotList.getSelectedItemIndex();
}

void SavePresetDialog::resized()
{
    slotCaption.setBounds(10, 10, 355, 24);
    slotList.setBounds(10, 34, 300, 24);
    nameCaption.setBounds(10, 80, 355, 24);
    nameEditor.setBounds(10, 104, 300, 24);
    buttons.layOut();
}
} // namespace Velorix

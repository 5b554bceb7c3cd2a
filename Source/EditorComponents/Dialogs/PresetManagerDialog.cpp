/*
 * Puts the preset grid and its four buttons into one dialog and sizes it to the number of slots.
 * The grid holds the arrangement and its history; the buttons forward undo and redo to it or end
 * the modal window. Saving writes nothing here: the new order is read through the getters while
 * the dialog still exists.
 */
#include "PresetManagerDialog.h"

#include "ModalDialog.h"

namespace Velorix
{
PresetManagerDialog::PresetManagerDialog(const juce::StringArray& numbers, const juce::StringArray& names,
                                         const std::vector<SlotLook>& displays)
{
    // `numbers` decides how many slots there are; a missing name reads as an empty string and a
    // missing display value as Empty.
    const int count = numbers.size();
    list.setSize(count);
    for (int k = 0; k < count; ++k)
        list.setEntry(k, numbers[k], names[k], k < int(displays.size()) ? displays[size_t(k)] : SlotLook::Empty);
    addAndMakeVisible(list);

    addButton(saveButton);
    addButton(cancelButton);
    addButton(undoButton);
    addButton(redoButton);
    saveButton.addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
    cancelButton.addShortcut(juce::KeyPress(juce::KeyPress::escapeKey));
    undoButton.addShortcut(juce::KeyPress('z', juce::ModifierKeys::ctrlModifier, 0));
    redoButton.addShortcut(juce::KeyPress('y', juce::ModifierKeys::ctrlModifier, 0));
    redoButton.addShortcut(
        juce::KeyPress('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0));

    // Rounds up, so 33 presets take two columns and 128 take four; the 2 extra pixels hold the
    // list's outline, one on each side.
    const int columns = (count + PresetManagerList::rowsPerColumn - 1) / PresetManagerList::rowsPerColumn;
    listWidth = columns * PresetManagerList::columnWidth + 2;
    setSize(listWidth + 20, height);
}

void PresetManagerDialog::addButton(juce::TextButton& button)
{
    // A focused button would take Return as its own click, so after a click on UNDO the key would
    // undo again instead of saving.
    button.setWantsKeyboardFocus(false);
    button.addListener(this);
    addAndMakeVisible(button);
}

void PresetManagerDialog::resized()
{
    const int width = getWidth();
    // The list ends at 652 and the buttons start at 660 in a dialog 690 high.
    const int buttonY = getHeight() - 30;
    list.setBounds(10, 10, listWidth, listHeight);
    undoButton.setBounds(10, buttonY, 80, 24);
    redoButton.setBounds(110, buttonY, 80, 24);
    saveButton.setBounds(width - 190, buttonY, 80, 24);
    cancelButton.setBounds(width - 90, buttonY, 80, 24);
}

void PresetManagerDialog::buttonClicked(juce::Button* button)
{
    if (button == &saveButton)
        ModalDialog::finish(*this, 1);
    else if (button == &cancelButton)
        ModalDialog::finish(*this, 0);
    else if (button == &undoButton)
        list.undo();
    else if (button == &redoButton)
        list.redo();
}
} // namespace Velorix

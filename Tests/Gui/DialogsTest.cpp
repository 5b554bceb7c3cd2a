/*
 * Checks the save, options and rename dialogs in two ways. Some tests build a dialog directly and
 * look at its starting values, stored choices and layout. Others open it in its modal window,
 * which does not block: they find the window with openDialog, act on its content, then run the
 * message loop with letDialogClose before looking at the outcome. Outcomes arrive through a
 * callback or through the bools the options refer to. The last test also covers the keyboard focus
 * and the selection in a file chooser's name box.
 */
#include "LayoutProperties.h"
#include "MessagePump.h"
#include "ModalDialog.h"
#include "OptionsDialog.h"
#include "RenameDialog.h"
#include "SavePresetDialog.h"
#include "VelorixLookAndFeel.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

using namespace Velorix;
using Testing::Part;
using Testing::partOf;

namespace
{
// The number counts from 1 and the name from 0, so index 5 gives "006 - Preset 5".
juce::StringArray presetLines(int count)
{
    juce::StringArray lines;
    for (int i = 0; i < count; ++i)
        lines.add(juce::String(i + 1).paddedLeft('0', 3) + " - Preset " + juce::String(i));
    return lines;
}

// The dialog window on top, once it is up.
juce::DialogWindow& openDialog()
{
    // Index 0 is the topmost modal component. The cast gives null for anything but a dialog
    // window, so the pumping goes on until one is up or the wait ends.
    juce::DialogWindow* window = nullptr;
    Testing::pumpUntil(
        [&window]
        {
            window =
                dynamic_cast<juce::DialogWindow*>(juce::ModalComponentManager::getInstance()->getModalComponent(0));
            return window != nullptr;
        });
    // A reference cannot stand for "none", so a missing dialog ends the test with an exception,
    // which the test framework reports as a failure.
    if (window == nullptr)
        throw std::runtime_error("no dialog opened");
    return *window;
}

// Lets the closed window deliver its result and go.
void letDialogClose()
{
    // Waits until no modal component is left at all. Needed before a callback's result is checked,
    // before the variables it captures go out of scope, and so that the next openDialog cannot
    // find the old window.
    Testing::pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
}

// Dialog must be the type the window was opened with. The reference is good only while the window
// exists, so callers keep it in a block that ends before letDialogClose.
template <typename Dialog> Dialog& contentOf(juce::DialogWindow& window)
{
    return *dynamic_cast<Dialog*>(window.getContentComponent());
}

std::vector<Part> buttonsOf(DialogButtons& buttons)
{
    return {partOf(buttons.getConfirm(), "confirm"), partOf(buttons.getCancel(), "cancel")};
}

// Count must not exceed the number of options the dialog was given.
std::vector<Part> togglesOf(OptionsDialog& dialog, int count)
{
    std::vector<Part> toggles;
    for (int i = 0; i < count; ++i)
        toggles.push_back(partOf(dialog.getToggle(i), Testing::numbered("toggle", i)));
    return toggles;
}
} // namespace

TEST(DialogsTest, SavePresetDialogStartsOnTheGivenSlot)
{
    SavePresetDialog dialog(presetLines(128), 5, "Clean");
    EXPECT_EQ(dialog.getSlot(), 5);
    EXPECT_EQ(dialog.getSlotList().getText(), "006 - Preset 5");
    EXPECT_EQ(dialog.getName(), "Clean");

    // Slots outside the list mean no choice: -1 stays -1, and with three lines the indexes are 0
    // to 2, so 3 becomes -1 as well.
    SavePresetDialog none(presetLines(128), -1, "");
    EXPECT_EQ(none.getSlot(), -1);
    SavePresetDialog beyond(presetLines(3), 3, "");
    EXPECT_EQ(beyond.getSlot(), -1);
}

TEST(DialogsTest, OptionsDialogHeightFollowsItsOptionsAndStoresOnlyOnConfirm)
{
    bool presets = true, cabinets = true, globals = true, amps = true;
    // Each option refers to its bool, both for the toggle's starting state and for the stored
    // choice, so the bools have to outlive the dialog.
    OptionsDialog four("Choose which components to restore",
                       {{presets, "Presets"}, {cabinets, "Cabinets"}, {globals, "Globals"}, {amps, "Amp models"}});
    bool single = false;
    OptionsDialog one("prompt", {{single, "Only"}});
    // Each option adds one toggle's pitch, so the buttons keep their room.
    const int pitch = four.getToggle(1).getY() - four.getToggle(0).getY();
    EXPECT_GE(pitch, four.getToggle(0).getHeight());
    // Four options against one: three more toggles, so three more pitches and nothing else.
    EXPECT_EQ(four.getHeight() - one.getHeight(), 3 * pitch);
    EXPECT_EQ(four.getWidth(), one.getWidth());
    EXPECT_FALSE(one.getToggle(0).getToggleState());

    four.getToggle(1).setToggleState(false, juce::dontSendNotification);
    EXPECT_TRUE(cabinets) << "nothing is stored before the dialog is confirmed";
    // No window is open here, so the test itself calls what confirming would lead to. Only the
    // cabinets toggle was changed, and only its bool may follow.
    four.storeChoices();
    EXPECT_TRUE(presets);
    EXPECT_FALSE(cabinets);
    EXPECT_TRUE(globals);
    EXPECT_TRUE(amps);
}

TEST(DialogsTest, FieldsAndButtonsLieInsideApartAndInOrder)
{
    SavePresetDialog save(presetLines(128), 5, "Clean");
    Testing::expectDialogLayout(save, {partOf(save.getSlotList(), "slot"), partOf(save.getNameEditor(), "name")},
                                buttonsOf(save.getButtons()));
    RenameDialog rename("prompt", "Old");
    Testing::expectDialogLayout(rename, {partOf(rename.getNameEditor(), "name")}, buttonsOf(rename.getButtons()));

    bool options[4] = {};
    OptionsDialog one("prompt", {{options[0], "Only"}});
    Testing::expectDialogLayout(one, togglesOf(one, 1), buttonsOf(one.getButtons()));
    OptionsDialog four("prompt", {{options[0], "a"}, {options[1], "b"}, {options[2], "c"}, {options[3], "d"}});
    const auto toggles = togglesOf(four, 4);
    Testing::expectDialogLayout(four, toggles, buttonsOf(four.getButtons()));
    Testing::expectEvenlySpaced(toggles);
}

TEST(DialogsTest, RenameDialogConfirmWritesTheNameEscapeKeepsIt)
{
    // Optional, so that a callback given an empty name can be told from no callback at all.
    std::optional<juce::String> renamed;
    auto keep = [&renamed](const juce::String& name) { renamed = name; };
    showRenameDialog("Old", "Rename Preset", "New preset name:", keep);
    {
        auto& window = openDialog();
        EXPECT_EQ(window.getName(), "Rename Preset");
        EXPECT_EQ(window.getBackgroundColour(), ModalDialog::background);
        auto& dialog = contentOf<RenameDialog>(window);
        EXPECT_EQ(dialog.getNameEditor().getText(), "Old");
        dialog.getNameEditor().setText("", false);
        // The click is posted as a message and not run here. It takes effect once letDialogClose
        // pumps the loop, after this block's references are done with.
        dialog.getButtons().getConfirm().triggerClick();
    }
    letDialogClose();
    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ(*renamed, "") << "an empty name is the service's to judge";

    // Cleared so that the name from the first dialog cannot be taken for a result of the second.
    renamed.reset();
    showRenameDialog("Kept", "Rename Preset", "New preset name:", keep);
    {
        auto& window = openDialog();
        contentOf<RenameDialog>(window).getNameEditor().setText("Changed", false);
        // Escape reaches the window as a key press: through its Component base.
        static_cast<juce::Component&>(window).keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    }
    letDialogClose();
    EXPECT_FALSE(renamed.has_value());
}

TEST(DialogsTest, OptionsDialogCancelChangesNothing)
{
    // Both dialogs below share these options. The first is cancelled and must leave the bools
    // alone, so the second starts with both toggles on again.
    bool presets = true, globals = true;
    const std::vector<DialogOption> options{{presets, "Presets"}, {globals, "Globals"}};
    int confirmed = 0;
    auto count = [&confirmed] { ++confirmed; };
    showOptionsDialog("Restore Options", "Choose which components to restore", options, count);
    {
        auto& dialog = contentOf<OptionsDialog>(openDialog());
        dialog.getToggle(0).setToggleState(false, juce::dontSendNotification);
        dialog.getButtons().getCancel().triggerClick();
    }
    letDialogClose();
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(presets);

    showOptionsDialog("Restore Options", "Choose which components to restore", options, count);
    {
        auto& dialog = contentOf<OptionsDialog>(openDialog());
        dialog.getToggle(0).setToggleState(false, juce::dontSendNotification);
        dialog.getButtons().getConfirm().triggerClick();
    }
    letDialogClose();
    // One call over both dialogs: the cancelled one added none.
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(presets);
    EXPECT_TRUE(globals);
}

TEST(DialogsTest, TheKeyboardGoesToTheNameFieldWithTheNameSelected)
{
    showRenameDialog("Old Name", "Rename Preset", "New preset name:", [](const juce::String&) {});
    {
        auto& window = openDialog();
        auto& dialog = contentOf<RenameDialog>(window);
        EXPECT_FALSE(window.getWantsKeyboardFocus()) << "the window passes the keyboard on";
        // Asks the window's own focus order where the keyboard would start, so the check does not
        // depend on the test window really having the focus.
        EXPECT_EQ(window.createKeyboardFocusTraverser()->getDefaultComponent(&window), &dialog.getNameEditor());
        dialog.getButtons().getCancel().triggerClick();
    }
    letDialogClose();

    // A file chooser's name box: first to have the keyboard, the name
    // without its extension selected so that typing keeps the extension.
    struct Case
    {
        const char* proposed;
        // Start and end, the end not included. In the first case the dot is at index 19, so 0 to
        // 19 is the name without ".vbu". A leading dot starts no extension, so all seven
        // characters of ".hidden" are selected.
        juce::Range<int> selected;
    };
    for (const auto& c : {Case{"Velorix Backup 2024.vbu", {0, 19}}, Case{"Clean.pre", {0, 5}},
                          Case{"NoExtension", {0, 11}}, Case{".hidden", {0, 7}}, Case{"", {0, 0}}})
    {
        juce::TextEditor box;
        box.setText(c.proposed, false);
        VelorixLookAndFeel::prepareFileNameBox(box);
        EXPECT_EQ(box.getHighlightedRegion(), c.selected) << c.proposed;
        EXPECT_EQ(box.getExplicitFocusOrder(), 1);
        // The selection is cleared and the box prepared again: it must stay cleared, or a later
        // call would undo what the user had selected by then.
        box.setHighlightedRegion({});
        VelorixLookAndFeel::prepareFileNameBox(box);
        EXPECT_TRUE(box.getHighlightedRegion().isEmpty()) << "a box is prepared once: " << c.proposed;
    }
}

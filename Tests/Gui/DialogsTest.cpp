#include "ModalDialog.h"
#include "OptionsDialog.h"
#include "RenameDialog.h"
#include "SavePresetDialog.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Velorix;

namespace
{
juce::StringArray presetLines(int count)
{
    juce::StringArray lines;
    for (int i = 0; i < count; ++i)
        lines.add(juce::String(i + 1).paddedLeft('0', 3) + " - Preset " + juce::String(i));
    return lines;
}

// Runs `act` on the dialog window once it is up, from inside its modal loop.
void whenDialogOpens(std::function<void(juce::DialogWindow&)> act)
{
    juce::Timer::callAfterDelay(50, [act] {
        auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent(0);
        if (auto* window = dynamic_cast<juce::DialogWindow*>(modal))
            act(*window);
    });
}

template <typename Dialog> Dialog& contentOf(juce::DialogWindow& window)
{
    return *dynamic_cast<Dialog*>(window.getContentComponent());
}
} // namespace

TEST(DialogsTest, SavePresetDialogStartsOnTheGivenSlot)
{
    SavePresetDialog dialog(presetLines(128), 5, "Clean");
    EXPECT_EQ(dialog.getBounds(), juce::Rectangle<int>(0, 0, 360, 200));
    EXPECT_EQ(dialog.getSlot(), 5);
    EXPECT_EQ(dialog.getSlotList().getText(), "006 - Preset 5");
    EXPECT_EQ(dialog.getName(), "Clean");
    EXPECT_EQ(dialog.getButtons().getConfirm().getBounds(), juce::Rectangle<int>(160, 170, 80, 24));
    EXPECT_EQ(dialog.getButtons().getCancel().getBounds(), juce::Rectangle<int>(260, 170, 80, 24));

    SavePresetDialog none(presetLines(128), -1, "");
    EXPECT_EQ(none.getSlot(), -1);
    SavePresetDialog beyond(presetLines(3), 3, "");
    EXPECT_EQ(beyond.getSlot(), -1);
}

TEST(DialogsTest, OptionsDialogHeightFollowsItsOptionsAndStoresOnlyOnConfirm)
{
    bool presets = true, cabinets = true, globals = true, amps = true;
    OptionsDialog four("Choose which components to restore",
                       {{presets, "Presets"}, {cabinets, "Cabinets"}, {globals, "Globals"}, {amps, "Amp models"}});
    EXPECT_EQ(four.getBounds(), juce::Rectangle<int>(0, 0, 400, 176));
    EXPECT_EQ(four.getToggle(3).getBounds(), juce::Rectangle<int>(10, 106, 300, 24));
    bool single = false;
    OptionsDialog one("prompt", {{single, "Only"}});
    EXPECT_EQ(one.getBounds(), juce::Rectangle<int>(0, 0, 400, 104));
    EXPECT_FALSE(one.getToggle(0).getToggleState());

    four.getToggle(1).setToggleState(false, juce::dontSendNotification);
    EXPECT_TRUE(cabinets) << "nothing is stored before the dialog is confirmed";
    four.storeChoices();
    EXPECT_TRUE(presets);
    EXPECT_FALSE(cabinets);
    EXPECT_TRUE(globals);
    EXPECT_TRUE(amps);
}

TEST(DialogsTest, RenameDialogConfirmWritesTheNameEscapeKeepsIt)
{
    juce::String name = "Old";
    whenDialogOpens([](juce::DialogWindow& window) {
        EXPECT_EQ(window.getName(), "Rename Preset");
        EXPECT_EQ(window.getBackgroundColour(), ModalDialog::background);
        auto& dialog = contentOf<RenameDialog>(window);
        dialog.getNameEditor().setText("", false);
        dialog.getButtons().getConfirm().triggerClick();
    });
    EXPECT_TRUE(showRenameDialog(name, "Rename Preset", "New preset name:"));
    EXPECT_EQ(name, "") << "an empty name is the service's to judge";

    name = "Kept";
    whenDialogOpens([](juce::DialogWindow& window) {
        contentOf<RenameDialog>(window).getNameEditor().setText("Changed", false);
        // Escape reaches the window as a key press: through its Component base.
        static_cast<juce::Component&>(window).keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    });
    EXPECT_FALSE(showRenameDialog(name, "Rename Preset", "New preset name:"));
    EXPECT_EQ(name, "Kept");
}

TEST(DialogsTest, OptionsDialogCancelChangesNothing)
{
    bool presets = true, globals = true;
    const std::vector<DialogOption> options{{presets, "Presets"}, {globals, "Globals"}};
    whenDialogOpens([](juce::DialogWindow& window) {
        contentOf<OptionsDialog>(window).getToggle(0).setToggleState(false, juce::dontSendNotification);
        contentOf<OptionsDialog>(window).getButtons().getCancel().triggerClick();
    });
    EXPECT_FALSE(showOptionsDialog("Restore Options", "Choose which components to restore", options));
    EXPECT_TRUE(presets);

    whenDialogOpens([](juce::DialogWindow& window) {
        contentOf<OptionsDialog>(window).getToggle(0).setToggleState(false, juce::dontSendNotification);
        contentOf<OptionsDialog>(window).getButtons().getConfirm().triggerClick();
    });
    EXPECT_TRUE(showOptionsDialog("Restore Options", "Choose which components to restore", options));
    EXPECT_FALSE(presets);
    EXPECT_TRUE(globals);
}

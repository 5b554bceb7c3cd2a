/*
 * Checks the editor commands in two settings: inside the whole window, and alone with a recording
 * host and scripted file choosers. The window tests read the command table, the keys and the File
 * menu, which is built from the window's items followed by those of a page. The other fixture runs
 * export commands and looks at the file name offered to the chooser, which shows the selection a
 * command worked on. Both attach the rig first, so commands meet a filled service.
 */
#include "CabinetsComponent.h"
#include "EditComponent.h"
#include "EditorCommands.h"
#include "MainComponent.h"
#include "MessagePump.h"
#include "PageTable.h"
#include "RecordingCommandHost.h"
#include "ScriptedFileSteps.h"
#include "ServiceTestRig.h"

#include <gtest/gtest.h>

#include <set>

using namespace Velorix;
using namespace Velorix::Testing;

namespace
{
// A menu's items as "text [key] (disabled)", "-" for a separator.
juce::StringArray itemsOf(const juce::PopupMenu& menu)
{
    juce::StringArray items;
    // The iterator stays on the top level and doesn't descend into submenus. Its next() must
    // succeed before getItem() may be called.
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
        {
            items.add("-");
            continue;
        }
        auto text = item.text;
        if (item.shortcutKeyDescription.isNotEmpty())
            text << " [" << item.shortcutKeyDescription << "]";
        // The key comes before the state, so a disabled undo reads "Undo [Ctrl+Z] (disabled)".
        if (!item.isEnabled)
            text << " (disabled)";
        items.add(text);
    }
    return items;
}

// The whole window on a service attached to an in-process virtual unit.
struct WindowCommandsTest : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(rig.attachAndRefresh());
        window = std::make_unique<MainComponent>(rig.service, nullptr);
        rig.waitIdle();
        // Brings the model up to date, so that the tests see menus and pages as they are after the
        // first refresh.
        window->getModel().flushUpdates();
    }
    // The window refers to the rig's service and is taken down while the rig still stands.
    void TearDown() override { window.reset(); }

    // Puts the window's items and those of the given page into one menu, in this order, and
    // returns them as text. The page itself is neither shown nor built for this.
    juce::StringArray fileMenuOf(int page)
    {
        auto& commands = window->getCommands();
        juce::PopupMenu menu;
        commands.addToMenu(menu, EditorCommands::fileMenu());
        commands.addToMenu(menu, pageTable()[size_t(page)].menu);
        return itemsOf(menu);
    }

    ServiceTestRig rig;
    std::unique_ptr<MainComponent> window;
};

// The commands alone on the service, their choosers answered from a script.
struct CommandSelectionTest : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(rig.attachAndRefresh());
        // Answers the consent notice with OK in advance, so an export can go on to its file
        // chooser without a user.
        files.noticeAnswers = {{FileSteps::consentOk, true}};
    }

    // The order matters: the model needs the service, and the commands take the model, files and
    // host by reference, so they come last and are destroyed first.
    ServiceTestRig rig;
    ParameterModel model{rig.service};
    RecordingCommandHost host;
    ScriptedFileSteps files{nullptr};
    EditorCommands commands{model, files, host};
};
} // namespace

TEST_F(WindowCommandsTest, EveryCommandHasItsOwnIdAndKeysAndMenusWriteThemShort)
{
    const auto& table = window->getCommands().table();
    std::set<juce::CommandID> ids;
    // Keys are compared by their description, across all commands, so two commands can't share
    // one.
    std::set<juce::String> keys;
    for (const auto& entry : table)
    {
        // insert() reports false in second when the id is already there.
        EXPECT_TRUE(ids.insert(entry.id).second) << entry.name;
        EXPECT_TRUE(entry.run) << entry.name;
        for (const auto& key : entry.keys)
            EXPECT_TRUE(keys.insert(key.getTextDescription()).second) << key.getTextDescription() << " twice";
    }
    struct Case
    {
        juce::CommandID command;
        const char* text;
    };
    // Pages count from 0 but their keys from 1, so firstPage + 5 answers to Ctrl+6.
    for (const auto& c : {Case{CommandIds::savePreset, "Ctrl+S"}, Case{CommandIds::savePresetAs, "Ctrl+Shift+S"},
                          Case{CommandIds::renamePreset, "F2"}, Case{CommandIds::redo, "Ctrl+Shift+Z"},
                          Case{CommandIds::firstPage + 5, "Ctrl+6"}})
    {
        const auto* entry = window->getCommands().find(c.command);
        ASSERT_NE(entry, nullptr);
        ASSERT_FALSE(entry->keys.empty());
        // Menus write a single key, the first in the list; redo has two and therefore shows
        // Ctrl+Shift+Z.
        EXPECT_EQ(EditorCommands::keyText(entry->keys.front()), c.text);
    }
    ASSERT_EQ(window->getCommands().find(CommandIds::redo)->keys.size(), 2u) << "Ctrl+Shift+Z and Ctrl+Y";
}

TEST_F(WindowCommandsTest, FileMenuHoldsTheWindowsItemsThenThePagesOwnAndPasteOnlyWhileHeld)
{
    // Undo and Redo are disabled as nothing has been changed yet. The closing separator is there
    // even for a page that adds no items.
    const juce::StringArray windowItems{"About...",
                                        "Update Firmware",
                                        "Update Firmware from File",
                                        "Undo [Ctrl+Z] (disabled)",
                                        "Redo [Ctrl+Shift+Z] (disabled)",
                                        "Quit [Ctrl+Q]",
                                        "-"};
    auto presetItems = windowItems;
    presetItems.addArray({"Refresh Current Preset [F5]", "Rename Preset [F2]", "-", "Save Preset [Ctrl+S]",
                          "Save Preset To Location... [Ctrl+Shift+S]", "-", "Export Preset To File [Ctrl+E]",
                          "Import Preset From File [Ctrl+I]", "-", "Copy Current Block Parameters [Ctrl+C]", "-",
                          "Add to Library", "Add Slot to Library", "-", "Compare... [Ctrl+K]",
                          "A/B [Ctrl+B] (disabled)"});
    // Joined into one string, the comparison covers text, order and number of items, and a failure
    // prints both menus whole.
    EXPECT_EQ(fileMenuOf(0).joinIntoString("|"), presetItems.joinIntoString("|"));

    auto cabinetItems = windowItems;
    cabinetItems.addArray(
        {"Import Cabinet From File", "Export Cabinet To File", "Rename Cabinet", "Copy Cabinet To Location"});
    EXPECT_EQ(fileMenuOf(3).joinIntoString("|"), cabinetItems.joinIntoString("|"));
    auto backupItems = windowItems;
    backupItems.addArray({"Backup", "Restore"});
    EXPECT_EQ(fileMenuOf(5).joinIntoString("|"), backupItems.joinIntoString("|"));
    EXPECT_EQ(fileMenuOf(1).joinIntoString("|"), windowItems.joinIntoString("|"));

    // Ctrl+C as the key would run it: once, through the manager.
    ASSERT_TRUE(window->getCommands().invoke(CommandIds::copyParameters));
    // The copy runs as a task of the service; the parameters are held once it is done.
    ASSERT_TRUE(rig.waitIdle());
    ASSERT_TRUE(window->getCommands().presets().holdsCopiedParameters());
    // The list had 23 items, so this is index 17, straight after Copy at 16. The separator that
    // stood there moves down by one.
    EXPECT_EQ(fileMenuOf(0)[presetItems.size() - 6], "Paste Parameters [Ctrl+V]") << "after Copy";
}

TEST_F(WindowCommandsTest, PageKeysShowTheirPageAndBuildItOnlyThen)
{
    auto& manager = window->getCommandManager();
    EXPECT_FALSE(window->isPageBuilt(3));
    // The false asks for a direct call, so the page has changed by the time this returns.
    ASSERT_TRUE(manager.invokeDirectly(CommandIds::firstPage + 3, false));
    EXPECT_EQ(window->getCurrentPage(), 3);
    EXPECT_TRUE(window->isPageBuilt(3));
    EXPECT_FALSE(window->isPageBuilt(5)) << "no page is built just to run a command";

    std::set<char> keys;
    for (const auto& row : pageTable())
    {
        EXPECT_TRUE(keys.insert(row.key).second) << row.title;
        // An id in a page's menu must be a separator or a command that the table knows.
        for (const auto id : row.menu)
            EXPECT_TRUE(id == CommandIds::separator || window->getCommands().find(id) != nullptr) << row.title;
    }
    ASSERT_TRUE(manager.invokeDirectly(CommandIds::firstPage, false));
    EXPECT_EQ(window->getCurrentPage(), 0);
}

TEST_F(CommandSelectionTest, CommandsActOnWhatThePagesHaveSelected)
{
    // Both pages share one commands object, which has to take the preset from one and the cabinet
    // from the other.
    EditComponent edit(model, host, commands);
    CabinetsComponent cabinets(model, commands);
    model.flushUpdates();

    edit.getPresetList().selectRow(5);
    VelorixEditorService::SlotEntry preset;
    ASSERT_TRUE(rig.service.getPresetEntry(5, preset).ok);
    ASSERT_TRUE(commands.invoke(CommandIds::exportPreset));
    // The suggested name comes from the selected row, not from the unit's current preset.
    EXPECT_EQ(files.chooserInitial.getFileName(), juce::String(preset.name) + ".pre");

    cabinets.selectSlot(9);
    // Selecting a slot may start work in the service, which has to end before its entry is read.
    ASSERT_TRUE(rig.waitIdle());
    VelorixEditorService::SlotEntry cabinet;
    ASSERT_TRUE(rig.service.getUserCabinetEntry(9, cabinet).ok);
    ASSERT_TRUE(commands.invoke(CommandIds::exportCabinet));
    // The preset row chosen earlier is still selected, so the name and ".cab" show that this
    // export used the cabinet slot.
    EXPECT_EQ(files.chooserInitial.getFileName(), juce::String(cabinet.name) + ".cab");
}

/*
 * Builds one table of commands and answers lookups in it, by command id or by preset menu item.
 * Both lookups return pointers into that table, which stay valid because it is static and const.
 * Menu texts come from the same entries, so a key changed in the table changes in the menus built
 * from it too.
 */
#include "EditorShortcuts.h"

#include "PresetCommands.h"

#include <algorithm>

namespace Velorix::EditorShortcuts
{
namespace
{
// JUCE's command modifier is Ctrl on Windows and Linux and Cmd on macOS, so one table serves them
// all.
constexpr auto ctrl = juce::ModifierKeys::commandModifier;
constexpr auto shift = juce::ModifierKeys::shiftModifier;

juce::KeyPress key(int code, int modifiers = 0)
{
    // A text character of 0 matches any other in JUCE's key comparison, so only the key code and
    // the modifiers count.
    return juce::KeyPress(code, juce::ModifierKeys(modifiers), 0);
}

std::vector<Entry> makeTable()
{
    // The order of an entry's keys matters, as keyText shows the first: Redo answers to two keys,
    // and menus show the one with Shift.
    std::vector<Entry> entries{
        {save, "Save Preset", {key('s', ctrl)}, PresetCommands::saveItem},
        {saveAs, "Save Preset To Location...", {key('s', ctrl | shift)}, PresetCommands::saveAsItem},
        {rename, "Rename Preset", {key(juce::KeyPress::F2Key)}, PresetCommands::renameItem},
        {refresh, "Refresh Current Preset", {key(juce::KeyPress::F5Key)}, PresetCommands::refreshItem},
        {exportPreset, "Export Preset To File", {key('e', ctrl)}, PresetCommands::exportItem},
        {importPreset, "Import Preset From File", {key('i', ctrl)}, PresetCommands::importItem},
        {copyParameters, "Copy Current Block Parameters", {key('c', ctrl)}, PresetCommands::copyItem},
        {pasteParameters, "Paste Parameters", {key('v', ctrl)}, PresetCommands::pasteItem},
        {undo, "Undo", {key('z', ctrl)}},
        {redo, "Redo", {key('z', ctrl | shift), key('y', ctrl)}},
        {quit, "Quit", {key('q', ctrl)}},
    };
    const char* const pages[] = {"Edit", "Footswitches", "MIDI CC", "Cabinets", "Global", "Backup"};
    // The ids from firstPage to lastPage need one name each, in the same order. Page 2 gets the
    // key '3' and the text "Show the MIDI CC page".
    for (int page = 0; page <= lastPage - firstPage; ++page)
        entries.push_back({firstPage + page, juce::String("Show the ") + pages[page] + " page", {key('1' + page, ctrl)}});
    return entries;
}
} // namespace

const std::vector<Entry>& table()
{
    static const std::vector<Entry> entries = makeTable();
    return entries;
}

const Entry* find(juce::CommandID command)
{
    const auto& entries = table();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [command](const Entry& entry) { return entry.command == command; });
    return found != entries.end() ? &*found : nullptr;
}

const Entry* forPresetItem(int item)
{
    const auto& entries = table();
    // Entries without a menu item hold 0, so asking for item 0 must find nothing rather than the
    // first of those.
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [item](const Entry& entry) { return item != 0 && entry.presetItem == item; });
    return found != entries.end() ? &*found : nullptr;
}

juce::String keyText(const Entry& entry)
{
    if (entry.keys.empty())
        return {};
    // The framework writes "ctrl + shift + S"; menus show "Ctrl+Shift+S".
    return entry.keys.front()
        .getTextDescription()
        .replace("ctrl + ", "Ctrl+")
        .replace("shift + ", "Shift+")
        .replace("alt + ", "Alt+")
        .replace("command + ", "Cmd+");
}

juce::PopupMenu::Item menuItem(int id, const juce::String& text, const Entry* shortcut, bool enabled)
{
    juce::PopupMenu::Item item(text);
    item.itemID = id;
    item.isEnabled = enabled;
    if (shortcut != nullptr)
        item.shortcutKeyDescription = keyText(*shortcut);
    return item;
}
} // namespace Velorix::EditorShortcuts

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Velorix
{
// The editor's keyboard commands: their ids for the framework's command
// manager, names, default keys and, for the preset commands, the File-menu
// item each one carries out.
namespace EditorShortcuts
{
enum Command : juce::CommandID
{
    save = 0x7601,
    saveAs,
    rename,
    refresh,
    exportPreset,
    importPreset,
    copyParameters,
    pasteParameters,
    undo,
    redo,
    quit,
    firstPage,
    lastPage = firstPage + 5
};

struct Entry
{
    juce::CommandID command;
    juce::String name;
    std::vector<juce::KeyPress> keys;
    // The preset command's File-menu item it carries out, 0 for none.
    int presetItem = 0;
};

// Every command in the order the menus list them.
const std::vector<Entry>& table();
const Entry* find(juce::CommandID command);
// The command that carries out a preset command's menu item, or null.
const Entry* forPresetItem(int item);
// The text a menu shows beside its item for the command's first key
// ("Ctrl+S"), empty when it has none.
juce::String keyText(const Entry& entry);
// A menu item with the key of `shortcut` (none when null) beside its text.
juce::PopupMenu::Item menuItem(int id, const juce::String& text, const Entry* shortcut, bool enabled = true);
} // namespace EditorShortcuts
} // namespace Velorix

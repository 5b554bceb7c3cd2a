/*
 * Runs the editor's commands from one table: buildTable joins an id to its name, keys and handler,
 * and find looks it up again for menus, for the manager's questions and for perform. A key, a menu
 * item or invoke goes to the command manager, which asks getCommandInfo whether the command is
 * active and then has perform run its handler. Handlers work on the command groups held as
 * members, on the model, or on the window when there is one. What is selected is read when a
 * command runs, not when the table is built. The table must be complete before the manager
 * registers it.
 */
#include "EditorCommands.h"

namespace Velorix
{
namespace
{
// The framework maps this modifier to Cmd on macOS and to Ctrl elsewhere, so one table serves
// both.
constexpr auto ctrl = juce::ModifierKeys::commandModifier;
constexpr auto shift = juce::ModifierKeys::shiftModifier;

juce::KeyPress key(int code, int modifiers = 0)
{
    // A text character of 0 matches whatever character the keyboard reports, so only the key code
    // and modifiers decide.
    return juce::KeyPress(code, juce::ModifierKeys(modifiers), 0);
}

EditorCommands::Entry command(juce::CommandID id, juce::String name, std::vector<juce::KeyPress> keys,
                              std::function<void()> run, std::function<bool()> active = {},
                              std::function<bool()> listed = {})
{
    // The braces fill Entry in the order of its fields. `active` and `listed` have the same type,
    // so swapping them would still compile.
    return {id, std::move(name), std::move(keys), std::move(run), std::move(active), std::move(listed)};
}

using namespace CommandIds;
} // namespace

// Makes the file steps itself and hands them on as `owned`; the settings reach both the file steps
// and the library commands.
EditorCommands::EditorCommands(ParameterModel& parameterModel, juce::PropertiesFile* settings, CommandHost& host,
                               Window* windowToUse, std::vector<PageShortcut> pages)
    : EditorCommands(parameterModel, settings, std::make_unique<FileSteps>(settings), nullptr, host, windowToUse, pages)
{
}

// Borrows the caller's file steps, which must outlive this object. ownFiles stays null, and so do
// the settings the library commands get.
EditorCommands::EditorCommands(ParameterModel& parameterModel, FileSteps& givenFiles, CommandHost& host,
                               Window* windowToUse, std::vector<PageShortcut> pages)
    : EditorCommands(parameterModel, nullptr, nullptr, &givenFiles, host, windowToUse, pages)
{
}

// One of `owned` and `givenFiles` must be non-null, since `files` binds to whichever is there.
// Members are initialised in the order the class declares them: ownFiles before `files`, `files`
// before the groups that take it, and the preset and library commands before compareCommands,
// which takes both. The block lambda looks at `selection` when called, so a page may set it later;
// until then the block is 1.
EditorCommands::EditorCommands(ParameterModel& parameterModel, juce::PropertiesFile* settings,
                               std::unique_ptr<FileSteps> owned, FileSteps* givenFiles, CommandHost& host,
                               Window* windowToUse, const std::vector<PageShortcut>& pages)
    : model(parameterModel), window(windowToUse), ownFiles(std::move(owned)),
      files(givenFiles != nullptr ? *givenFiles : *ownFiles),
      presetCommands(model.getService(), files, host,
                     [this] { return selection.block ? selection.block() : int32_t(1); }),
      cabinetCommands(model.getService(), files, host), backupCommands(model.getService(), files, host),
      libraryCommands(model, settings, files, host, presetCommands),
      compareCommands(model, host, presetCommands, libraryCommands)
{
    // A paste is one step of the undo history.
    presetCommands.beforePaste = [this](const VelorixEditorService::CopiedParameterData& data)
    {
        // Reduces the copied values to id and value pairs for a single recordStep call: three
        // copied parameters give one call with three pairs, so one undo takes back all three.
        std::vector<std::pair<int32_t, double>> changes;
        for (const auto& [id, value] : data.values)
            changes.emplace_back(id, value.value);
        model.recordStep(changes);
    };
    // Nothing a write replaces on the unit is lost: the library keeps it.
    presetCommands.keepReplacedFirst = [this](int slot, std::function<void()> write)
    { libraryCommands.keepSlotThen(slot, std::move(write)); };
    // Registration calls getAllCommands and getCommandInfo, which read `entries`; with the table
    // still empty, no command and no default key would be known to the manager. It also runs the
    // `active` checks, so the command groups must exist by now.
    buildTable(pages);
    manager.registerAllCommandsForTarget(this);
    // Sends commands straight here instead of searching from the focused component;
    // getNextCommandTarget returns null, so the search ends here too.
    manager.setFirstCommandTarget(this);
}

EditorCommands::~EditorCommands()
{
    // The manager is a member and still exists during this body; it must not keep pointing at a
    // target that is being destroyed.
    manager.setFirstCommandTarget(nullptr);
}

// An empty `active` or `listed` places no condition. A false `active` greys the item and blocks
// its key, while a false `listed` only hides it from menus: Paste Parameters is hidden while
// nothing is copied, yet its key still reaches pasteParameters. Leave Compare uses one condition
// for both. Save Preset picks its target when it runs: a running comparison comes first, then
// library mode, then the unit's preset.
void EditorCommands::buildTable(const std::vector<PageShortcut>& pages)
{
    // These short names are references to members, so the lambdas that capture them refer to the
    // members themselves and stay valid after this function returns.
    auto& p = presetCommands;
    auto& c = cabinetCommands;
    auto& b = backupCommands;
    auto& l = libraryCommands;
    auto& a = compareCommands;
    // clang-format off
    entries = {
        command(about,                  "About...",                      {},                                 [this] { inWindow([](Window& w) { w.showAbout(); }); }),
        command(updateFirmware,         "Update Firmware",               {},                                 [&b] { b.startFirmwareUpdate(false); }),
        command(updateFirmwareFromFile, "Update Firmware from File",     {},                                 [&b] { b.startFirmwareUpdate(true); }),
        command(undo,                   "Undo",                          {key('z', ctrl)},                   [this] { model.undo(); }, [this] { return model.canUndo(); }),
        command(redo,                   "Redo",                          {key('z', ctrl | shift), key('y', ctrl)}, [this] { model.redo(); }, [this] { return model.canRedo(); }),
        command(quit,                   "Quit",                          {key('q', ctrl)},                   [this] { inWindow([](Window& w) { w.closeWindow(); }); }),

        command(refreshPreset,          "Refresh Current Preset",        {key(juce::KeyPress::F5Key)},       [&p] { p.refresh(); }, [&l] { return !l.inLibraryMode(); }),
        command(renamePreset,           "Rename Preset",                 {key(juce::KeyPress::F2Key)},       [this, &p] { p.rename(selectedPreset()); }),
        command(savePreset,             "Save Preset",                   {key('s', ctrl)},                   [&p, &l, &a] { a.comparing() ? a.save() : l.inLibraryMode() ? l.save() : p.save(); }),
        command(savePresetAs,           "Save Preset To Location...",    {key('s', ctrl | shift)},           [&p, &l] { l.inLibraryMode() ? l.storeToSlot() : p.saveAs(); }, [&a] { return !a.comparing(); }),
        command(exportPreset,           "Export Preset To File",         {key('e', ctrl)},                   [this, &p] { p.exportPreset(selectedPreset()); }),
        command(importPreset,           "Import Preset From File",       {key('i', ctrl)},                   [this, &p] { p.importPreset(selectedPreset()); }),
        command(copyParameters,         "Copy Current Block Parameters", {key('c', ctrl)},                   [&p] { p.copyParameters(); }),
        command(pasteParameters,        "Paste Parameters",              {key('v', ctrl)},                   [&p] { p.pasteParameters(); }, {}, [&p] { return p.holdsCopiedParameters(); }),
        command(openPresetManager,      "Preset Manager",                {},                                 [&p] { p.openPresetManager(); }),

        command(importCabinet,          "Import Cabinet From File",      {},                                 [this, &c] { c.importCabinet(selectedCabinet()); }),
        command(exportCabinet,          "Export Cabinet To File",        {},                                 [this, &c] { c.exportCabinet(selectedCabinet()); }),
        command(renameCabinet,          "Rename Cabinet",                {},                                 [this, &c] { c.renameCabinetByDialog(selectedCabinet()); }),
        command(copyCabinet,            "Copy Cabinet To Location",      {},                                 [this, &c] { c.copyCabinet(selectedCabinet()); }),
        command(importCabinetToPreset,  "Load Cabinet From File",        {},                                 [&c] { c.importCabinet(-1); }),

        command(backUp,                 "Backup",                        {},                                 [&b] { b.startBackup(); }),
        command(restore,                "Restore",                       {},                                 [&b] { b.startRestore(); }),

        command(openPresetFile,         "Open Preset File...",           {key('o', ctrl)},                   [&l] { l.openPresetFile(); }),
        command(addCurrentToLibrary,    "Add to Library",                {},                                 [&l] { l.addCurrent(); }),
        command(addSlotToLibrary,       "Add Slot to Library",           {},                                 [this, &l] { l.addSlot(selectedPreset()); }),
        command(addUnitToLibrary,       "Add Whole Unit to Library",     {},                                 [&l] { l.addUnit(); }),
        command(storeToSlot,            "Store to Slot...",              {},                                 [&l] { l.storeToSlot(); }),
        command(openCompare,            "Compare...",                    {key('k', ctrl)},                   [&a] { a.openView(); }),
        command(switchCompared,         "A/B",                           {key('b', ctrl)},                   [&a] { a.toggle(); }, [&a] { return a.comparing(); }),
        command(leaveCompare,           "Leave Compare",                 {key('l', ctrl)},                   [&a] { a.leave(); }, [&a] { return a.comparing(); }, [&a] { return a.comparing(); }),
        command(leaveLibraryMode,       "Back to the Unit",              {},                                 [&l] { l.leave(); }, [&l] { return l.inLibraryMode(); }, [&l] { return l.inLibraryMode(); }),
    };
    // clang-format on
    for (size_t index = 0; index < pages.size(); ++index)
    {
        // Copied into the handler, since the loop's index is gone when the command runs. The third
        // page has index 2, gets the id firstPage + 2 and calls showPage(2), so the order of
        // `pages` must be the window's own page order.
        const int page = int(index);
        entries.push_back(command(firstPage + page, pages[index].name, {pages[index].key},
                                  [this, page] { inWindow([page](Window& w) { w.showPage(page); }); }));
    }
}

const CommandIds::MenuList& EditorCommands::fileMenu()
{
    // Built at the first call and kept, so the returned reference stays valid. The closing
    // separator sets apart whatever is added to the same menu afterwards.
    static const MenuList items{about, updateFirmware, updateFirmwareFromFile, undo, redo, quit, separator};
    return items;
}

const CommandIds::MenuList& EditorCommands::presetMenu()
{
    // Leave Library Mode and Leave Compare appear only in their modes, and A/B stays visible but
    // greyed outside a comparison.
    static const MenuList items{refreshPreset,   renamePreset, separator,           savePreset,       savePresetAs,
                                separator,       exportPreset, importPreset,        separator,        copyParameters,
                                pasteParameters, separator,    addCurrentToLibrary, addSlotToLibrary, leaveLibraryMode,
                                separator,       openCompare,  switchCompared,      leaveCompare};
    return items;
}

const CommandIds::MenuList& EditorCommands::cabinetMenu()
{
    static const MenuList items{importCabinet, exportCabinet, renameCabinet, copyCabinet};
    return items;
}

const CommandIds::MenuList& EditorCommands::backupMenu()
{
    static const MenuList items{backUp, restore};
    return items;
}

const CommandIds::MenuList& EditorCommands::libraryMenu()
{
    // Outside library mode the third item drops out and the separator follows Store to Slot
    // directly.
    static const MenuList items{openPresetFile, storeToSlot, leaveLibraryMode, separator,
                                addCurrentToLibrary, addUnitToLibrary};
    return items;
}

const EditorCommands::Entry* EditorCommands::find(juce::CommandID id) const
{
    // The first match wins, so ids must be unique, page ids included. The pointer stays valid
    // because `entries` changes only while the constructor runs.
    for (const auto& entry : entries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

juce::String EditorCommands::keyText(const juce::KeyPress& keyPress)
{
    // The framework writes "ctrl + shift + S"; menus show "Ctrl+Shift+S".
    return keyPress.getTextDescription()
        .replace("ctrl + ", "Ctrl+")
        .replace("shift + ", "Shift+")
        .replace("alt + ", "Alt+")
        .replace("command + ", "Cmd+");
}

void EditorCommands::addToMenu(juce::PopupMenu& menu, const CommandIds::MenuList& items)
{
    // Separators are ids in the same list, so they are handled before the lookup.
    for (const auto id : items)
    {
        if (id == separator)
        {
            menu.addSeparator();
            continue;
        }
        const auto* entry = find(id);
        // An id without an entry is skipped silently. A command that is listed but inactive is
        // still added, and the manager's answer greys it.
        if (entry == nullptr || (entry->listed && !entry->listed()))
            continue;
        menu.addCommandItem(&manager, id);
        // The item is the menu's last; it shows the first key the manager
        // maps to the command, written as menus write keys.
        const auto keys = manager.getKeyMappings()->getKeyPressesAssignedToCommand(id);
        if (keys.isEmpty())
            continue;
        // The menu offers its items through an iterator, so the walk runs to the end to reach the
        // one just added.
        juce::PopupMenu::Item* last = nullptr;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            last = &it.getItem();
        // The id check covers a command the manager does not know, for which no item was added.
        // Redo has two default keys and shows the first, Ctrl+Shift+Z off macOS, not Ctrl+Y.
        if (last != nullptr && last->itemID == id)
            last->shortcutKeyDescription = keyText(keys.getReference(0));
    }
}

void EditorCommands::showMenu(const CommandIds::MenuList& items, juce::Component* anchor)
{
    juce::PopupMenu menu;
    addToMenu(menu, items);
    auto options = juce::PopupMenu::Options();
    options = anchor != nullptr ? options.withTargetComponent(anchor) : options.withMousePosition();
    // Returns while the menu is open. The framework keeps its own copy of the items, so the local
    // `menu` may go; what is listed was settled at opening.
    menu.showMenuAsync(options);
}

bool EditorCommands::invoke(juce::CommandID id)
{
    // With false the handler runs before this returns, not through a posted message. Handlers that
    // open a dialog still return before it is answered.
    return manager.invokeDirectly(id, false);
}

int EditorCommands::selectedPreset() const
{
    // The selected row, or the current preset when no row is selected.
    const int selected = selection.preset ? selection.preset() : -1;
    // Row 0 is a real selection, hence >= 0. With -1 selected and the unit on index 4, the result
    // is 4.
    return selected >= 0 ? selected : model.getService().getCurrentPresetIndex();
}

int EditorCommands::selectedCabinet() const
{
    // Unlike selectedPreset this has no fallback: -1 goes on to the cabinet command, the same
    // value Load Cabinet From File passes on purpose.
    return selection.cabinet ? selection.cabinet() : -1;
}

void EditorCommands::inWindow(const std::function<void(Window&)>& action) const
{
    // Without a window, About, Quit and the page commands do nothing, though they still count as
    // performed.
    if (window != nullptr)
        action(*window);
}

// --- ApplicationCommandTarget ---

void EditorCommands::getAllCommands(juce::Array<juce::CommandID>& ids)
{
    // The manager reads this list at registration, so an entry added to the table later would be
    // unknown to it.
    for (const auto& entry : entries)
        ids.add(entry.id);
}

void EditorCommands::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    // An unknown id leaves `info` untouched, which the framework reads as disabled when it checks
    // a command.
    const auto* entry = find(id);
    if (entry == nullptr)
        return;
    // The name serves as description too. The flags of 0 mean enabled, so only the `active` check
    // below can disable the command.
    info.setInfo(entry->name, entry->name, "File", 0);
    for (const auto& keyPress : entry->keys)
        info.addDefaultKeypress(keyPress.getKeyCode(), keyPress.getModifiers());
    // Asked afresh at each query, so Undo follows the history without being registered again.
    if (entry->active)
        info.setActive(entry->active());
}

bool EditorCommands::perform(const InvocationInfo& info)
{
    const auto* entry = find(info.commandID);
    if (entry == nullptr)
        return false;
    // `active` is not checked here: the manager does that before it calls perform, and a direct
    // call would skip it. The true returned means the command was found, not that its work
    // succeeded.
    entry->run();
    return true;
}
} // namespace Velorix

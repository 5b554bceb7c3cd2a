#pragma once

#include "BackupCommands.h"
#include "CabinetCommands.h"
#include "CommandHost.h"
#include "CommandIds.h"
#include "CompareCommands.h"
#include "FileSteps.h"
#include "LibraryCommands.h"
#include "ParameterModel.h"
#include "PresetCommands.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Velorix
{
// The editor's commands, owned once at the window's level: the preset,
// cabinet, backup and firmware commands with the file steps they share,
// undo and redo, the pages and the window's own. One table gives each
// command its id, name, keys and handler; the command manager it owns is
// the one dispatch for keys, menus and buttons. Message thread only.
class EditorCommands : public juce::ApplicationCommandTarget
{
public:
    // What only the window can do.
    class Window
    {
    public:
        virtual ~Window() = default;
        virtual void showPage(int index) = 0;
        virtual void closeWindow() = 0;
        virtual void showAbout() = 0;
    };

    // A page's command: its name in the key list and its key.
    struct PageShortcut
    {
        juce::String name;
        juce::KeyPress key;
    };

    // What the commands act on, as the pages tell it; each may be empty.
    struct Selection
    {
        // The preset list's selected row, -1 for none.
        std::function<int()> preset;
        // The edit page's selected block.
        std::function<int32_t()> block;
        // The cabinets page's selected slot, -1 for none.
        std::function<int()> cabinet;
    };

    struct Entry
    {
        juce::CommandID id;
        juce::String name;
        std::vector<juce::KeyPress> keys;
        std::function<void()> run;
        // Whether the command can run now (always when empty).
        std::function<bool()> active;
        // Whether a menu lists it now (always when empty).
        std::function<bool()> listed;
    };

    // The model, the host and the window (when given) must outlive the
    // commands; `settings` may be null.
    EditorCommands(ParameterModel& model, juce::PropertiesFile* settings, CommandHost& host, Window* window = nullptr,
                   std::vector<PageShortcut> pages = {});
    // The same with the file steps given (tests answer their choosers).
    EditorCommands(ParameterModel& model, FileSteps& files, CommandHost& host, Window* window = nullptr,
                   std::vector<PageShortcut> pages = {});
    ~EditorCommands() override;

    EditorCommands(const EditorCommands&) = delete;
    EditorCommands& operator=(const EditorCommands&) = delete;

    // The menus' lists of commands.
    static const CommandIds::MenuList& fileMenu();
    static const CommandIds::MenuList& presetMenu();
    static const CommandIds::MenuList& cabinetMenu();
    static const CommandIds::MenuList& backupMenu();
    static const CommandIds::MenuList& libraryMenu();

    // Appends the listed commands of `items` to `menu` with their keys.
    void addToMenu(juce::PopupMenu& menu, const CommandIds::MenuList& items);
    // Shows `items` as a menu attached to `anchor` (at the mouse when null)
    // without waiting; the chosen command runs through the manager.
    void showMenu(const CommandIds::MenuList& items, juce::Component* anchor);
    // Runs a command now, as its key would; false when it cannot run.
    bool invoke(juce::CommandID id);

    const std::vector<Entry>& table() const { return entries; }
    const Entry* find(juce::CommandID id) const;
    // The text a menu shows beside a command for its first key ("Ctrl+S").
    static juce::String keyText(const juce::KeyPress& key);

    juce::ApplicationCommandManager& getManager() { return manager; }
    Selection selection;
    PresetCommands& presets() { return presetCommands; }
    CabinetCommands& cabinets() { return cabinetCommands; }
    BackupCommands& backups() { return backupCommands; }
    LibraryCommands& library() { return libraryCommands; }
    CompareCommands& compare() { return compareCommands; }
    FileSteps& fileSteps() { return files; }

    // --- ApplicationCommandTarget ---
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands(juce::Array<juce::CommandID>& ids) override;
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform(const InvocationInfo& info) override;

private:
    EditorCommands(ParameterModel& model, juce::PropertiesFile* settings, std::unique_ptr<FileSteps> ownFiles,
                   FileSteps* givenFiles, CommandHost& host, Window* window, const std::vector<PageShortcut>& pages);

    void buildTable(const std::vector<PageShortcut>& pages);
    int selectedPreset() const;
    int selectedCabinet() const;
    void inWindow(const std::function<void(Window&)>& action) const;

    ParameterModel& model;
    Window* window;
    std::unique_ptr<FileSteps> ownFiles;
    FileSteps& files;
    PresetCommands presetCommands;
    CabinetCommands cabinetCommands;
    BackupCommands backupCommands;
    LibraryCommands libraryCommands;
    CompareCommands compareCommands;
    std::vector<Entry> entries;
    juce::ApplicationCommandManager manager;
};
} // namespace Velorix

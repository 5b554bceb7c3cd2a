#pragma once

#include "SlotLook.h"
#include "CommandHost.h"
#include "FileSteps.h"
#include "VelorixEditorService.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <mutex>

namespace Velorix
{
// The edit page's preset commands: the page's items of the File menu and
// of the preset list's menu, SAVE, SAVE AS, rename, refresh, preset import
// and export, copying and pasting a block's parameters, and the preset
// manager. Each runs on the message thread, asks the user what it needs
// without waiting, starts one service operation and reports a failure
// through the host.
class PresetCommands
{
public:
    using Host = CommandHost;

    enum MenuItem
    {
        renameItem = 1,
        saveItem = 2,
        saveAsItem = 3,
        exportItem = 4,
        importItem = 5,
        refreshItem = 6,
        copyItem = 7,
        pasteItem = 8
    };

    // What a step that would drop the current preset's unsaved edits asks.
    static constexpr const char* discardTitle = "Discard changes?";
    static constexpr const char* discardText =
        "The current preset has been modified. Do you want to discard the changes?";
    static constexpr const char* importNotice =
        "I understand that presets may contain third-party cabinet impulse data. I agree to only import presets "
        "that contain third-party cabinet impulses that I already own.";
    static constexpr const char* exportNotice =
        "I understand that presets may contain third-party cabinet impulse data. I agree not to share any presets "
        "that I export with anyone that does not also own the right to any third party impulse data contained "
        "within it.";

    // `selectedBlock` tells the block whose parameters are copied.
    PresetCommands(VelorixEditorService& service, FileSteps& files, Host& host,
                   std::function<int32_t()> selectedBlock);

    // `given` with the page's items appended ("Paste Parameters" only while
    // parameters are held).
    juce::PopupMenu buildMenu(const juce::PopupMenu& given) const;
    // Carries out item 1 to 8 for the preset at `index` (-1: none); false
    // for any other id.
    bool run(int id, int index);

    void refresh();
    void save();
    void saveAs();
    void rename(int index);
    void importPreset(int index);
    void exportPreset(int index);
    void copyParameters();
    void pasteParameters();
    // The preset manager; SAVE starts the reorder when the service is Ready.
    void openPresetManager();

    // Whether a copy is held (any thread).
    bool holdsCopiedParameters() const;

    // Told of a paste just before it is sent (message thread).
    std::function<void(const VelorixEditorService::CopiedParameterData&)> beforePaste;

private:
    bool readPresetEntries(juce::StringArray& numbers, juce::StringArray& names, std::vector<SlotLook>* displays);
    void saveToLocation(int slot, const juce::String& name);
    void importFrom(const juce::File& file, int index);
    void startReorder(const std::vector<int>& fromOrder, const std::vector<int>& toOrder);
    void runReorder(const std::vector<int>& fromOrder, const std::vector<int>& toOrder);

    VelorixEditorService& service;
    FileSteps& files;
    Host& host;
    std::function<int32_t()> selectedBlock;

    mutable std::mutex copiedLock;
    VelorixEditorService::CopiedParameterData copiedParameters;
};
} // namespace Velorix

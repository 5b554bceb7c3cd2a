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
// The preset commands: SAVE, SAVE AS, rename, refresh, preset import and
// export, copying and pasting a block's parameters, the preset manager and
// the question before unsaved edits are dropped. Each runs on the message thread, asks the user what it needs
// without waiting, starts one service operation and reports a failure
// through the host.
class PresetCommands
{
public:
    using Host = CommandHost;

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
    PresetCommands(VelorixEditorService& service, FileSteps& files, Host& host, std::function<int32_t()> selectedBlock);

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

    // Runs `discard` at once when the current preset has no unsaved edits,
    // otherwise only once the user chose to discard them.
    void askDiscardChanges(std::function<void()> discard);
    // The "Discard changes?" question; `discard` runs for Discard.
    void confirmDiscard(std::function<void()> discard);

    // Whether a copy is held (any thread).
    bool holdsCopiedParameters() const;

    // Keeps the preset stored in a slot before a write replaces it, then
    // runs the write (message thread); when empty the write runs at once.
    std::function<void(int slot, std::function<void()> write)> keepReplacedFirst;

    // Told of a paste just before it is sent (message thread).
    std::function<void(const VelorixEditorService::CopiedParameterData&)> beforePaste;

private:
    bool readPresetEntries(juce::StringArray& numbers, juce::StringArray& names, std::vector<SlotLook>* displays);
    void saveToLocation(int slot, const juce::String& name);
    void importFrom(const juce::File& file, int index);
    void replacing(int slot, std::function<void()> write);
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

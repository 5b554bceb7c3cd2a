#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Velorix
{
// The one id space of the editor's commands: every menu item, key and
// button that runs a command names it by one of these.
namespace CommandIds
{
enum : juce::CommandID
{
    about = 0x7601,
    updateFirmware,
    updateFirmwareFromFile,
    undo,
    redo,
    quit,

    refreshPreset,
    renamePreset,
    savePreset,
    savePresetAs,
    exportPreset,
    importPreset,
    copyParameters,
    pasteParameters,
    openPresetManager,

    importCabinet,
    exportCabinet,
    renameCabinet,
    copyCabinet,
    importCabinetToPreset,

    backUp,
    restore,

    openPresetFile,
    addCurrentToLibrary,
    addSlotToLibrary,
    addUnitToLibrary,
    storeToSlot,
    leaveLibraryMode,

    openCompare,
    switchCompared,
    leaveCompare,

    // Showing page N is firstPage + N.
    firstPage = 0x7680
};

// In a menu's list of commands: a separator line.
constexpr juce::CommandID separator = 0;

using MenuList = std::vector<juce::CommandID>;
} // namespace CommandIds
} // namespace Velorix

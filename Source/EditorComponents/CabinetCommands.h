#pragma once

#include "CommandHost.h"
#include "FileSteps.h"
#include "VelorixEditorService.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// The edit page's user cabinet commands: rename (in place and by dialog),
// copy to another slot, import from a cabinet or impulse file (into a slot,
// or into the current preset), and export to a cabinet file. Each runs on
// the message thread and reports a failure through the host.
class CabinetCommands
{
public:
    CabinetCommands(VelorixEditorService& service, FileSteps& files, CommandHost& host);

    void renameCabinet(int index, const juce::String& name);
    void renameCabinetByDialog(int index);
    void copyCabinet(int index);
    // A negative target sends the cabinet to the current preset.
    void importCabinet(int target);
    void exportCabinet(int index);

    // A cabinet from a file: a ".cab" file (any letter case) as written, any
    // other file as an impulse named after the file. The text of the
    // failure, or empty.
    static juce::String readCabinetFrom(const juce::File& file, VelorixData::Cabinet& cabinet);
    // All samples 0 but 1.0 at the start of each channel, no name.
    static VelorixData::Cabinet freshCabinet();

private:
    // A negative target is the current preset.
    void sendCabinet(int target, const VelorixData::Cabinet& cabinet);
    void writeExport(const juce::File& file, const VelorixData::Cabinet& cabinet);

    VelorixEditorService& service;
    FileSteps& files;
    CommandHost& host;
};
} // namespace Velorix

#pragma once

#include "CabinetHandler.h"
#include "CommandHost.h"
#include "FileSteps.h"
#include "ResponseCurveView.h"
#include "VelorixEditorService.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// The user cabinet commands of the cabinets page (and the edit page's
// import into the current preset): rename (in place and by dialog), copy to
// another slot, import from a cabinet or impulse file, export to a cabinet
// file, and reading a selected slot's response. Each runs on the message
// thread, asks without waiting and reports a failure through the host.
class CabinetCommands : public CabinetHandler
{
public:
    static constexpr const char* loadToTitle = "Load Cabinet To...";

    CabinetCommands(VelorixEditorService& service, FileSteps& files, CommandHost& host);

    void renameCabinet(int index, const juce::String& name) override;
    void renameCabinetByDialog(int index) override;
    void copyCabinet(int index) override;
    // A negative target sends the cabinet to the current preset.
    void importCabinet(int target) override;
    void exportCabinet(int index) override;
    // Loads a cabinet or impulse file the player opened from the desktop
    // into a user cabinet: `slot`, or when it is negative the one the player
    // picks with a name in the slot dialog. Nothing is written before the
    // player confirms on the impulse's preview.
    void loadFileIntoSlot(const juce::File& file, int slot);
    // Reads the slot's samples; `onResponses` gets its traces on the message
    // thread, or none when the unit was busy.
    void cabinetSelected(int index) override;

    using Responses = std::function<void(int index, std::vector<ResponseCurveView::Trace> traces, bool busy)>;
    Responses onResponses;

    // A cabinet from a file: a ".cab" file (any letter case) as written, any
    // other file as an impulse named after the file. The text of the
    // failure, or empty.
    static juce::String readCabinetFrom(const juce::File& file, VelorixData::Cabinet& cabinet);
    // All samples 0 but 1.0 at the start of each channel, no name.
    static VelorixData::Cabinet freshCabinet();

private:
    // A negative target is the current preset.
    void sendCabinet(int target, const VelorixData::Cabinet& cabinet);
    void copyTo(int index, int target, const std::string& name);
    void importFrom(const juce::File& file, int target);
    // Every slot as "number - name" into `lines`, reported as "Failed to get
    // preset info" when one cannot be read.
    bool slotLines(juce::StringArray& lines);
    // Reads a cabinet from `file` (readCabinetFrom); a failure is logged and
    // shown.
    bool readReporting(const juce::File& file, VelorixData::Cabinet& cabinet);
    // Shows the cabinet's response for `target` (negative: the current
    // preset); LOAD sends it there.
    void confirmInto(int target, const VelorixData::Cabinet& cabinet);
    // Hands the traces of a selected slot (and of the preset's own cabinet)
    // to the page. Worker thread, inside the slot's read.
    void sendResponses(int index, const VelorixData::Cabinet& userCabinet, bool withPresetCabinet,
                       const std::string& presetCabinetName);

    VelorixEditorService& service;
    FileSteps& files;
    CommandHost& host;
};
} // namespace Velorix

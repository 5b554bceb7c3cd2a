#pragma once

#include "EditorCommands.h"
#include "FileArguments.h"
#include "ParameterModel.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace Velorix
{
// Opens a file the desktop handed the editor (its command line, a second
// start): a preset in library mode on the edit page, a cabinet on the
// cabinets page for the player to load into a slot once the unit is ready,
// a backup in the library. Message thread only.
class FileOpener : private ParameterModel::Listener
{
public:
    // The model and the commands must outlive the opener; `showPage` shows
    // a page of the page table by index.
    FileOpener(ParameterModel& model, EditorCommands& commands, std::function<void(int page)> showPage);
    ~FileOpener() override;

    FileOpener(const FileOpener&) = delete;
    FileOpener& operator=(const FileOpener&) = delete;

    // Checks `file` again (FileArguments) and opens it; anything else is
    // logged and left.
    void open(const juce::File& file);

    // Shows a backup as a read-only collection in the library; until the
    // library page provides it, the window shows that page if there is one.
    std::function<void(const juce::File&)> showArchiveInLibrary;

    // The cabinet file that waits for the unit to be ready (null when none).
    const juce::File& getWaitingCabinet() const { return waitingCabinet; }

    // The index of the page titled `title` in the page table, -1 when there
    // is none.
    static int pageIndexOf(const char* title);

private:
    void modelUpdated(const PendingUpdates& changes) override;
    // Hands the waiting cabinet to the cabinet commands once the unit is ready.
    void offerWaitingCabinet();

    ParameterModel& model;
    EditorCommands& commands;
    std::function<void(int)> showPage;
    juce::File waitingCabinet;
};
} // namespace Velorix

#pragma once

#include "CommandHost.h"
#include "FileSteps.h"
#include "OptionsDialog.h"
#include "VelorixEditorService.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Velorix
{
// The edit page's whole-unit commands: back the unit up into a file,
// restore it from one, and update its firmware from the built-in archive or
// a chosen file. Each runs on the message thread, asks for the file and the
// options, starts the service's operation and reports a failure through the
// host; progress reaches the host from the service's worker.
class BackupCommands
{
public:
    BackupCommands(VelorixEditorService& service, FileSteps& files, CommandHost& host);

    void startBackup();
    void startRestore();
    void startFirmwareUpdate(bool fromFile);

    // "Velorix Backup 2024-03-05 14_07.vbu" for that local time.
    static juce::String backupFileName(const juce::Time& time);
    // The options a restore of the archive offers, bound to `options`.
    static std::vector<DialogOption> restoreChoices(const VelorixData::Archive& archive,
                                                    VelorixEditorService::RestoreOptions& options);
    // The factory options a firmware update with the archive offers.
    static std::vector<DialogOption> updateChoices(const VelorixData::Archive& archive,
                                                   VelorixEditorService::RestoreOptions& options);

private:
    // Runs the options dialog when there is anything to choose; false when
    // the user cancelled.
    static bool chooseOptions(const std::vector<DialogOption>& choices, const juce::String& title,
                              const juce::String& prompt);
    VelorixEditorService::Progress progressToHost();

    VelorixEditorService& service;
    FileSteps& files;
    CommandHost& host;
};
} // namespace Velorix

#pragma once

#include "BackupHandler.h"
#include "CommandHost.h"
#include "FileSteps.h"
#include "OptionsDialog.h"
#include "VelorixEditorService.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace Velorix
{
// The whole-unit commands of the backup page and the File menu: back the
// unit up into a file, restore it from one, and update its firmware from the
// built-in archive or a chosen file. Each runs on the message thread, asks
// for the file and the options without waiting, starts the service's
// operation and reports a failure through the host; progress reaches the
// host from the service's worker.
class BackupCommands : public BackupHandler
{
public:
    // Safety backups go into `safetyFolder`.
    BackupCommands(VelorixEditorService& service, FileSteps& files, CommandHost& host,
                   juce::File safetyFolder = defaultSafetyFolder());

    static juce::File defaultSafetyFolder();

    void startBackup() override;
    void startRestore() override;
    void startFirmwareUpdate(bool fromFile) override;

    // "Velorix Backup 2024-03-05 14_07.vbu" for that local time.
    static juce::String backupFileName(const juce::Time& time);
    // The options a restore of the archive offers, bound to `options`.
    static std::vector<DialogOption> restoreChoices(const VelorixData::Archive& archive,
                                                    VelorixEditorService::RestoreOptions& options);
    // The factory options a firmware update with the archive offers.
    static std::vector<DialogOption> updateChoices(const VelorixData::Archive& archive,
                                                   VelorixEditorService::RestoreOptions& options);
    // Whether an update with these options puts factory presets or cabinets
    // over the unit's own, so that a safety backup is offered first.
    static bool updateResetsContents(const VelorixData::Archive& archive,
                                     const VelorixEditorService::RestoreOptions& options);

    static constexpr const char* safetyBackupLabel = "Safety backup of the unit first";
    static constexpr const char* safetyFailedTitle = "Safety Backup Failed";
    // Said in the update's options when the unit cannot be backed up first.
    static constexpr const char* noBackupNote =
        "The unit cannot be backed up now, so its own presets, cabinets and globals are kept unless you tick them.";

    // What the end of a restore or update says.
    struct EndTexts
    {
        juce::String title;  // the box's title on success
        juce::String done;   // success
        juce::String failed; // failure, before the service's error
    };
    // The end's box: success or failure, and where the safety backup is
    // (or that none was taken).
    static juce::String endReport(const EndTexts& texts, bool failed, const juce::String& error,
                                  const juce::File& safetyBackup);

private:
    // What a restore or update carries from one step to the next.
    struct Choice
    {
        VelorixData::Archive archive;
        VelorixEditorService::RestoreOptions options{true, true, true, true};
        bool safetyBackup = true;
    };

    void backUpInto(const juce::File& file);
    void restoreFrom(const juce::File& file);
    void updateWith(const std::shared_ptr<Choice>& choice);
    // "Failed to save backup:" with the system's reason on the next line.
    static juce::String failureText(const juce::String& text, const juce::String& reason);

    using Start = std::function<void(const juce::File& safetyBackup)>;
    using CanStart = std::function<bool()>;
    // Takes the safety backup, then runs `start` on the message thread with
    // its file; when it fails, asks whether to go on without one (`start`
    // then gets no file), but only when `canStart` says the operation could
    // start. `operation` names what follows ("restore").
    void afterSafetyBackup(const juce::String& operation, CanStart canStart, Start start);
    void askToGoOnWithout(const juce::String& operation, const juce::String& reason, const CanStart& canStart,
                          Start start);
    // The service's completion of a restore or update: the box that says
    // how it ended and names the safety backup (worker thread).
    VelorixEditorService::Done reportEnd(const EndTexts& texts, const juce::File& safetyBackup);
    void restore(const VelorixData::Archive& archive, VelorixEditorService::RestoreOptions options,
                 const juce::File& safetyBackup);
    void update(const VelorixData::Archive& archive, VelorixEditorService::RestoreOptions options,
                const juce::File& safetyBackup);
    // Opens the options dialog when there is anything to choose, the safety
    // backup offered after the choices; `chosen` runs unless the user
    // cancelled.
    static void chooseOptions(const std::shared_ptr<Choice>& choice, std::vector<DialogOption> choices,
                              const juce::String& title, const juce::String& prompt, bool offerSafetyBackup,
                              std::function<void()> chosen);
    VelorixEditorService::Progress progressToHost();

    VelorixEditorService& service;
    FileSteps& files;
    CommandHost& host;
    const juce::File safetyFolder;
};
} // namespace Velorix

#pragma once

#include "KeptFiles.h"
#include "Result.h"
#include "VelorixData.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace Velorix
{
class VelorixEditorService;

// The copy of the whole unit taken before an operation that rewrites it
// wholesale (a restore, a firmware update with factory contents): read
// through the service's backup, written as a backup archive into
// "Safety Backups" beside the settings, read back and compared, and pruned
// to the newest five. The editor and the command-line tool both use it.
class SafetyBackup
{
public:
    static constexpr int keptCount = 5;
    static constexpr const char* folderName = "Safety Backups";
    static constexpr const char* namePrefix = "Velorix Safety Backup ";

    // The outcome of begin(): on success the checked file.
    using Done = std::function<void(Result result, const juce::File& file)>;
    using Progress = std::function<void(double)>;

    // "Safety Backups" in the application-data folder's "Velorix".
    static juce::File defaultFolder();

    explicit SafetyBackup(juce::File folder = defaultFolder());

    const juce::File& getFolder() const { return folder; }
    // "Velorix Safety Backup 2024-03-05 14_07_09.vbu" in the folder.
    juce::File fileFor(const juce::Time& time) const;
    // The safety backups in the folder, oldest first by the time they were
    // written (their names follow the clock, which may have been set back
    // or moved to another time zone meanwhile).
    std::vector<juce::File> existingBackups() const;

    // Writes the archive, reads it back and checks that it holds what was
    // written, then keeps only the newest five. Nothing is left behind on
    // failure. Any thread.
    Result save(const VelorixData::Archive& archive, const juce::Time& time, juce::File& written) const;
    // Whether the file reads back as exactly the archive's presets, user
    // cabinets and globals.
    static Result verify(const juce::File& file, const VelorixData::Archive& expected);
    // Deletes all but the newest five, never `justWritten`.
    void prune(const juce::File& justWritten = {}) const;

    // Reads the whole unit through the service and saves it. `progress`
    // and `done` run on the service's worker; `done` runs once, whether
    // the read, the write or the check failed or all went well. When the
    // backup cannot start, the failure is returned and `done` never runs.
    Result begin(VelorixEditorService& service, Progress progress, Done done) const;

    static constexpr const char* folderFailed = "Could not create the safety backup folder";
    static constexpr const char* readFailed = "Could not read the unit for the safety backup";
    static constexpr const char* checkFailed = "The safety backup did not read back as written";

private:
    KeptFiles kept() const;

    juce::File folder;
};
} // namespace Velorix

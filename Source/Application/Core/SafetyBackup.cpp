/*
 * Saves a whole-unit archive to a dated file and trusts it only after reading it back. begin() has
 * the service read the unit; its first callback runs save(), which writes, verifies and prunes,
 * and its second reports to the caller. The two share an Outcome on the heap, because the
 * SafetyBackup that started them need not live that long. save() can also be called directly with
 * an archive at hand.
 */
#include "SafetyBackup.h"

#include "BackupArchive.h"
#include "Logging.h"
#include "PresetUpgrade.h"
#include "VelorixEditorService.h"

#include <memory>
#include <mutex>
#include <optional>

namespace Velorix
{
namespace
{
// Whether the entries read back equal those written, in order; the first
// that differs is logged.
template <typename Entry, typename Same>
bool sameEntries(const std::vector<Entry>& read, const std::vector<Entry>& written, const char* what, Same same)
{
    // Sizes are compared first because the loop uses one index for both lists.
    if (read.size() != written.size())
    {
        log(Warning, "Safety backup check: %zu %s read back, %zu written", read.size(), what, written.size());
        return false;
    }
    for (size_t i = 0; i < read.size(); ++i)
        if (read[i].index != written[i].index || !same(read[i], written[i]))
        {
            log(Warning, "Safety backup check: %s %d differs", what, int(written[i].index));
            return false;
        }
    return true;
}

// What the backup's completion hands to its onDone, both on the worker.
struct Outcome
{
    std::mutex lock;
    std::optional<Result> saved;
    juce::File file;
};
} // namespace

juce::File SafetyBackup::defaultFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("Velorix")
        .getChildFile(folderName);
}

SafetyBackup::SafetyBackup(juce::File backupFolder) : folder(std::move(backupFolder))
{
}

juce::File SafetyBackup::fileFor(const juce::Time& time) const
{
    // The time is written with underscores because Windows allows no colon in a file name.
    return folder.getChildFile(juce::String(namePrefix) + time.formatted("%Y-%m-%d %H_%M_%S") + ".vbu");
}

KeptFiles SafetyBackup::kept() const
{
    // The pattern is built from the same prefix and extension as fileFor(), so the two must change
    // together.
    return KeptFiles(folder, juce::String(namePrefix) + "*.vbu", keptCount, "safety backup");
}

std::vector<juce::File> SafetyBackup::existingBackups() const
{
    return kept().oldestFirst();
}

Result SafetyBackup::verify(const juce::File& file, const VelorixData::Archive& expected)
{
    VelorixData::Archive read;
    const auto result = readArchiveFile(file, read);
    if (!result.ok)
        return result;
    const bool presetsSame = sameEntries(read.presets, expected.presets, "presets",
                                         [](const IndexedPreset& back, const IndexedPreset& written)
                                         {
                                             // The reader brings a preset to the current layout.
                                             auto expectedPreset = written.preset;
                                             // The written copy is upgraded the same way before
                                             // comparing; otherwise a preset in an older layout
                                             // would count as damaged although it was saved
                                             // correctly.
                                             upgradePresetParameters(expectedPreset.params);
                                             return back.preset == expectedPreset;
                                         });
    const bool cabinetsSame =
        sameEntries(read.cabinets, expected.cabinets, "user cabinets",
                    [](const IndexedCabinet& a, const IndexedCabinet& b) { return a.cabinet == b.cabinet; });
    // Presets, cabinets and globals are all compared before the verdict, so a single check logs a
    // difference in each of them.
    if (read.globals != expected.globals)
        log(Warning, "Safety backup check: the globals differ");
    if (!presetsSame || !cabinetsSame || read.globals != expected.globals)
        return VELORIX_ERROR(checkFailed);
    return Result::success();
}

void SafetyBackup::prune(const juce::File& justWritten) const
{
    kept().prune(justWritten);
}

Result SafetyBackup::save(const VelorixData::Archive& archive, const juce::Time& time, juce::File& written) const
{
    if (!folder.createDirectory().wasOk() || !folder.isDirectory())
    {
        log(Warning, "Safety backup folder: %s", folder.getFullPathName().toRawUTF8());
        return VELORIX_ERROR(folderFailed);
    }
    const auto file = fileFor(time);
    auto result = writeArchiveFile(archive, file);
    // A failed write skips the check, and either failure ends in the same clean-up below, which
    // deletes the file.
    if (result.ok)
        result = verify(file, archive);
    if (!result.ok)
    {
        file.deleteFile();
        return result;
    }
    // Set only after the check, so on failure the caller's file stays as it was. Pruning also
    // waits until here: a backup that failed must not cost an older good one.
    written = file;
    log(Info, "Safety backup saved as %s", file.getFullPathName().toRawUTF8());
    prune(file);
    return Result::success();
}

Result SafetyBackup::begin(VelorixEditorService& service, Progress progress, Done done) const
{
    auto outcome = std::make_shared<Outcome>();
    // The worker's callback gets its own copy with the same folder rather than `this`, which may
    // be gone when the unit has been read.
    const SafetyBackup target(folder);
    return service.beginBackup(
        std::move(progress),
        [outcome, target](const VelorixData::Archive& archive)
        {
            juce::File file;
            // The file is named for the moment the reading ended, not for when begin() was called.
            const auto result = target.save(archive, juce::Time::getCurrentTime(), file);
            std::lock_guard<std::mutex> lock(outcome->lock);
            outcome->saved = result;
            outcome->file = file;
        },
        [outcome, done = std::move(done)]
        {
            Result result;
            juce::File file;
            {
                std::lock_guard<std::mutex> lock(outcome->lock);
                // With no result stored, the archive callback never ran, which means that the unit
                // was not read completely.
                result = outcome->saved.value_or(Result::failure(readFailed));
                file = outcome->file;
            }
            if (!result.ok)
                log(Error, "Safety backup failed: %s", result.message);
            // Called after the lock is released, so `done` may take its time or drop its captures
            // freely.
            if (done)
                done(result, file);
        });
}
} // namespace Velorix

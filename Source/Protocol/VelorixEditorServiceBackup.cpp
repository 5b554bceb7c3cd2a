// Backup and restore of the editor service: reading the whole unit into an
// archive, and writing chosen parts of an archive back.
#include "VelorixEditorService.h"

#include "BackupArchive.h"
#include "Logging.h"

namespace Velorix
{
namespace
{
// A cancelled task (the editor quitting) stops between two entries.
bool stopRequested(const VelorixEditorService::Task* task, const char* what)
{
    // A null task counts as never cancelled, which lets restoreArchive run without one. The flag
    // is looked at only where this is called, so a transfer already under way is not interrupted.
    if (task == nullptr || !task->isCancelled())
        return false;
    log(Warning, "VelorixEditorService: %s stopped at a safe point between two entries", what);
    return true;
}

// Turns a count of finished steps into a fraction: 3 of 12 gives 0.25. An empty callback is
// skipped, and a total of 0 returns before the division.
void report(const VelorixEditorService::Progress& progress, int done, int total)
{
    if (progress && total > 0)
        progress(double(done) / double(total));
}

// An archive naming a slot the unit lacks is refused before anything is
// written.
Result checkIndexes(const VelorixData::Archive& archive, const VelorixEditorService::RestoreOptions& options)
{
    // Globals take no part in this check because they carry no slot index.
    return checkArchiveSlots(archive, options.presets, options.cabinets, options.ampModels);
}
} // namespace

// ---------------------------------------------------------------------------
// Backup

Result VelorixEditorService::beginBackup(Progress progress, ArchiveCallback completion, Done onDone)
{
    log(Debug, "VelorixEditorService: beginBackup()");
    // The callbacks are moved into the task's closure, so they outlive this call. The service
    // itself is captured as a bare pointer and must stay alive until the task has run.
    return startTask(State::BackingUp,
                     [this, progress = std::move(progress), completion = std::move(completion)](Task& task)
                     { return backup(task, progress, completion); },
                     std::move(onDone));
}

// Reads every slot whatever its entry state; the first failed read ends the
// backup and drops what was read.
Result VelorixEditorService::backup(const Task& task, const Progress& progress, const ArchiveCallback& completion)
{
    log(Debug, "VelorixEditorService: Starting backup");
    // One step per preset slot, one per user cabinet slot, and one for the globals. This must
    // match the number of report() calls below, or the fraction will not end at 1.
    const int total = presetCount + userCabinetCount + 1;
    int done = 0;
    VelorixData::Archive archive;

    for (int slot = 0; slot < presetCount; ++slot)
    {
        if (stopRequested(&task, "backup"))
            return fail("Could not get preset data", VELORIX_ERROR(stoppedAtSafePoint));
        // The entry is added empty first and then filled in place through back(). That reference
        // stays valid because nothing else is added to the vector during the read. If the read
        // fails, the half-filled entry is dropped along with the local archive.
        archive.presets.push_back(IndexedPreset{slot, {}});
        log(Debug, "VelorixEditorService: Backing up preset %d", slot);
        auto result = backupPreset(slot, archive.presets.back());
        if (!result.ok)
            return result;
        report(progress, ++done, total);
    }

    for (int slot = 0; slot < userCabinetCount; ++slot)
    {
        if (stopRequested(&task, "backup"))
            return fail("Could not get cabinet data", VELORIX_ERROR(stoppedAtSafePoint));
        archive.cabinets.push_back(IndexedCabinet{slot, {}});
        log(Debug, "VelorixEditorService: Backing up cabinet %d", slot);
        auto result = backupCabinet(slot, archive.cabinets.back());
        if (!result.ok)
            return result;
        report(progress, ++done, total);
    }

    log(Debug, "VelorixEditorService: Backing up globals");
    // The link is fetched here, after the slot loops, rather than held across them; backupCabinet
    // likewise asks for it on each call. A disconnect part way through therefore shows up as null
    // here.
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    // Read into a local set and moved over only on success, so archive.globals is filled only by a
    // complete read.
    ParameterSet globalSet;
    auto result = link->readGlobals(globalSet);
    if (!result.ok)
        return fail("Could not get global data", result);
    archive.globals = std::move(globalSet);

    log(Debug, "VelorixEditorService: Backup complete");
    // By now done equals presetCount + userCabinetCount, so done + 1 is total and the fraction is
    // exactly 1.
    report(progress, done + 1, total);
    // The resting state is copied under dataLock, and the lock is released before setState and the
    // completion callback run. Keep those calls outside the lock: a std::mutex is not recursive,
    // so code they reach could not take it again on this thread.
    State resting = State::Ready;
    {
        std::lock_guard<std::mutex> lock(dataLock);
        resting = restingState;
    }
    setState(resting);
    // Reached only when every read succeeded, and after the state has left BackingUp. The archive
    // is a local of this function, so a receiver must copy whatever it wants to keep.
    if (completion)
        completion(archive);
    return Result::success();
}

// Data, name (sanitised), cabinet over the placeholder samples, then the
// cabinet choice normalised: the same reads as fetching one preset.
Result VelorixEditorService::backupPreset(int slot, IndexedPreset& entry)
{
    return readPresetParts(slot, entry.preset);
}

// Samples are read straight into the entry, while the name goes through a local byte string so
// that it can be sanitised first. Either read failing ends the whole backup, since backup()
// returns on the first error.
Result VelorixEditorService::backupCabinet(int slot, IndexedCabinet& entry)
{
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    auto result = link->readUserCabinetData(slot, entry.cabinet.samples);
    if (!result.ok)
        return fail("Could not get cabinet data", result);
    ByteString name;
    result = link->readUserCabinetName(slot, name);
    if (!result.ok)
        return fail("Could not get cabinet name", result);
    entry.cabinet.name = sanitizeName(name, size_t(cabinetNameLength));
    return Result::success();
}

// ---------------------------------------------------------------------------
// Restore

Result VelorixEditorService::beginRestore(const VelorixData::Archive& archive, RestoreOptions options,
                                          Progress progress, Done onDone)
{
    log(Debug, "VelorixEditorService: beginRestore()");
    // An archive naming a slot the unit lacks is refused before anything
    // starts.
    if (auto checked = checkIndexes(archive, options); !checked.ok)
        return checked;
    // The archive and options are captured by copy, so the caller may release its own as soon as
    // this returns. When the index check above refuses, onDone is never handed on, and the
    // returned result is the only notice of the failure.
    return startTask(
        State::Restoring,
        [this, archive, options, progress = std::move(progress)](Task& task)
        { return restore(task, archive, options, progress); },
        std::move(onDone));
}

Result VelorixEditorService::restore(const Task& task, const VelorixData::Archive& archive,
                                     const RestoreOptions& options, const Progress& progress)
{
    auto result = restoreArchive(archive, options, progress, &task);
    if (!result.ok)
        return fail("Could not complete restore", result);
    log(Debug, "VelorixEditorService: Restore complete");
    setState(State::Ready);
    // Queued behind this task; it runs as soon as this one returns.
    beginRefreshAll({});
    return Result::success();
}

// Works in two phases: amp models first, with stores as they come, then the remaining parts
// between beginDeferredStores and endDeferredStores. Both phases advance the same done counter by
// reference, so progress runs on from one to the other.
Result VelorixEditorService::restoreArchive(const VelorixData::Archive& archive, const RestoreOptions& options,
                                            const Progress& progress, const Task* task)
{
    // Counts only the chosen parts: 2 amps, 10 presets, cabinets off and globals on give 13.
    // Globals count as a step even if the archive holds none, and restoreDeferred reports that
    // step either way.
    const int total = (options.ampModels ? int(archive.amps.size()) : 0) +
                      (options.presets ? int(archive.presets.size()) : 0) +
                      (options.cabinets ? int(archive.cabinets.size()) : 0) + (options.globals ? 1 : 0);
    int done = 0;

    log(Debug, "VelorixEditorService: Starting restore");
    auto* link = attachedProtocol();
    if (link == nullptr)
        return VELORIX_ERROR("Cannot start task while not connected");
    // Repeats the check from beginRestore, so a caller coming in here directly gets the same
    // refusal before any write.
    auto result = checkIndexes(archive, options);
    if (!result.ok)
        return result;

    if (options.ampModels && !archive.amps.empty())
    {
        result = restoreAmpModels(*link, archive, progress, done, total, task);
        if (!result.ok)
            return result;
    }

    // If this fails, restoreDeferred is skipped but endDeferredStores still runs. The result
    // returned is that of the first step that failed.
    result = link->beginDeferredStores();
    if (result.ok)
        result = restoreDeferred(*link, archive, options, progress, done, total, task);
    // Whatever happened, later writes must be stored as they come again.
    link->endDeferredStores();
    return result;
}

// Amp models are stored one block at a time: deferred stores are not on yet.
Result VelorixEditorService::restoreAmpModels(VelorixProtocol& link, const VelorixData::Archive& archive,
                                              const Progress& progress, int& done, int total,
                                              const Task* task)
{
    // Sent once for the whole batch, before the first model is written. The caller skips this
    // function when the archive has no amps, so the unit is not put through it for nothing.
    auto result = link.beginAmpModelRestore();
    if (!result.ok)
        return result;
    for (const auto& entry : archive.amps)
    {
        if (stopRequested(task, "restore"))
            return VELORIX_ERROR(stoppedAtSafePoint);
        log(Debug, "VelorixEditorService: Restoring amp %d", entry.index);
        const auto& model = entry.ampModel;
        // The four writes form a chain: each runs only if the one before succeeded, and the first
        // error is the one returned. The model counts as done only after all four.
        result = link.writeAmpModelParams(entry.index, model.primary);
        if (result.ok)
            result = link.writeAmpModelData2048(entry.index, model.cabinetSamples);
        if (result.ok)
            result = link.writeAmpModelData1024(entry.index, model.impulse);
        if (result.ok)
            result = link.writeAmpModelInfo(entry.index, model.info);
        if (!result.ok)
            return result;
        report(progress, ++done, total);
    }
    return Result::success();
}

// Presets, user cabinets and globals, then one store per written block type.
// Names go to the unit exactly as the archive holds them.
Result VelorixEditorService::restoreDeferred(VelorixProtocol& link, const VelorixData::Archive& archive,
                                             const RestoreOptions& options, const Progress& progress, int& done,
                                             int total, const Task* task)
{
    Result result;
    if (options.presets)
    {
        for (const auto& entry : archive.presets)
        {
            if (stopRequested(task, "restore"))
                return VELORIX_ERROR(stoppedAtSafePoint);
            log(Debug, "VelorixEditorService: Restoring preset %d", entry.index);
            const auto& preset = entry.preset;
            // A preset without its own cabinet gets just the data and name writes; the two cabinet
            // writes are skipped and it still counts as one step.
            result = link.writePresetData(entry.index, preset);
            if (result.ok)
                result = link.writePresetName(entry.index, preset.name);
            if (result.ok && preset.cabinet)
                result = link.writePresetCabinetData(entry.index, preset.cabinet->samples);
            if (result.ok && preset.cabinet)
                result = link.writePresetCabinetName(entry.index, preset.cabinet->name);
            if (!result.ok)
                return result;
            report(progress, ++done, total);
        }
    }

    if (options.cabinets)
    {
        for (const auto& entry : archive.cabinets)
        {
            if (stopRequested(task, "restore"))
                return VELORIX_ERROR(stoppedAtSafePoint);
            log(Debug, "VelorixEditorService: Restoring cabinet %d", entry.index);
            result = link.writeUserCabinetData(entry.index, entry.cabinet.samples);
            if (result.ok)
                result = link.writeUserCabinetName(entry.index, entry.cabinet.name);
            if (!result.ok)
                return result;
            report(progress, ++done, total);
        }
    }

    // The last point where a cancel is noticed. Stopping here, or at an earlier check, returns
    // without the flush, and restoreArchive then ends the deferred mode.
    if (stopRequested(task, "restore"))
        return VELORIX_ERROR(stoppedAtSafePoint);
    if (options.globals)
    {
        log(Debug, "VelorixEditorService: Restoring globals");
        // An archive without globals is not an error: nothing is written, but the step is reported
        // so that progress still reaches 1.
        if (archive.globals)
        {
            result = link.writeGlobals(*archive.globals);
            if (!result.ok)
                return result;
        }
        report(progress, done + 1, total);
    }

    log(Debug, "VelorixEditorService: Flushing writes");
    // Reached only when no write failed, and also when no option was chosen. Its result decides
    // the outcome of the restore, so a progress of 1 reported above does not yet mean success.
    return link.flushDeferredStores();
}
} // namespace Velorix

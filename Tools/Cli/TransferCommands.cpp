/*
 * Moves presets, cabinets and whole backups between the unit and files. Each command checks what
 * it can before withUnit opens a session: slot numbers, the output folder, or the input file,
 * which is read in full. Reads from the unit arrive through callbacks, and a Handover carries the
 * value back to the waiting command. Both exports share exportToFile, while restore adds a safety
 * backup before it writes. parseSlotIndex and readUnitPreset lie outside the unnamed namespace, so
 * other commands can use them too.
 */
#include "TransferCommands.h"

#include "Logging.h"
#include "BackupArchive.h"
#include "CliApplication.h"
#include "DeviceCommands.h"
#include "DeviceSession.h"
#include "FileCommands.h"
#include "ProgressBar.h"
#include "SafetyBackupStep.h"
#include "VelorixDataFile.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <ostream>

namespace Velorix
{
namespace
{
using Service = VelorixEditorService;

constexpr int exitSuccess = CliApplication::exitSuccess;
constexpr int exitFailure = CliApplication::exitFailure;
constexpr const char* presetNotRead = "The preset was not read";

int fileFailed(std::ostream& err, const std::string& path, const std::string& message)
{
    return commandFailed(err, path + ": " + message);
}

// A relative path counts from the working directory; getChildFile returns an absolute one
// unchanged.
juce::File fileAt(const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile(path);
}

// The output's folder must exist before the unit is read for it.
bool outputFolderExists(const std::string& path, std::ostream& err)
{
    // Only the parent folder is checked. An unwritable file still shows up as an error from the
    // write itself.
    if (fileAt(path).getParentDirectory().isDirectory())
        return true;
    fileFailed(err, path, "the folder does not exist");
    return false;
}

// A value handed over from the service's worker thread.
template <typename T> class Handover
{
public:
    // Stores a copy, because the callback receives only a reference to the service's value.
    void put(const T& value)
    {
        std::lock_guard<std::mutex> lock(mutex);
        held = value;
    }
    // Gives none when the callback never came, which callers treat as a failure even if the run
    // reported success. Each Handover is taken from once, after the run has returned.
    std::optional<T> take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::move(held);
    }

private:
    std::mutex mutex;
    std::optional<T> held;
};

// Lists what is both chosen and present, such as "128 presets, 32 user cabinets, the globals".
// Parts with a count of zero are left out, so an empty text means there is nothing to restore, and
// runRestore tests for exactly that.
std::string contentsText(const VelorixData::Archive& archive, const Service::RestoreOptions& options)
{
    std::string text;
    const auto add = [&](bool chosen, size_t count, const char* what)
    {
        if (chosen && count > 0)
            text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + what;
    };
    add(options.presets, archive.presets.size(), "presets");
    add(options.cabinets, archive.cabinets.size(), "user cabinets");
    add(options.ampModels, archive.amps.size(), "amp models");
    if (options.globals && archive.globals)
        text += std::string(text.empty() ? "" : ", ") + "the globals";
    return text;
}

int runBackup(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    const std::string& path = arguments.positionals[0];
    if (!outputFolderExists(path, err))
        return exitFailure;
    return withUnit(arguments, err, false,
                    [&](DeviceSession& session)
                    {
                        // The Handover and the bar are declared outside the run because the
                        // callbacks refer to them; they must live until runToIdle returns.
                        Handover<VelorixData::Archive> read;
                        ProgressBar bar(err, "Backing up");
                        auto result = session.runToIdle(
                            [&]
                            {
                                return session.service().beginBackup(bar.callback(),
                                                                     [&read](const VelorixData::Archive& archive)
                                                                     { read.put(archive); });
                            });
                        // Ends the bar's line before anything else is printed, so that a message
                        // on `err` does not land behind the bar.
                        bar.finish();
                        auto archive = read.take();
                        // Success without an archive is a failure too. The output file is written
                        // only from here on, so a broken-off backup does not touch it.
                        if (!result.ok || !archive)
                            return commandFailed(err, result.ok ? "The backup did not complete" : result.message);
                        result = writeArchiveFile(*archive, fileAt(path));
                        if (!result.ok)
                            return fileFailed(err, path, result.message);
                        // All four parts are switched on so that the line names everything the
                        // archive holds.
                        out << "Wrote " << path << ": " << contentsText(*archive, {true, true, true, true}) << "\n";
                        return exitSuccess;
                    });
}

// With no part named, presets, cabinets and globals are restored but amp models are not; those
// need --amp-models. Naming one part turns this default off: --cabinets alone gives {false, true,
// false, false}.
Service::RestoreOptions chosenParts(const CliArguments& arguments)
{
    Service::RestoreOptions options{arguments.has("presets"), arguments.has("cabinets"), arguments.has("globals"),
                                    arguments.has("amp-models")};
    if (!options.presets && !options.cabinets && !options.globals && !options.ampModels)
        options = {true, true, true, false};
    return options;
}

int runRestore(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    const std::string& path = arguments.positionals[0];
    VelorixData::Archive archive;
    // The archive is read and checked before the unit is opened, so an unreadable file, or one
    // without the chosen parts, changes nothing on the unit.
    const auto read = readArchiveFile(fileAt(path), archive);
    if (!read.ok)
        return fileFailed(err, path, describe(read));
    const auto options = chosenParts(arguments);
    // Worked out once, for the check here and for the closing line. An archive without amp models
    // and --amp-models as the only part gives an empty text and stops the command.
    const auto contents = contentsText(archive, options);
    if (contents.empty())
        return fileFailed(err, path, "holds none of the parts to restore");

    return withUnit(arguments, err, false,
                    [&](DeviceSession& session)
                    {
                        std::string safetyBackup;
                        // The backup has to come before beginRestore, as it is meant to hold the
                        // unit's contents from before the restore.
                        if (!arguments.has(noSafetyBackupOption))
                        {
                            const auto taken =
                                takeSafetyBackup(session, std::cin, err, canAskOnTerminal(),
                                                 [&session] { return session.service().canStartTask(); });
                            // None means stop, and the reason has already been printed. An empty
                            // path is different: the restore goes on without a backup, and that
                            // path is still passed to the closing messages.
                            if (!taken)
                                return exitFailure;
                            safetyBackup = *taken;
                        }
                        ProgressBar bar(err, "Restoring");
                        // The restore ends by reading the unit again.
                        const auto result = session.run(
                            [&](Service::Done done)
                            { return session.service().beginRestore(archive, options, bar.callback(), done); },
                            true);
                        bar.finish();
                        // A restore can fail halfway, so the message says that the unit may hold a
                        // mix, and failedAfterSafetyBackup then points to the copy.
                        if (!result.ok)
                            return failedAfterSafetyBackup(
                                err,
                                std::string("the restore did not finish: ") + result.message +
                                    ". The unit may hold part of the backup, and the rest as it was.",
                                !arguments.has(noSafetyBackupOption), safetyBackup);
                        out << "Restored " << contents << " from " << path << "\n";
                        if (!arguments.has(noSafetyBackupOption))
                            nameSafetyBackup(out, safetyBackup);
                        return exitSuccess;
                    });
}

// Reads slot `slot` of the unit through `read`.
template <typename Record>
Result readRecord(DeviceSession& session, int slot, const char* notRead,
                  const std::function<Result(Service&, int, std::function<void(const Record&)>)>& read, Record& record)
{
    // Local to the call, so runToIdle has to wait for the read to end before the Handover goes out
    // of scope.
    Handover<Record> handover;
    const auto result = session.runToIdle(
        [&] { return read(session.service(), slot, [&handover](const Record& value) { handover.put(value); }); });
    auto taken = handover.take();
    // A failed run keeps its own message. `notRead` covers the other case, a run that succeeded
    // without delivering a value. In both cases `record` is left as it was.
    if (!result.ok || !taken)
        return result.ok ? Result::failure(notRead) : result;
    record = std::move(*taken);
    return Result::success();
}

// Reads slot <index> of the unit through `read` and writes it to <out> with
// `write`: "export-preset" and "export-cabinet".
template <typename Record>
int exportToFile(const CliArguments& arguments, int slotCount, const char* what, const char* notRead, std::ostream& out,
                 std::ostream& err,
                 const std::function<Result(Service&, int, std::function<void(const Record&)>)>& read,
                 const std::function<Result(const Record&, IOutputStream&)>& write)
{
    // A bad slot has already printed its message, and the `||` below then skips the folder check,
    // so only one error appears.
    const auto slot = parseSlotIndex(arguments.positionals[0], slotCount, what, err);
    const std::string& path = arguments.positionals[1];
    if (!slot || !outputFolderExists(path, err))
        return exitFailure;
    return withUnit(arguments, err, false,
                    [&](DeviceSession& session)
                    {
                        // Record is named explicitly by the callers, since it cannot be deduced
                        // from the lambdas they pass for `read` and `write`. Any type used here
                        // needs a `name` member for the closing line.
                        Record record;
                        auto result = readRecord(session, *slot, notRead, read, record);
                        if (!result.ok)
                            return commandFailed(err, result.message);
                        // The file is opened only after the slot has been read, so a failed read
                        // leaves an existing file at this path alone.
                        result = writeFileSafely(path, [&](IOutputStream& stream) { return write(record, stream); });
                        if (!result.ok)
                            return fileFailed(err, path, result.message);
                        out << "Wrote " << path << ": " << what << " " << *slot << ", " << jsonByteString(record.name)
                            << "\n";
                        return exitSuccess;
                    });
}

// Gives getPreset the signature that readRecord expects; shared by export-preset and
// readUnitPreset.
Result getPresetSlot(Service& service, int slot, std::function<void(const VelorixData::Preset&)> done)
{
    return service.getPreset(slot, std::move(done));
}

// As the editor exports, the files' headers name slot 0.
int runExportPreset(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    return exportToFile<VelorixData::Preset>(arguments, presetCount, "preset", presetNotRead, out, err, getPresetSlot,
                                             [](const VelorixData::Preset& preset, IOutputStream& stream)
                                             { return writePresetFile(preset, stream, 0); });
}

int runExportCabinet(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    return exportToFile<VelorixData::Cabinet>(
        arguments, userCabinetCount, "user cabinet", "The user cabinet was not read", out, err,
        [](Service& service, int slot, std::function<void(const VelorixData::Cabinet&)> done)
        { return service.getUserCabinet(slot, std::move(done)); },
        [](const VelorixData::Cabinet& cabinet, IOutputStream& stream)
        { return writeCabinetFile(cabinet, stream, 0); });
}

int runImportPreset(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    const std::string& path = arguments.positionals[0];
    // Both the slot and the file are checked before the unit is opened, so a typing error or a
    // damaged file never reaches it.
    const auto slot = parseSlotIndex(arguments.positionals[1], presetCount, "preset", err);
    if (!slot)
        return exitFailure;
    VelorixData::Preset preset;
    const auto read = readFileWith(path, [&](IInputStream& in) { return readPresetFile(in, preset, nullptr); });
    if (!read.ok)
        return fileFailed(err, path, describe(read));
    // Mirrored first, so that a preset written into the current slot is
    // loaded afresh as the editor does it.
    return withUnit(arguments, err, true,
                    [&](DeviceSession& session)
                    {
                        const auto result = session.run([&](Service::Done done)
                                                        { return session.service().setPreset(*slot, preset, done); });
                        if (!result.ok)
                            return commandFailed(err, result.message);
                        out << "Wrote preset " << *slot << ": " << jsonByteString(preset.name) << "\n";
                        return exitSuccess;
                    });
}

int runImportCabinet(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    const std::string& path = arguments.positionals[0];
    const auto slot = parseSlotIndex(arguments.positionals[1], userCabinetCount, "user cabinet", err);
    if (!slot)
        return exitFailure;
    VelorixData::Cabinet cabinet;
    // Takes a cabinet file as well as a WAV or AIFF impulse, so the code below need not tell them
    // apart.
    const auto read = readCabinetSource(path, cabinet);
    if (!read.ok)
        return fileFailed(err, path, describe(read));
    // Not mirrored first, unlike import-preset, which needs the mirror to reload the current slot.
    return withUnit(arguments, err, false,
                    [&](DeviceSession& session)
                    {
                        const auto result = session.run(
                            [&](Service::Done done) { return session.service().setUserCabinet(*slot, cabinet, done); });
                        if (!result.ok)
                            return commandFailed(err, result.message);
                        // Prints the name after sanitizeName, limited to cabinetNameLength, so it
                        // can differ from the name in the file.
                        out << "Wrote user cabinet " << *slot << ": "
                            << jsonByteString(Service::sanitizeName(cabinet.name, size_t(cabinetNameLength))) << "\n";
                        return exitSuccess;
                    });
}

// Adds the shared group to a deviceCommand. `count` must match the positionals that the run
// function indexes without checking: two for the imports and exports, one for backup and restore.
CliCommand transferCommand(const char* name, const char* positionals, size_t count, const char* summary,
                           std::vector<CliOption> options,
                           std::function<int(const CliArguments&, std::ostream&, std::ostream&)> run)
{
    auto command = deviceCommand(name, positionals, count, summary, std::move(options), std::move(run));
    command.group = "Unit contents and files";
    return command;
}
} // namespace

// Accepts a whole decimal number from 0 to count - 1 and prints the error itself, so callers only
// need to return. With a count of 128, "127" passes and "128" does not; "12a" fails because strtol
// stops at the "a".
std::optional<int> parseSlotIndex(const std::string& text, int count, const char* what, std::ostream& err)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The test for empty text is needed because strtol returns 0 for it with `end` at the
    // terminator, which would pass as slot 0. A number too large for long comes back as its
    // largest value and fails the range test.
    if (text.empty() || *end != '\0' || value < 0 || value >= count)
    {
        commandFailed(err, "invalid " + std::string(what) + " index '" + text + "' (0 to " + std::to_string(count - 1) +
                               ")");
        return std::nullopt;
    }
    // The cast loses nothing, as the value is below `count`, itself an int.
    return int(value);
}

// For commands outside this group, such as `library add`, which calls it once for each slot within
// a single session.
Result readUnitPreset(DeviceSession& session, int slot, VelorixData::Preset& preset)
{
    return readRecord<VelorixData::Preset>(session, slot, presetNotRead, getPresetSlot, preset);
}

void registerTransferCommands(CliApplication& application)
{
    // The slot ranges and counts are written out in these help texts, while the checks use
    // presetCount and userCabinetCount; a change to those constants has to be repeated here.
    application.addCommand(transferCommand(
        "backup", "<out.vbu>", 1, "Back the unit up (128 presets, 32 user cabinets, the globals) into an archive.", {},
        runBackup));
    application.addCommand(
        transferCommand("restore", "<in.vbu>", 1,
                        "Restore parts of a backup archive; without options its presets, user cabinets and globals. "
                        "The unit is first backed up whole into the editor's \"Safety Backups\" folder (the last "
                        "five are kept).",
                        {{"presets", "", "restore the archive's presets"},
                         {"cabinets", "", "restore the archive's user cabinets"},
                         {"globals", "", "restore the archive's globals"},
                         {"amp-models", "", "restore the archive's amp models"},
                         {noSafetyBackupOption, "", "do not back the unit up before restoring"}},
                        runRestore));
    application.addCommand(transferCommand("export-preset", "<index> <out.pre>", 2,
                                           "Write preset slot <index> (0 to 127) to a preset file.", {},
                                           runExportPreset));
    application.addCommand(transferCommand("import-preset", "<in.pre> <index>", 2,
                                           "Store a preset file into preset slot <index> (0 to 127).", {},
                                           runImportPreset));
    application.addCommand(transferCommand("export-cabinet", "<index> <out.cab>", 2,
                                           "Write user cabinet slot <index> (0 to 31) to a cabinet file.", {},
                                           runExportCabinet));
    application.addCommand(transferCommand(
        "import-cabinet", "<in.cab|impulse.wav|.aiff> <index>", 2,
        "Store a cabinet file, or a WAV or AIFF impulse (named after the file), into user cabinet slot <index> "
        "(0 to 31).",
        {}, runImportCabinet));
}
} // namespace Velorix

/*
 * Compares two presets and prints the parameters that differ, where each side is a preset file, a
 * slot of the unit or the unit's current preset. Both arguments are first sorted into a Side, with
 * files loaded on the spot, so a bad argument ends the command before the unit is opened. Sides on
 * the unit are then read through one session, which also supplies the names that label the values.
 * The differences go out as text lines or JSON, and the exit code tells same, different and
 * trouble apart.
 */
#include "DiffCommands.h"

#include "CliApplication.h"
#include "DeviceCommands.h"
#include "DeviceSession.h"
#include "FileCommands.h"
#include "JsonWriter.h"
#include "Logging.h"
#include "PresetDiff.h"
#include "TransferCommands.h"
#include "VelorixDataFile.h"
#include "VelorixParamMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Velorix
{
namespace
{
using Service = VelorixEditorService;

// Compared with the whole positional, dashes included, so it must stay in step with the "current"
// option and positional flag registered below.
constexpr const char* currentFlag = "--current";

// One side of the comparison as the command line gives it.
struct Side
{
    enum class Source
    {
        File,
        Slot,
        Current
    };
    Source source = Source::File;
    std::string path;
    // Stays -1 for a file or the current preset.
    int slot = -1;
    // Filled by prepare() for a file and by readFromUnit() for the other sources.
    VelorixData::Preset preset;
};

// One to four digits make a slot: "12" is one, while "-1", "12345" and "./12" are taken as file
// paths. "9999" also counts as a slot, so its range is left to parseSlotIndex.
bool isSlotNumber(const std::string& text)
{
    return !text.empty() && text.size() <= 4 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// A file is read at once; a slot or the current preset later, from the unit.
bool prepare(const std::string& argument, Side& side, std::ostream& err)
{
    if (argument == currentFlag)
    {
        side.source = Side::Source::Current;
        return true;
    }
    if (isSlotNumber(argument))
    {
        const auto slot = parseSlotIndex(argument, presetCount, "preset", err);
        side.source = Side::Source::Slot;
        side.slot = slot.value_or(-1);
        return slot.has_value();
    }
    side.path = argument;
    const auto read =
        readFileWith(argument, [&](IInputStream& in) { return readPresetFile(in, side.preset, nullptr); });
    if (!read.ok)
        commandFailed(err, argument + ": " + describe(read));
    return read.ok;
}

bool onUnit(const Side& side)
{
    return side.source != Side::Source::File;
}

// The preset the unit plays, as its working copy holds it, with the
// samples of its cabinet.
Result readCurrentPreset(DeviceSession& session, VelorixData::Preset& preset)
{
    auto& service = session.service();
    auto result = session.runToIdle([&] { return service.refreshCurrentPreset(); });
    if (!result.ok)
        return result;
    // The task writes this through a reference, so it must live until runToIdle returns, which
    // waits until the service has no task left.
    Result samples = Result::success();
    result = session.runToIdle(
        [&]
        {
            return service.startQuickTask(
                [&](Service::Task&)
                {
                    samples = service.readCurrentCabinetSamples();
                    return samples;
                },
                {});
        });
    // Checked before the session's result, so that the sample read's own message is the one
    // reported when both fail.
    if (!samples.ok)
        return samples;
    if (!result.ok)
        return result;
    // Copied only after both tasks, once the working copy has been refreshed and its samples read.
    preset = service.getCurrentPreset();
    return Result::success();
}

// The unit's amp models and user cabinets name the values.
void takeUnitNames(Service& service, VelorixParamMap& names)
{
    names.setAmpList(service.getAmpList());
    std::vector<std::string> cabinets(userCabinetCount);
    for (int slot = 0; slot < userCabinetCount; ++slot)
    {
        Service::SlotEntry entry;
        // A slot that can't be read keeps an empty name, so that the index in the list still
        // equals the slot number.
        if (service.getUserCabinetEntry(slot, entry).ok)
            cabinets[size_t(slot)] = entry.name;
    }
    names.setUserCabinetNames(cabinets);
}

// Reads the sides on the unit; the failure exit code after a problem.
int readFromUnit(const CliArguments& arguments, std::vector<Side*> sides, VelorixParamMap& names, std::ostream& err)
{
    // The mirror is requested because the names come from the service's lists. The sides point at
    // the caller's objects and are filled in place; the first failure ends the reading.
    return withUnit(arguments, err, true,
                    [&](DeviceSession& session)
                    {
                        takeUnitNames(session.service(), names);
                        for (auto* side : sides)
                        {
                            const auto result = side->source == Side::Source::Current
                                                    ? readCurrentPreset(session, side->preset)
                                                    : readUnitPreset(session, side->slot, side->preset);
                            if (!result.ok)
                                return commandFailed(err, result.message);
                        }
                        return CliApplication::exitSuccess;
                    });
}

// A value as the float it is, in its shortest text ("19.9017", not
// "19.901700973510742").
double asFloat(double value)
{
    // Negated so that NaN, which fails every comparison, is returned unchanged too, along with
    // infinities and values too large for a float, such as 1e300.
    if (!(std::fabs(value) <= double(std::numeric_limits<float>::max())))
        return value;
    return std::strtod(jsonFloat(float(value)).c_str(), nullptr);
}

void printJson(const std::vector<PresetDifference>& differences, std::ostream& out)
{
    // Without differences this still prints an array, an empty one.
    JsonWriter writer(out);
    writer.beginArray();
    for (const auto& difference : differences)
        writer.beginObject()
            .key("block")
            .string(difference.blockName)
            .key("parameter")
            .string(difference.parameter)
            .key("id")
            .integer(difference.parameterId)
            .key("unit")
            .string(difference.unit)
            .key("a")
            .number(asFloat(difference.a))
            .key("b")
            .number(asFloat(difference.b))
            .key("aText")
            .string(difference.aText)
            .key("bText")
            .string(difference.bText)
            .endObject();
    writer.endArray().finish();
}

int runDiff(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    Side a;
    Side b;
    if (!prepare(arguments.positionals[0], a, err) || !prepare(arguments.positionals[1], b, err))
        return CliApplication::exitTrouble;

    VelorixParamMap names;
    std::vector<Side*> unitSides;
    for (auto* side : {&a, &b})
        if (onUnit(*side))
            unitSides.push_back(side);
    // Two files never touch the unit, and the names then stay as constructed. Any failure code
    // becomes exitTrouble, so a failed read isn't mistaken for a difference.
    if (!unitSides.empty() && readFromUnit(arguments, unitSides, names, err) != CliApplication::exitSuccess)
        return CliApplication::exitTrouble;

    const auto differences = PresetDiff::between(a.preset, b.preset, names);
    if (arguments.has("json"))
        printJson(differences, out);
    else
        for (const auto& difference : differences)
            out << difference.text() << "\n";
    return differences.empty() ? CliApplication::exitSuccess : CliApplication::exitDifferent;
}
} // namespace

void registerDiffCommands(CliApplication& application)
{
    auto diff = deviceCommand(
        "diff", "<a> <b>", 2,
        "Show what differs between two presets, each a preset file, a slot (0 to 127) or --current; exits 0 "
        "when they are the same, 1 when they differ, 2 on trouble.",
        {{"current", "", "the unit's current preset as it plays, with its edits, for <a> or <b>"},
         {"json", "", "print the differences as one JSON document"}},
        runDiff);
    diff.group = "Unit contents and files";
    // Lets --current fill one of the two required positionals and reach prepare() as an argument.
    diff.positionalFlags = {"current"};
    diff.failureExitCode = CliApplication::exitTrouble;
    application.addCommand(diff);
}
} // namespace Velorix

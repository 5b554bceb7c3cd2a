/*
 * Computes the magnitude response of a preset's EQ or of a cabinet and prints it as a table or
 * CSV. runResponse picks the source: the unit's current preset, a preset file, or else a cabinet
 * or impulse file. Both preset routes meet in printEqResponse, which handles --block, and every
 * route ends in printResponse with the same number of points, so outputs can be compared line by
 * line.
 */
#include "ResponseCommands.h"

#include "CabinetResponse.h"
#include "CliApplication.h"
#include "DeviceCommands.h"
#include "DeviceSession.h"
#include "EqResponse.h"
#include "FileCommands.h"
#include "VelorixDataFile.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <optional>
#include <ostream>

namespace Velorix
{
namespace
{
constexpr int exitSuccess = CliApplication::exitSuccess;
constexpr int exitFailure = CliApplication::exitFailure;
// About 24 points an octave from 20 Hz to 20 kHz.
constexpr int pointCount = 241;
// Shown both in the help and in the error for an unknown block. EqResponse::blockNamed decides
// what is really accepted, so the two must be kept in step.
constexpr const char* blockNames = "PreEQ, PEQ 1, PEQ 2, PEQ 3, GEQ";

// Relies on frequencies and decibels having the same length. A level of -3.5 dB at 1 kHz prints as
// "1000.00,-3.500" in CSV and as "1000.0 Hz" and "-3.50 dB" in padded columns otherwise.
void printResponse(const FrequencyResponse& response, bool csv, std::ostream& out)
{
    if (csv)
        out << "frequency_hz,level_db\n";
    char line[64];
    for (size_t i = 0; i < response.frequencies.size(); ++i)
    {
        if (csv)
            std::snprintf(line, sizeof line, "%.2f,%.3f\n", response.frequencies[i], response.decibels[i]);
        else
            std::snprintf(line, sizeof line, "%9.1f Hz %8.2f dB\n", response.frequencies[i], response.decibels[i]);
        out << line;
    }
}

// The EQ of a preset: the block named by --block, or every enabled EQ block.
int printEqResponse(const CliArguments& arguments, const ParameterSet& params, std::ostream& out,
                    std::ostream& err)
{
    const auto frequencies = FrequencyResponse::logFrequencies(pointCount);
    FrequencyResponse response;
    if (const auto name = arguments.value("block"))
    {
        // An unknown name ends the command before anything is printed, so `out` never holds a CSV
        // header without data.
        const auto block = EqResponse::blockNamed(*name);
        if (!block)
            return commandFailed(err, "unknown EQ block '" + *name + "' (" + blockNames + ")");
        response = EqResponse::blockResponse(*block, params, frequencies);
    }
    else
        response = EqResponse::chainResponse(params, frequencies);
    printResponse(response, arguments.has("csv"), out);
    return exitSuccess;
}

// Goes by the extension alone, in any letter case; the contents are not looked at. Whatever else
// is named is handed to readCabinetSource.
bool isPresetFile(const std::string& path)
{
    return juce::File(juce::String(path)).getFileExtension().equalsIgnoreCase(".pre");
}

int runResponse(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    const bool current = arguments.has("current");
    // The two sides are equal exactly when the choice is wrong: true and true for --current along
    // with a file, false and false for neither.
    if (current == !arguments.positionals.empty())
        return commandFailed(err, "give either a preset or cabinet file, or --current");
    // The unit is mirrored first (the `true`), because getCurrentPreset returns what the service
    // holds and takes no callback to wait for.
    if (current)
        return withUnit(arguments, err, true,
                        [&](DeviceSession& session)
                        { return printEqResponse(arguments, session.service().getCurrentPreset().params, out, err); });

    const std::string& path = arguments.positionals[0];
    if (isPresetFile(path))
    {
        VelorixData::Preset preset;
        const auto read = readFileWith(path, [&](IInputStream& in) { return readPresetFile(in, preset, nullptr); });
        if (!read.ok)
            return commandFailed(err, path + ": " + read.message);
        return printEqResponse(arguments, preset.params, out, err);
    }
    // Refused before the file is read, since a cabinet has no EQ blocks to choose from.
    if (arguments.has("block"))
        return commandFailed(err, "--block applies to presets only");
    VelorixData::Cabinet cabinet;
    const auto read = readCabinetSource(path, cabinet);
    if (!read.ok)
        return commandFailed(err, path + ": " + read.message);
    printResponse(CabinetResponse::of(cabinet, FrequencyResponse::logFrequencies(pointCount)), arguments.has("csv"),
                  out);
    return exitSuccess;
}
} // namespace

void registerResponseCommands(CliApplication& application)
{
    // The file is optional here because --current replaces it; runResponse enforces that exactly
    // one of them is given.
    application.addCommand(fileCommand(
        "response", "[<preset.pre|cabinet.cab|impulse.wav|.aiff>]", 0, 1,
        "Print a magnitude response from 20 Hz to 20 kHz: a preset's EQ (its enabled EQ blocks together, or "
        "one with --block) from a preset file or the unit's current preset, or a cabinet's (smoothed to 1/6 "
        "octave, 0 dB at its peak).",
        {{"current", "", "the EQ of the unit's current preset instead of a file"},
         {"block", "name", std::string("one EQ block only: ") + blockNames},
         {"csv", "", "print CSV: frequency_hz,level_db"},
         {"virtual", "folder", "with --current: a virtual unit kept in <folder>"}},
        runResponse));
}
} // namespace Velorix

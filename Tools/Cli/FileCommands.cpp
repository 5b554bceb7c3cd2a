/*
 * Reads the unit's file formats and prints them, converts impulses into cabinet files, and
 * provides the file and JSON helpers that other commands build on. An inspect run picks one
 * inspector by file extension; the inspector reads the whole file into a local structure and only
 * then prints, so a refused file puts nothing on the output stream. An import fills a cabinet in
 * memory before the output file is opened for writing. Failures travel as Result values up to the
 * command, which turns them into one error line and the failure exit code. The functions keep no
 * state between calls.
 */
#include "FileCommands.h"

#include "Logging.h"
#include "BackupArchive.h"
#include "CliApplication.h"
#include "IOUtils.h"
#include "SafeFileWriter.h"
#include "UserCabinetImporter.h"
#include "VelorixDataFile.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <sstream>

namespace Velorix
{
namespace
{
constexpr int exitSuccess = CliApplication::exitSuccess;
constexpr int exitFailure = CliApplication::exitFailure;

// Returns the exit code as well as printing, so a caller can report and leave in one return
// statement.
int fail(std::ostream& err, const std::string& path, const std::string& message)
{
    err << path << ": " << message << "\n";
    return exitFailure;
}

// Builds an array of [slot, value] pairs rather than an object, so slots stay numbers: slot 3 at
// 0.5 and slot 7 at 1 give [[3,0.5],[7,1]]. The text starts as "[", so a size above 1 means that
// an entry is already there and a comma is due. An empty set gives [].
std::string jsonParams(const ParameterSet& params)
{
    std::string text = "[";
    for (const auto& [slot, value] : params)
        text += (text.size() > 1 ? ",[" : "[") + std::to_string(slot) + "," + jsonFloat(value) + "]";
    return text + "]";
}

// Uses the same size test as jsonParams to place commas. A sample that is not finite becomes null
// and keeps its place, so positions in the array still match sample numbers.
template <typename Container> std::string jsonSamples(const Container& samples)
{
    std::string text = "[";
    for (float sample : samples)
        text += (text.size() > 1 ? "," : "") + jsonFloat(sample);
    return text + "]";
}

// Returns bare members without the enclosing braces. inspectAmp splices the primary circuit
// straight into the amp's own object but wraps the secondary one in braces; adding braces here
// would break the first use.
std::string jsonCircuit(const CircuitModel& circuit)
{
    return "\"params\":" + jsonParams(circuit.params) + ",\"circuitA\":" + jsonByteString(circuit.circuitA) +
           ",\"circuitB\":" + jsonByteString(circuit.circuitB);
}

// Gives only the byte count, since firmware images are not printed. Null means the part is absent,
// while 0 means it is present but empty.
std::string jsonSize(const std::optional<std::vector<uint8_t>>& bytes)
{
    return bytes ? std::to_string(bytes->size()) : "null";
}

std::string versionText(const FirmwareVersion& v)
{
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

std::string sizeText(const std::optional<std::vector<uint8_t>>& bytes)
{
    return bytes ? std::to_string(bytes->size()) + " bytes" : "absent";
}

int inspectPreset(const std::string& path, bool json, std::ostream& out, std::ostream& err)
{
    VelorixData::Preset preset;
    int32_t index = 0;
    // The reader fills both the preset and the index stored in the file; neither is printed unless
    // the read succeeded.
    const auto result = readFileWith(path, [&](IInputStream& in) { return readPresetFile(in, preset, &index); });
    if (!result.ok)
        return fail(err, path, describe(result));
    if (json)
    {
        out << "{\"kind\":\"preset\",\"index\":" << index << ",\"name\":" << jsonByteString(preset.name)
            << ",\"params\":" << jsonParams(preset.params) << ",\"cabinet\":";
        if (preset.cabinet)
            out << "{\"name\":" << jsonByteString(preset.cabinet->name)
                << ",\"samples\":" << jsonSamples(preset.cabinet->samples) << "}";
        else
            out << "null";
        out << "}\n";
        return exitSuccess;
    }
    out << "Preset " << index << ": " << jsonByteString(preset.name) << "\n"
        << "  parameters: " << preset.params.size() << "\n"
        << "  cabinet: " << (preset.cabinet ? jsonByteString(preset.cabinet->name) : std::string("none")) << "\n";
    return exitSuccess;
}

int inspectCabinet(const std::string& path, bool json, std::ostream& out, std::ostream& err)
{
    VelorixData::Cabinet cabinet;
    int32_t index = 0;
    const auto result = readFileWith(path, [&](IInputStream& in) { return readCabinetFile(in, cabinet, &index); });
    if (!result.ok)
        return fail(err, path, describe(result));
    if (json)
    {
        out << "{\"kind\":\"cabinet\",\"index\":" << index << ",\"name\":" << jsonByteString(cabinet.name)
            << ",\"samples\":" << jsonSamples(cabinet.samples) << "}\n";
        return exitSuccess;
    }
    // The samples are two blocks of 1024, one after the other, and k / 1024 picks the block:
    // sample 1023 counts towards peak[0], sample 1024 towards peak[1]. The peak is the largest
    // absolute value. A NaN sample leaves it unchanged, because std::max keeps its first argument
    // when the comparison is false.
    float peak[2] = {0.0f, 0.0f};
    for (size_t k = 0; k < cabinet.samples.size(); ++k)
        peak[k / 1024] = std::max(peak[k / 1024], std::fabs(cabinet.samples[k]));
    out << "User cabinet " << index << ": " << jsonByteString(cabinet.name) << "\n"
        << "  samples: 2 x 1024 at 48000 Hz, peak " << jsonFloat(peak[0]) << " / " << jsonFloat(peak[1]) << "\n";
    return exitSuccess;
}

int inspectGlobals(const std::string& path, bool json, std::ostream& out, std::ostream& err)
{
    ParameterSet globals;
    const auto result = readFileWith(path, [&](IInputStream& in) { return readGlobalsFile(in, globals); });
    if (!result.ok)
        return fail(err, path, describe(result));
    if (json)
        out << "{\"kind\":\"globals\",\"params\":" << jsonParams(globals) << "}\n";
    else
        out << "Globals\n  parameters: " << globals.size() << "\n";
    return exitSuccess;
}

int inspectAmp(const std::string& path, bool json, std::ostream& out, std::ostream& err)
{
    AmpModel amp;
    int32_t index = 0;
    const auto result = readFileWith(path, [&](IInputStream& in) { return readAmpFile(in, amp, &index); });
    if (!result.ok)
        return fail(err, path, describe(result));
    if (json)
    {
        // The primary circuit's params, circuitA and circuitB become members of the amp object
        // itself, while "secondary" holds an object with the same three members, or null.
        out << "{\"kind\":\"amp\",\"index\":" << index << ",\"ampId\":" << amp.info.ampId
            << ",\"name\":" << jsonByteString(amp.info.name) << "," << jsonCircuit(amp.primary)
            << ",\"secondary\":" << (amp.secondary ? "{" + jsonCircuit(*amp.secondary) + "}" : std::string("null"))
            << "}\n";
        return exitSuccess;
    }
    out << "Amp model slot " << index << ": " << jsonByteString(amp.info.name) << " (id " << amp.info.ampId << ")\n"
        << "  parameters: " << amp.primary.params.size() << "\n"
        << "  circuits: " << amp.primary.circuitA.size() << " + " << amp.primary.circuitB.size() << " bytes\n"
        << "  secondary circuit model: " << (amp.secondary ? "yes" : "no") << "\n";
    return exitSuccess;
}

// Lists what the archive holds without parameter values, samples or circuit bytes. Each "index" is
// the number stored with the entry, not its place in the list, so entries 5 and 9 are shown as 5
// and 9. Absent versions and firmware parts are written as null, so the keys are there for each
// archive.
void writeArchiveJson(const VelorixData::Archive& a, std::ostream& out)
{
    out << "{\"kind\":\"archive\",\"versions\":";
    if (a.versions)
        out << "{\"system\":\"" << versionText(a.versions->system) << "\",\"dsp\":\"" << versionText(a.versions->dsp)
            << "\"}";
    else
        out << "null";
    out << ",\"systemFirmware\":" << jsonSize(a.systemFirmware) << ",\"dsp\":{\"VX3\":" << jsonSize(a.dspFirmwareVX3)
        << ",\"VX6\":" << jsonSize(a.dspFirmwareVX6) << ",\"2\":" << jsonSize(a.dspFirmware2) << "},\"presets\":[";
    for (size_t i = 0; i < a.presets.size(); ++i)
        out << (i ? "," : "") << "{\"index\":" << a.presets[i].index
            << ",\"name\":" << jsonByteString(a.presets[i].preset.name)
            << ",\"hasCabinet\":" << (a.presets[i].preset.cabinet ? "true" : "false") << "}";
    out << "],\"cabinets\":[";
    for (size_t i = 0; i < a.cabinets.size(); ++i)
        out << (i ? "," : "") << "{\"index\":" << a.cabinets[i].index
            << ",\"name\":" << jsonByteString(a.cabinets[i].cabinet.name) << "}";
    out << "],\"amps\":[";
    for (size_t i = 0; i < a.amps.size(); ++i)
        out << (i ? "," : "") << "{\"index\":" << a.amps[i].index
            << ",\"name\":" << jsonByteString(a.amps[i].ampModel.info.name) << "}";
    out << "],\"globals\":" << (a.globals ? "true" : "false") << "}\n";
}

void writeArchiveText(const VelorixData::Archive& a, std::ostream& out)
{
    out << "Archive\n";
    if (a.versions)
        out << "  versions: system " << versionText(a.versions->system) << ", DSP " << versionText(a.versions->dsp)
            << "\n";
    else
        out << "  versions: none\n";
    out << "  system firmware: " << sizeText(a.systemFirmware) << "\n"
        << "  DSP firmware: VX3 " << sizeText(a.dspFirmwareVX3) << ", VX6 " << sizeText(a.dspFirmwareVX6) << ", 2 "
        << sizeText(a.dspFirmware2) << "\n"
        << "  presets: " << a.presets.size() << "\n";
    for (const auto& p : a.presets)
        out << "    " << p.index << " " << jsonByteString(p.preset.name) << (p.preset.cabinet ? " (cabinet)" : "")
            << "\n";
    out << "  cabinets: " << a.cabinets.size() << "\n";
    for (const auto& c : a.cabinets)
        out << "    " << c.index << " " << jsonByteString(c.cabinet.name) << "\n";
    out << "  amp models: " << a.amps.size() << "\n";
    for (const auto& m : a.amps)
        out << "    " << m.index << " " << jsonByteString(m.ampModel.info.name) << "\n";
    out << "  globals: " << (a.globals ? "yes" : "no") << "\n";
}

// Archives go through readArchiveFile, which takes a file instead of a stream, so the path is
// resolved against the working folder here rather than in readFileWith.
int inspectArchive(const std::string& path, bool json, std::ostream& out, std::ostream& err)
{
    VelorixData::Archive archive;
    const auto result = readArchiveFile(juce::File::getCurrentWorkingDirectory().getChildFile(path), archive);
    if (!result.ok)
        return fail(err, path, describe(result));
    if (json)
        writeArchiveJson(archive, out);
    else
        writeArchiveText(archive, out);
    return exitSuccess;
}

// Chooses by extension alone, with the content left to the chosen reader to accept or refuse. A
// new file type needs a row in the table and a mention in the message at the end. Reading
// positionals[0] relies on the minimum of one positional set at registration.
int runInspect(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    using Inspector = int (*)(const std::string&, bool, std::ostream&, std::ostream&);
    const std::pair<const char*, Inspector> inspectors[] = {
        {".pre", inspectPreset}, {".cab", inspectCabinet}, {".glo", inspectGlobals},
        {".amp", inspectAmp},    {".vbu", inspectArchive}, {".vxu", inspectArchive},
    };
    const std::string& path = arguments.positionals[0];
    // JUCE returns the extension with its dot, and lower-casing it lets "LEAD.PRE" match ".pre".
    const auto extension = juce::File(juce::String(path)).getFileExtension().toLowerCase();
    for (const auto& [suffix, inspect] : inspectors)
        if (extension == suffix)
            return inspect(path, arguments.has("json"), out, err);
    return fail(err, path, "Not a .pre, .cab, .glo, .amp, .vbu or .vxu file");
}

// Accepts a whole decimal number from 0 to userCabinetCount - 1 and leaves `slot` untouched
// otherwise.
bool parseSlot(const std::string& text, int32_t& slot)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end at 'x' and is
    // refused, as is "abc", where nothing was converted. Empty text would pass as 0 without its
    // own test. A number too large for long comes back as the largest long and fails the upper
    // bound.
    if (text.empty() || *end != '\0' || value < 0 || value >= userCabinetCount)
        return false;
    slot = int32_t(value);
    return true;
}

int runImportImpulse(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    const std::string& input = arguments.positionals[0];
    const std::string& output = arguments.positionals[1];
    int32_t slot = 0;
    // The slot is checked before the impulse is read, so a bad option costs no conversion and
    // writes no file.
    if (arguments.has("slot") && !parseSlot(*arguments.value("slot"), slot))
        return fail(err, *arguments.value("slot"), "Slot must be a number from 0 to 31");
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto inputFile = cwd.getChildFile(input);
    VelorixData::Cabinet cabinet;
    cabinet.name =
        arguments.has("name") ? *arguments.value("name") : inputFile.getFileNameWithoutExtension().toStdString();
    const auto result = importCabinetImpulse(inputFile.getFullPathName().toStdString(), cabinet.samples);
    if (!result.ok)
        return fail(err, input, describe(result));
    if (!writeFileSafely(output, [&](IOutputStream& stream) { return writeCabinetFile(cabinet, stream, slot); }).ok)
        return fail(err, output, "Cannot write the cabinet file");
    // Only the printed name is cut to cabinetNameLength here; writeCabinetFile is given the
    // cabinet with its full name. A shorter name is printed whole, as substr stops at the end.
    out << "Wrote " << output << ": user cabinet " << slot << ", "
        << jsonByteString(cabinet.name.substr(0, size_t(cabinetNameLength))) << "\n";
    return exitSuccess;
}
} // namespace

Result readFileWith(const std::string& path, const std::function<Result(IInputStream&)>& read)
{
    // getChildFile returns an absolute path unchanged, so both relative and absolute paths work.
    return readFileData(juce::File::getCurrentWorkingDirectory().getChildFile(path), read, "Cannot open file");
}

Result writeFileSafely(const std::string& path, const std::function<Result(IOutputStream&)>& write)
{
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile(path);
    // Starts as the general message and is replaced only when `write` itself fails. If `write`
    // succeeds but the file cannot be put in place, the general message is what the caller gets.
    auto failure = Result::failure("Cannot write the file");
    const auto outcome = SafeFileWriter::writeData(target, [&](IOutputStream& out) {
        const auto result = write(out);
        if (!result.ok)
            failure = result;
        // The result is also handed back to SafeFileWriter, which needs it to know that the data
        // is incomplete.
        return result;
    });
    return outcome == SafeFileWriter::Outcome::written ? Result::success() : failure;
}

// For an impulse the name is set before the import runs, so after a failure `cabinet` may already
// hold the new name; use it only when the result is ok.
Result readCabinetSource(const std::string& path, VelorixData::Cabinet& cabinet)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(path);
    // The null index tells the reader that the slot number stored in the file is not wanted.
    if (file.getFileExtension().equalsIgnoreCase(".cab"))
        return readFileWith(path, [&](IInputStream& in) { return readCabinetFile(in, cabinet, nullptr); });
    cabinet.name = file.getFileNameWithoutExtension().toStdString();
    return importCabinetImpulse(file.getFullPathName().toStdString(), cabinet.samples);
}

std::string jsonByteString(const ByteString& bytes)
{
    std::string text = "\"";
    for (char c : bytes)
    {
        const auto byte = uint8_t(c);
        if (byte == '"' || byte == '\\')
            text += std::string("\\") + c;
        else if (byte >= 0x20 && byte < 0x7F)
            text += c;
        else
        {
            // The escape takes six characters and the terminating null, which fits in eight.
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04X", unsigned(byte));
            text += escaped;
        }
    }
    return text + "\"";
}

std::string jsonFloat(float value)
{
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value))
        return "null";
    char text[40];
    // Tries one significant digit more each time and stops at the first text that reads back
    // exactly: 0.1f stops at "0.1", and one third as a float needs eight digits, "0.33333334".
    // Fewest digits does not mean plain notation: 100 comes out as "1e+02", which is still a valid
    // JSON number.
    for (int precision = 1; precision <= 9; ++precision)
    {
        std::snprintf(text, sizeof(text), "%.*g", precision, double(value));
        // Reading through a double rounds twice and can land on a neighbouring float, so both ways
        // must give the value back.
        if (std::strtof(text, nullptr) == value && float(std::strtod(text, nullptr)) == value)
            return text;
    }
    // Seventeen digits identify a double exactly, so this text reads back to the same value if no
    // shorter one passed both tests.
    std::snprintf(text, sizeof(text), "%.17g", double(value));
    return text;
}

// The command is returned rather than registered, so a caller can still set further fields before
// adding it, as registerEditCommands does with checkArguments.
CliCommand fileCommand(std::string name, std::string positionals, size_t minimum, size_t maximum, std::string summary,
                       std::vector<CliOption> options,
                       std::function<int(const CliArguments&, std::ostream&, std::ostream&)> run)
{
    CliCommand command;
    command.group = "Files";
    command.name = std::move(name);
    command.positionalUsage = std::move(positionals);
    command.summary = std::move(summary);
    command.options = std::move(options);
    command.minPositionals = minimum;
    command.maxPositionals = maximum;
    command.run = std::move(run);
    return command;
}

void registerFileCommands(CliApplication& application)
{
    application.addCommand(
        fileCommand("inspect", "<file>", 1, 1,
                    "Show a preset, cabinet, globals or amp-model file, or a backup or firmware archive.",
                    {{"json", "", "print one JSON document"}}, runInspect));
    // The minimum and maximum of two let runImportImpulse read both positionals without checking
    // how many there are.
    application.addCommand(fileCommand("import-ir", "<impulse.wav|.aiff> <out.cab>", 2, 2,
                                       "Convert a WAV or AIFF impulse into a user cabinet file (48 kHz, 1024 samples).",
                                       {{"slot", "n", "the user cabinet slot, 0 to 31 (default 0)"},
                                        {"name", "name", "the cabinet name (default: the file name)"}},
                                       runImportImpulse));
}
} // namespace Velorix

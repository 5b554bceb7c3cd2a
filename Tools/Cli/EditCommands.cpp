#include "EditCommands.h"

#include "BatchParser.h"
#include "CliApplication.h"
#include "DeviceCommands.h"
#include "FileCommands.h"
#include "JsonWriter.h"
#include "Logging.h"
#include "ParameterCatalogue.h"
#include "ParameterText.h"
#include "VelorixDataFile.h"
#include "VelorixParamMap.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace Velorix
{
namespace
{
const CliOption settingsOption{"file", "settings", "take the changes from this file, one \"<param> <value>\" a line"};
const CliOption jsonOption{"json", "", "print the changes as one JSON document"};

// A settings file is a few lines; anything much bigger is not one.
constexpr int64_t maxSettingsBytes = int64_t(1) << 20;

// One "<param> <value>" as given, and where: "" for the command line, else
// "<settings>:<line>". A line that is no such pair carries its problem.
struct ChangeRequest
{
    std::string where;
    std::string parameter;
    std::string value;
    std::string problem;
};

// What a change did to one parameter of the preset.
struct Change
{
    ParameterInfo info;
    std::string name;
    ParameterValue before;
    ParameterValue after;
};

// Collects every problem before anything is written, each named by where
// it was given.
class Problems
{
public:
    void add(const std::string& where, const std::string& problem)
    {
        list.push_back(where.empty() ? problem : where + ": " + problem);
    }
    bool empty() const { return list.empty(); }

    int report(const std::string& path, std::ostream& err) const
    {
        for (const auto& problem : list)
            commandFailed(err, problem);
        return commandFailed(err, path + " was not changed");
    }

private:
    std::vector<std::string> list;
};

std::string joined(const std::vector<std::string>& words, size_t from, size_t to)
{
    std::string text;
    for (size_t i = from; i < to; ++i)
        text += (i > from ? " " : "") + words[i];
    return text;
}

// A settings line "<param> <value>", split into words as a batch line is.
// Names and choice labels may hold blanks, quoted or not ("Cab: Cabinet
// FILTER ONLY"): the parameter is the longest run of leading words that
// names one.
ChangeRequest parseSetting(const VelorixParamMap& map, const std::string& where, const std::vector<std::string>& words)
{
    for (size_t count = words.size() - 1; count > 0; --count)
    {
        const auto parameter = joined(words, 0, count);
        if (findParameterId(map, parameter))
            return {where, parameter, joined(words, count, words.size()), {}};
    }
    const auto line = joined(words, 0, words.size());
    if (findParameterId(map, line))
        return {where, line, {}, "no value for '" + line + "'"};
    return {where, line, {}, "not \"<param> <value>\" with a known parameter: '" + line + "'"};
}

// The changes of a settings file, one a line; blank lines and comments are
// left out.
void readSettings(const VelorixParamMap& map, const std::string& path, std::vector<ChangeRequest>& requests,
                  Problems& problems)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(path);
    if (!file.existsAsFile())
        return problems.add(path, "Cannot open file");
    if (file.getSize() > maxSettingsBytes)
        return problems.add(path, "Too large for a settings file");

    juce::MemoryBlock bytes;
    if (!file.loadFileAsData(bytes))
        return problems.add(path, "Cannot open file");
    std::istringstream text(std::string(static_cast<const char*>(bytes.getData()), bytes.getSize()));
    for (const auto& line : BatchParser::parse(text))
    {
        const auto where = path + ":" + std::to_string(line.number);
        requests.push_back(line.problem.empty() ? parseSetting(map, where, line.words)
                                                : ChangeRequest{where, {}, {}, line.problem});
    }
    if (requests.empty())
        problems.add(path, "holds no changes");
}

ParameterValue storedValue(const ParameterSet& params, const ParameterInfo& info)
{
    const auto stored = params.find(uint32_t(info.slot));
    return stored != params.end() ? toParameterValue(stored->second, info.kind, info.scale) : info.defaultValue;
}

// The two controller assignments give their range parameters the range of
// their target, as the preset sets it.
void followAssignments(VelorixParamMap& map, const ParameterSet& params)
{
    for (const int32_t assignment : {ParameterId::loopAssignA, ParameterId::loopAssignB})
        if (const auto* info = map.findInfo(assignment))
            map.updateAssignmentRange(assignment, int32_t(storedValue(params, *info).value));
}

// The description of a parameter in this preset: the cabinet choice also
// offers the preset's own cabinet, by its name, as the editor shows it.
ParameterInfo presetParameterInfo(const VelorixParamMap& map, int32_t id, const VelorixData::Preset& preset)
{
    ParameterInfo info = *map.findInfo(id);
    if (id == ParameterId::cabinetChoice && preset.cabinet)
        info.choices.push_back(
            {preset.cabinet->name, {ParameterValue::Integer, double(VelorixParamMap::ownCabinetValue)}});
    return info;
}

// The parameter and value a request names, checked as "set" checks them and
// allowed only for a parameter the preset stores; none after a problem.
std::optional<std::pair<ParameterInfo, ParameterValue>> checkRequest(const VelorixParamMap& map,
                                                                     const ChangeRequest& request,
                                                                     const VelorixData::Preset& preset,
                                                                     Problems& problems)
{
    if (!request.problem.empty())
    {
        problems.add(request.where, request.problem);
        return std::nullopt;
    }
    const auto id = findParameterId(map, request.parameter);
    if (!id)
    {
        problems.add(request.where, "unknown or ambiguous parameter '" + request.parameter + "'");
        return std::nullopt;
    }
    const ParameterInfo info = presetParameterInfo(map, *id, preset);
    const auto name = ParameterText::qualifiedName(map, info);
    if (info.scope != ScopePreset)
    {
        problems.add(request.where, "'" + name + "' is " +
                                        (info.scope == ScopeGlobal ? "a global setting" : "not stored") +
                                        ", not part of a preset");
        return std::nullopt;
    }
    ParameterValue value;
    const auto result = parseParameterValue(info, request.value, value);
    if (!result.ok)
    {
        problems.add(request.where, "'" + name + "': " + valueProblem(info, request.value, result));
        return std::nullopt;
    }
    return std::make_pair(info, value);
}

// Applies the requests in order to the preset's parameters; a parameter
// given twice takes the later value and is reported once.
std::vector<Change> applyRequests(VelorixParamMap& map, const std::vector<ChangeRequest>& requests,
                                  VelorixData::Preset& preset, Problems& problems)
{
    auto& params = preset.params;
    followAssignments(map, params);
    std::vector<Change> changes;
    for (const auto& request : requests)
    {
        const auto checked = checkRequest(map, request, preset, problems);
        if (!checked)
            continue;
        const auto& [info, value] = *checked;
        float unitValue = 0.0f;
        fromParameterValue(value, info.kind, info.scale, unitValue);
        const auto before = storedValue(params, info);
        params[uint32_t(info.slot)] = unitValue;

        auto change =
            std::find_if(changes.begin(), changes.end(), [&](const Change& made) { return made.info.id == info.id; });
        if (change == changes.end())
            change = changes.insert(changes.end(), {info, ParameterText::qualifiedName(map, info), before, {}});
        change->after = storedValue(params, info);
        followAssignments(map, params);
    }
    return changes;
}

void reportChanges(const std::vector<Change>& changes, bool json, std::ostream& out)
{
    if (!json)
    {
        for (const auto& change : changes)
            out << change.name << " " << ParameterText::value(change.info, change.before) << " -> "
                << ParameterText::value(change.info, change.after) << "\n";
        return;
    }
    JsonWriter writer(out);
    writer.beginArray();
    for (const auto& change : changes)
        writer.beginObject()
            .key("parameter")
            .string(change.name)
            .key("id")
            .integer(change.info.id)
            .key("unit")
            .string(ParameterText::unit(change.info))
            .key("before")
            .number(change.before.value)
            .key("after")
            .number(change.after.value)
            .key("beforeText")
            .string(ParameterText::value(change.info, change.before))
            .key("afterText")
            .string(ParameterText::value(change.info, change.after))
            .endObject();
    writer.endArray().finish();
}

int runEdit(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    const std::string& path = arguments.positionals[0];
    VelorixData::Preset preset;
    int32_t index = 0;
    auto result = readFileWith(path, [&](IInputStream& in) { return readPresetFile(in, preset, &index); });
    if (!result.ok)
        return commandFailed(err, path + ": " + describe(result));

    VelorixParamMap map;
    Problems problems;
    std::vector<ChangeRequest> requests;
    if (const auto settings = arguments.value("file"))
        readSettings(map, *settings, requests, problems);
    else
        requests.push_back({"", arguments.positionals[2], arguments.positionals[3], {}});
    const auto changes = applyRequests(map, requests, preset, problems);
    if (!problems.empty())
        return problems.report(path, err);

    result = writeFileSafely(path, [&](IOutputStream& stream) { return writePresetFile(preset, stream, index); });
    if (!result.ok)
        return commandFailed(err, path + ": " + describe(result));
    reportChanges(changes, arguments.has("json"), out);
    return CliApplication::exitSuccess;
}

std::string checkEditArguments(const CliArguments& arguments)
{
    const auto& positionals = arguments.positionals;
    if (positionals[1] != "set")
        return "unknown action '" + positionals[1] + "' (expected 'set')";
    if (arguments.has("file"))
        return positionals.size() == 2 ? "" : "unexpected argument '" + positionals[2] + "' with --file";
    return positionals.size() == 4 ? "" : "'set' needs a parameter and a value, or --file";
}
} // namespace

void registerEditCommands(CliApplication& application)
{
    auto edit = fileCommand("edit", "<file.pre> set <param> <value>", 2, 4,
                            "Change a preset file's parameters without the unit, as \"set\" takes them.",
                            {settingsOption, jsonOption}, runEdit);
    edit.checkArguments = checkEditArguments;
    application.addCommand(edit);
}
} // namespace Velorix

/*
 * Prints three built-in tables, each as aligned text or as one JSON document, without opening a
 * unit. Registration ties a command word to a run function, which looks at the options given and
 * hands the output stream to a writer. The JSON writers push values through one JsonWriter and
 * close the document with finish(); the text writers format a heading and rows with the same
 * column widths through writeLine(). The catalogue and layout writers fetch their tables
 * themselves, while the parameter writers take a map that runParams() builds for the call.
 */
#include "CatalogueCommands.h"

#include "BlockLayouts.h"
#include "CliApplication.h"
#include "DeviceCommands.h"
#include "JsonWriter.h"
#include "Logging.h"
#include "ParameterCatalogue.h"
#include "ParameterText.h"
#include "VelorixParamMap.h"

#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <string>

namespace Velorix
{
namespace
{
// Serves the text listings; the JSON writers put out the kind as its number. A kind outside the
// three cases prints as "?" and the row still appears.
const char* kindName(int32_t kind)
{
    switch (kind)
    {
    case ParameterValue::Integer:
        return "integer";
    case ParameterValue::Real:
        return "real";
    case ParameterValue::Boolean:
        return "boolean";
    default:
        return "?";
    }
}

// Any scope other than preset or global reads as "none", so an unexpected number looks the same
// here as a parameter without a scope.
const char* scopeName(int32_t scope)
{
    switch (scope)
    {
    case ScopePreset:
        return "preset";
    case ScopeGlobal:
        return "global";
    default:
        return "none";
    }
}

// The longest name, "integer menu", is 12 characters and just fills the %-12s column of
// writeLayoutsText(); a longer one would push the columns after it out of line.
const char* rowKindName(int32_t kind)
{
    switch (kind)
    {
    case LayoutEmpty:
        return "empty";
    case LayoutKnob:
        return "knob";
    case LayoutMenu:
        return "menu";
    case LayoutTempoMenu:
        return "tempo menu";
    case LayoutIntMenu:
        return "integer menu";
    default:
        return "?";
    }
}

// Real numbers reach the listings as text from the JSON writer's formatter, which is why their
// columns use %s and not a floating-point conversion.
std::string numberText(double value)
{
    return JsonWriter::formatNumber(value);
}

// "-12..12 dB" style range with its unit.
std::string rangeText(double minimum, double maximum, int32_t unit)
{
    // The two bounds are joined before the unit is added, so the unit is applied once to the whole
    // range.
    return ParameterText::withUnit(numberText(minimum) + ".." + numberText(maximum), unit);
}

// Declared apart from the definition to carry the format annotation: 2 is the position of
// `format`, 3 that of the first variable argument.
void writeLine(std::ostream& out, const char* format, ...) VELORIX_PRINTF_FORMAT(2, 3);

void writeLine(std::ostream& out, const char* format, ...)
{
    // vsnprintf ends the text within the buffer, so a line longer than 511 characters is cut there
    // and the newline is still written after it.
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    out << line << "\n";
}

// Kind, style, unit, block and scope go out as plain numbers, so a reader of the document needs
// the numbering and not the words of the listing.
void writeCatalogueRowJson(JsonWriter& json, const CatalogueRow& row)
{
    json.beginObject();
    json.key("id").integer(row.id).key("slot").integer(row.slot).key("shortId").integer(row.shortId);
    json.key("name").string(row.name).key("kind").integer(row.valueKind);
    json.key("minimum").number(row.minimum).key("maximum").number(row.maximum);
    json.key("default").number(row.defaultValue);
    json.key("choices");
    // A row without choices gets null, where writeParameterInfoJson() gives an empty array; a
    // reader of both documents has to accept both forms.
    if (row.choices.empty())
        json.null();
    else
    {
        json.beginArray();
        for (const char* label : row.choices)
            json.string(label);
        json.endArray();
    }
    json.key("style").integer(row.style).key("unit").integer(row.unit).key("block").integer(row.block);
    json.key("scope").integer(row.scope).key("decimals").integer(row.decimals).key("scale").number(row.scale);
    json.key("step").number(row.step).key("position").integer(row.position);
    json.endObject();
}

// Limits and default are ParameterValue objects here, so their inner number is written; the kind
// is stated once for all three.
void writeParameterInfoJson(JsonWriter& json, const ParameterInfo& info)
{
    json.beginObject();
    json.key("id").integer(info.id).key("slot").integer(info.slot).key("shortId").integer(info.shortId);
    json.key("block").integer(info.block).key("scope").integer(info.scope).key("name").string(info.name);
    json.key("kind").integer(info.kind).key("minimum").number(info.minimum.value);
    json.key("maximum").number(info.maximum.value).key("default").number(info.defaultValue.value);
    json.key("position").integer(info.position).key("decimals").integer(info.decimals);
    json.key("scale").number(info.scale).key("step").number(info.step);
    json.key("style").integer(info.style).key("unit").integer(info.unit);
    json.key("choices").beginArray();
    // Each choice becomes a pair of label and value, for example ["On",1] for a label "On" with
    // value 1. The catalogue document lists the labels alone.
    for (const Choice& choice : info.choices)
        json.beginArray().string(choice.label).number(choice.value.value).endArray();
    json.endArray();
    json.endObject();
}

// Writing the table has no failure path, so the error stream stays unnamed and the exit code is 0
// for either form.
int runCatalogue(const CliArguments& arguments, std::ostream& out, std::ostream&)
{
    if (arguments.has("json"))
        writeCatalogueJson(out);
    else
        writeCatalogueText(out);
    return CliApplication::exitSuccess;
}

int runLayouts(const CliArguments& arguments, std::ostream& out, std::ostream&)
{
    if (arguments.has("json"))
        writeLayoutsJson(out);
    else
        writeLayoutsText(out);
    return CliApplication::exitSuccess;
}

// One name a line as "get" and "set" take it ("Amp: Gain", or the name
// alone in a block without a short name), for shell completion; a name that
// would not find its parameter alone is left out.
void writeParamNames(const VelorixParamMap& map, std::ostream& out)
{
    for (const auto& [id, info] : map.allInfos())
    {
        // Looking the name up again is the test for usability. If two parameters share a qualified
        // name, findParameterId() returns nothing for it, which equals neither id, and both are
        // left out. A name made of digits alone would be read as an id and is dropped too, unless
        // that id is its own.
        const auto name = ParameterText::qualifiedName(map, info);
        if (findParameterId(map, name) == id)
            out << name << "\n";
    }
}

// "names" is tested before "json", so giving both options prints the names.
int runParams(const CliArguments& arguments, std::ostream& out, std::ostream&)
{
    const VelorixParamMap map;
    if (arguments.has("names"))
        writeParamNames(map, out);
    else if (arguments.has("json"))
        writeParamsJson(map, out);
    else
        writeParamsText(map, out);
    return CliApplication::exitSuccess;
}

// The positional limits keep their default of 0, so the parser turns down any extra word before
// `run` is called.
CliCommand tableCommand(std::string name, std::string summary,
                        std::function<int(const CliArguments&, std::ostream&, std::ostream&)> run)
{
    CliCommand command;
    command.group = "Tables";
    command.name = std::move(name);
    command.summary = std::move(summary);
    command.options = {{"json", "", "Print JSON for other programs instead of a listing"}};
    command.run = std::move(run);
    return command;
}
} // namespace

void registerCatalogueCommands(CliApplication& application)
{
    application.addCommand(tableCommand("catalogue", "List the parameter catalogue in its own order.", runCatalogue));
    application.addCommand(tableCommand("layouts", "List the effect panel layouts by block type.", runLayouts));
    // Kept in a variable so that the second option can be added before the command is handed over;
    // addCommand() takes a copy, and later changes here would not reach the table.
    auto params = tableCommand("params", "List the parameter map as built at start, by parameter id.", runParams);
    params.options.push_back({"names", "", "List only the names \"get\" and \"set\" take, one a line"});
    application.addCommand(params);
}

void writeCatalogueJson(std::ostream& out)
{
    JsonWriter json(out);
    json.beginArray();
    for (const CatalogueRow& row : ParameterCatalogue::rows())
        writeCatalogueRowJson(json, row);
    json.endArray().finish();
}

// The heading and the rows use separate format strings whose widths have to agree, so a column is
// changed in both. The last column holds the number of choices, not their labels.
void writeCatalogueText(std::ostream& out)
{
    writeLine(out, "%4s %4s %-16s %-7s %-26s %-10s %-6s %5s %4s %3s %6s %8s  %s", "id", "slot", "name", "kind", "range",
              "default", "scope", "block", "pos", "dec", "scale", "step", "choices");
    // The strings behind the c_str() calls are temporaries that last until the whole call ends,
    // which is long enough because writeLine() has copied the text by then.
    for (const CatalogueRow& row : ParameterCatalogue::rows())
        writeLine(out, "%4d %4d %-16s %-7s %-26s %-10s %-6s %5d %4d %3d %6s %8s  %d", row.id, row.slot, row.name,
                  kindName(row.valueKind), rangeText(row.minimum, row.maximum, row.unit).c_str(),
                  numberText(row.defaultValue).c_str(), scopeName(row.scope), row.block, row.position, row.decimals,
                  numberText(row.scale).c_str(), numberText(row.step).c_str(), row.choices.count);
}

// Builds an object keyed by block type. The number is turned into text because JSON keys are
// strings; its value is an array of groups, and each group is an array of [kind, parameter id,
// label or null] rows.
void writeLayoutsJson(std::ostream& out)
{
    JsonWriter json(out);
    json.beginObject();
    for (const int32_t block : blockTypesWithLayout())
    {
        json.key(std::to_string(block)).beginArray();
        for (const LayoutGroup& group : blockLayout(block)->groups)
        {
            json.beginArray();
            for (const LayoutRow& row : group)
                json.beginArray().integer(row.kind).integer(row.paramId).stringOrNull(row.label).endArray();
            json.endArray();
        }
        json.endArray();
    }
    json.endObject().finish();
}

void writeLayoutsText(std::ostream& out)
{
    for (const int32_t block : blockTypesWithLayout())
    {
        // A block can lack a short name and a row can lack a label. Both null pointers become ""
        // because passing null to %s is undefined.
        const char* shortName = blockShortName(block);
        writeLine(out, "Block %d (%s)", block, shortName == nullptr ? "" : shortName);
        const auto& groups = blockLayout(block)->groups;
        // Groups are numbered from 1 in the listing, so index 0 prints as "G1"; the JSON form
        // leaves the number to the array position.
        for (size_t g = 0; g < groups.size(); ++g)
            for (const LayoutRow& row : groups[g])
                writeLine(out, "  G%-2zu %-12s %4d  %s", g + 1, rowKindName(row.kind), row.paramId,
                          row.label == nullptr ? "" : row.label);
    }
}

void writeParamsJson(const VelorixParamMap& map, std::ostream& out)
{
    JsonWriter json(out);
    json.beginArray();
    for (const auto& [id, info] : map.allInfos())
        writeParameterInfoJson(json, info);
    json.endArray().finish();
}

// The choices here are counted with size(), a size_t, hence %zu in the last column where the
// catalogue listing uses %d.
void writeParamsText(const VelorixParamMap& map, std::ostream& out)
{
    writeLine(out, "%4s %-16s %5s %-6s %4s %-7s %-28s %-10s %3s %8s  %s", "id", "name", "block", "scope", "pos", "kind",
              "range", "default", "dec", "step", "choices");
    for (const auto& [id, info] : map.allInfos())
        writeLine(out, "%4d %-16s %5d %-6s %4d %-7s %-28s %-10s %3d %8s  %zu", id, info.name.c_str(), info.block,
                  scopeName(info.scope), info.position, kindName(info.kind),
                  rangeText(info.minimum.value, info.maximum.value, info.unit).c_str(),
                  numberText(info.defaultValue.value).c_str(), info.decimals, numberText(info.step).c_str(),
                  info.choices.size());
}
} // namespace Velorix

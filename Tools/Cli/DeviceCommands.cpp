/*
 * Runs the commands that work on a unit, either the real one or a virtual one kept in a folder. A
 * run function checks what it can of its arguments first, then gives withUnit() a body, which is
 * called with an open session and, if asked for, the unit's contents already read. Bodies that
 * change something wait for the work to end and, in most cases, ask the service what the unit now
 * holds before they report success. Failures are printed by commandFailed(), whose return value
 * becomes the exit code. The text-to-id and text-to-value helpers near the end work without a
 * session.
 */
#include "DeviceCommands.h"

#include "CliApplication.h"
#include "DeviceSession.h"
#include "DeviceSessionLease.h"
#include "JsonWriter.h"
#include "Logging.h"
#include "ParameterCatalogue.h"
#include "ParameterText.h"
#include "ProgressBar.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numeric>
#include <ostream>

namespace Velorix
{
namespace
{
using State = VelorixEditorService::State;

// deviceCommand() appends this to each command it builds, and withUnit() reads it back, so the run
// functions never deal with it.
const CliOption virtualOption{"virtual", "folder", "use a virtual unit kept in this folder"};
const CliOption jsonOption{"json", "", "print one JSON document"};

// Works byte by byte. The lambda takes an unsigned char because tolower() is undefined for the
// negative values a plain char can hold.
std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text)
{
    return ParameterText::trimmed(text);
}

// Accepts text that is a decimal number from start to end; strtol also lets leading blanks and a
// sign through. `value` may be overwritten even when the result is false, so use it only after
// success.
bool parseInteger(const std::string& text, long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    // The end pointer stops at the first character not used: at 'a' in "12a", and at the very
    // start for text without a number. Only the terminating zero there means that the whole text
    // was read.
    return end != nullptr && *end == '\0';
}

// Records which parameters the service reported as accepted by the unit.
class ChangeWatcher : public VelorixEditorService::Listener
{
public:
    // The interface requires these overrides, but "set" waits for a parameter change alone, so
    // they do nothing.
    void allDataChanged() override {}
    void stateChanged(State) override {}
    void presetEntryChanged(int32_t) override {}
    void currentPresetIndexChanged(int32_t) override {}
    void userCabinetEntryChanged(int32_t) override {}
    void parameterChanged(int32_t id, const ParameterValue&) override
    {
        // The lock allows the notification to arrive on another thread than the one that calls
        // sawChangeOf().
        std::lock_guard<std::mutex> lock(mutex);
        changed.push_back(id);
    }
    void currentPresetChanged() override {}

    // Tells whether the id was reported at least once since the watcher was added; the reported
    // value itself is not kept.
    bool sawChangeOf(int32_t id)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::find(changed.begin(), changed.end(), id) != changed.end();
    }

private:
    // Guards `changed`, which both methods lock before they touch it.
    std::mutex mutex;
    std::vector<int32_t> changed;
};

// The service traces every step at DEBUG level; a command shows only the
// warnings and errors.
void logWithoutTrace(void*, const char* text)
{
    // Compares the 7 characters of the prefix, trailing blank included. What passes goes to the
    // process's stderr, not to the stream a command was given for its errors.
    if (std::strncmp(text, "DEBUG: ", 7) != 0)
        std::fprintf(stderr, "%s\n", text);
}

int runInfo(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    // No mirroring here: versions and state are asked from the service directly, so the command
    // need not wait for the unit's contents to be read.
    return withUnit(arguments, err, false,
                    [&](DeviceSession& session)
                    {
                        const auto versions = session.service().getUnitVersions();
                        out << "System firmware: " << versions.system.text() << "\n"
                            << "DSP firmware:    " << versions.dsp.text() << "\n"
                            << "Subtype:         " << versions.subtype << "\n"
                            << "State:           " << DeviceSession::stateName(session.service().getState()) << "\n";
                        return CliApplication::exitSuccess;
                    });
}

int runList(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    return withUnit(
        arguments, err, true,
        [&](DeviceSession& session)
        {
            auto& service = session.service();
            // The vectors are sized up front because the loops fill the entries in place by slot
            // number.
            std::vector<VelorixEditorService::SlotEntry> presets(presetCount);
            std::vector<VelorixEditorService::SlotEntry> cabinets(userCabinetCount);
            for (int slot = 0; slot < presetCount; ++slot)
                service.getPresetEntry(slot, presets[size_t(slot)]);
            for (int slot = 0; slot < userCabinetCount; ++slot)
                service.getUserCabinetEntry(slot, cabinets[size_t(slot)]);
            // Read once and kept, so that the marker in the listing and the "current" field come
            // from the same call whichever form is printed.
            const int current = service.getCurrentPresetIndex();

            if (arguments.has("json"))
            {
                JsonWriter json(out, 2);
                json.beginObject().key("presets").beginArray();
                // "index" is the number that select, rename and reorder take, while "number" is
                // the label the service forms for display.
                for (const auto& entry : presets)
                    json.beginObject()
                        .key("index")
                        .integer(entry.index)
                        .key("number")
                        .string(service.formatPresetNumber(entry.index))
                        .key("name")
                        .string(entry.name)
                        .endObject();
                json.endArray().key("current").integer(current).key("cabinets").beginArray();
                for (const auto& entry : cabinets)
                    json.beginObject().key("index").integer(entry.index).key("name").string(entry.name).endObject();
                json.endArray().endObject().finish();
                return CliApplication::exitSuccess;
            }

            out << "Presets:\n";
            for (const auto& entry : presets)
                out << (entry.index == current ? "* " : "  ") << service.formatPresetNumber(entry.index) << " - "
                    << entry.name << "\n";
            out << "User cabinets:\n";
            for (const auto& entry : cabinets)
            {
                char number[8];
                // Pads to two digits, so that cabinet 7 prints as "07" and the names line up.
                std::snprintf(number, sizeof number, "%02d", entry.index);
                out << "  " << number << " - " << entry.name << "\n";
            }
            return CliApplication::exitSuccess;
        });
}

// Resolves the PARAM argument against the catalogue, before the unit is touched.
std::optional<int32_t> resolveParameter(const std::string& text, std::ostream& err)
{
    // This map lives just for the lookup. The commands keep the id and later ask the service for
    // the parameter's description.
    VelorixParamMap map;
    auto id = findParameterId(map, text);
    if (!id)
        commandFailed(err, "unknown or ambiguous parameter '" + text + "'");
    return id;
}

int runGet(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    // The index is valid because the command is registered with exactly one positional, which the
    // parser enforces before this runs.
    const auto id = resolveParameter(arguments.positionals[0], err);
    if (!id)
        return CliApplication::exitFailure;
    return withUnit(arguments, err, true,
                    [&](DeviceSession& session)
                    {
                        auto& service = session.service();
                        // The live value: the unit's working copy of the current preset.
                        auto result = service.refreshCurrentPreset();
                        if (!result.ok)
                            return commandFailed(err, result.message);
                        // The value is read after the session has become idle; read earlier, it
                        // could still be the one from before the refresh.
                        session.waitIdle();

                        ParameterInfo info;
                        ParameterValue value;
                        result = service.getParameterInfo(*id, info);
                        // The value is asked for only if the description was found, so one check
                        // below covers both calls and the message belongs to whichever failed
                        // first.
                        if (result.ok)
                            result = service.getParameterValue(*id, value);
                        if (!result.ok)
                            return commandFailed(err, result.message);
                        const auto text = ParameterText::value(info, value);
                        if (arguments.has("json"))
                        {
                            // Carries the plain number for programs and the formatted text that
                            // the listing form would print.
                            JsonWriter json(out, 0);
                            json.beginObject().key("id").integer(info.id).key("name").string(info.name).key("value");
                            json.number(value.value).key("text").string(text).endObject().finish();
                        }
                        else
                            out << text << "\n";
                        return CliApplication::exitSuccess;
                    });
}

int runSet(const CliArguments& arguments, std::ostream&, std::ostream& err)
{
    const auto id = resolveParameter(arguments.positionals[0], err);
    if (!id)
        return CliApplication::exitFailure;
    return withUnit(arguments, err, true,
                    [&](DeviceSession& session)
                    {
                        // The description has to come before the parsing, since its kind, limits
                        // and choices decide how the text is read.
                        auto& service = session.service();
                        ParameterInfo info;
                        auto result = service.getParameterInfo(*id, info);
                        ParameterValue value;
                        if (!result.ok)
                            return commandFailed(err, result.message);
                        result = parseParameterValue(info, arguments.positionals[1], value);
                        if (!result.ok)
                            return commandFailed(err, valueProblem(info, arguments.positionals[1], result));

                        // Added before the change is requested; a watcher added afterwards could
                        // miss the notification and make a good change look refused.
                        ChangeWatcher watcher;
                        service.addListener(&watcher);
                        // session.run() supplies the `done` callback that setParameterValue() is
                        // given, and its result is the one checked below.
                        result = session.run([&](VelorixEditorService::Done done)
                                             { return service.setParameterValue(*id, value, done); });
                        // Removed ahead of both failure returns, because the watcher is a local
                        // and the service must not keep a pointer to it after the body ends.
                        service.removeListener(&watcher);
                        if (!result.ok)
                            return commandFailed(err, result.message);
                        // A result without an error is not taken as proof: unless the service also
                        // reported this parameter as changed, the command fails.
                        if (!watcher.sawChangeOf(*id))
                            return commandFailed(err, "The unit did not take the value");
                        return CliApplication::exitSuccess;
                    });
}

// Prints its own message, so callers just return the failure code. "0" and "127" pass, "128" and
// "-1" do not, and `slot` is left untouched on failure.
bool parseSlot(const std::string& text, int& slot, std::ostream& err)
{
    long value = 0;
    if (!parseInteger(text, value) || value < 0 || value >= presetCount)
    {
        commandFailed(err, "invalid preset index '" + text + "' (0 to 127)");
        return false;
    }
    slot = int(value);
    return true;
}

int runSelect(const CliArguments& arguments, std::ostream&, std::ostream& err)
{
    int slot = 0;
    // Checked before withUnit(), so a wrong index ends the command without opening the unit. The
    // other slot commands do the same.
    if (!parseSlot(arguments.positionals[0], slot, err))
        return CliApplication::exitFailure;
    return withUnit(arguments, err, true,
                    [&](DeviceSession& session)
                    {
                        auto result = session.service().requestChangePreset(slot);
                        if (!result.ok)
                            return commandFailed(err, result.message);
                        // The request's own result does not show which preset ended up current.
                        // The session is left to become idle first, and then the index is compared
                        // with the one asked for.
                        session.waitIdle();
                        if (session.service().getCurrentPresetIndex() != slot)
                            return commandFailed(err, "Could not change the current preset");
                        return CliApplication::exitSuccess;
                    });
}

int runRename(const CliArguments& arguments, std::ostream&, std::ostream& err)
{
    int slot = 0;
    if (!parseSlot(arguments.positionals[0], slot, err))
        return CliApplication::exitFailure;
    // The expected outcome, for the comparison at the end. The service is given the text as typed,
    // so comparing with that text would call a rename failed whenever sanitising had altered the
    // name.
    const auto name = VelorixEditorService::sanitizeName(arguments.positionals[1], size_t(presetNameLength));
    return withUnit(arguments, err, true,
                    [&](DeviceSession& session)
                    {
                        auto& service = session.service();
                        auto result =
                            session.run([&](VelorixEditorService::Done done)
                                        { return service.setPresetName(slot, arguments.positionals[1], done); });
                        if (!result.ok)
                            return commandFailed(err, result.message);
                        // Reads the slot back from the service after the rename, so success means
                        // that the slot really shows the expected name.
                        VelorixEditorService::SlotEntry entry;
                        service.getPresetEntry(slot, entry);
                        if (entry.name != name)
                            return commandFailed(err, "Could not rename the preset");
                        return CliApplication::exitSuccess;
                    });
}

int runReorder(const CliArguments& arguments, std::ostream&, std::ostream& err)
{
    int from = 0;
    int to = 0;
    if (!parseSlot(arguments.positionals[0], from, err) || !parseSlot(arguments.positionals[1], to, err))
        return CliApplication::exitFailure;
    return withUnit(arguments, err, true,
                    [&](DeviceSession& session)
                    {
                        auto& service = session.service();
                        // The order before the move, simply 0, 1, 2 and so on; the service gets it
                        // together with the order wanted and is told which preset is current.
                        std::vector<int> fromOrder(presetCount);
                        std::iota(fromOrder.begin(), fromOrder.end(), 0);
                        // Declared outside the lambda because its callback is in use for as long
                        // as session.run() works. finish() is called before the result is checked,
                        // so the bar is done before an error message goes to the same stream.
                        ProgressBar bar(err, "Moving presets");
                        auto result = session.run(
                            [&](VelorixEditorService::Done done)
                            {
                                return service.beginReorderPresets(bar.callback(), fromOrder, moveOrder(from, to),
                                                                   service.getCurrentPresetIndex(), done);
                            });
                        bar.finish();
                        if (!result.ok)
                            return commandFailed(err, result.message);
                        return CliApplication::exitSuccess;
                    });
}

} // namespace

// The null context is fine for this sink, as logWithoutTrace() ignores its first argument.
void showWarningsAndErrorsOnly()
{
    setLogSink(&logWithoutTrace, nullptr);
}

// Returns the failure code so that a caller can print and leave in one statement; parseSlot() and
// resolveParameter() ignore it and signal failure through their own results.
int commandFailed(std::ostream& err, const std::string& message)
{
    err << "velorix-cli: " << message << "\n";
    return CliApplication::exitFailure;
}

// Opens the unit and, when asked, mirrors it; then runs the body.
int withUnit(const CliArguments& arguments, std::ostream& err, bool mirror,
             const std::function<int(DeviceSession&)>& body)
{
    // Set before the session is obtained, so that the trace lines of opening the unit are filtered
    // as well.
    showWarningsAndErrorsOnly();
    // Without the option the folder is empty, which selects the unit on the USB bus. The lease
    // stays in scope until the body has returned, because `session` is a reference obtained from
    // it.
    DeviceSessionLease lease(arguments.value("virtual").value_or(""));
    DeviceSession& session = *lease;
    auto result = session.open();
    if (!result.ok)
        return commandFailed(err, result.message);
    // A session that already holds the unit's contents, as one shared by a batch can, is not read
    // again.
    if (mirror && !session.isMirrored())
    {
        // The bar belongs to this block, so it is finished before the body writes its output or
        // shows a bar of its own.
        ProgressBar bar(err, "Reading the unit");
        result = session.refresh(bar.callback());
        bar.finish();
        if (!result.ok)
            return commandFailed(err, result.message);
    }
    return body(session);
}

// `count` becomes both the lower and the upper limit, which is why the run functions index their
// positionals without checking the size. The virtual option is added last and so ends the option
// list in the usage.
CliCommand deviceCommand(const char* name, const char* positionals, size_t count, const char* summary,
                         std::vector<CliOption> options,
                         std::function<int(const CliArguments&, std::ostream&, std::ostream&)> run)
{
    CliCommand command;
    command.group = "Unit";
    command.name = name;
    command.positionalUsage = positionals;
    command.summary = summary;
    command.options = std::move(options);
    command.options.push_back(virtualOption);
    command.minPositionals = count;
    command.maxPositionals = count;
    command.run = std::move(run);
    return command;
}

// Returns nothing both for an unknown and for an ambiguous name; the caller's message has to cover
// the two cases.
std::optional<int32_t> findParameterId(const VelorixParamMap& map, const std::string& text)
{
    long number = 0;
    // Text that reads as an integer is taken as an id and never tried as a name, so an id not in
    // the map fails at once.
    if (parseInteger(text, number))
    {
        if (map.findInfo(int32_t(number)) == nullptr)
            return std::nullopt;
        return int32_t(number);
    }
    // Case and surrounding blanks do not matter: " amp: gain " finds "Amp: Gain".
    const auto wanted = lowerCase(trimmed(text));
    std::optional<int32_t> found;
    // Goes on after a match, since a second parameter with the same name must turn the result into
    // nothing and not into whichever came first.
    for (const auto& [id, info] : map.allInfos())
    {
        if (lowerCase(ParameterText::qualifiedName(map, info)) != wanted)
            continue;
        if (found)
            return std::nullopt;
        found = id;
    }
    return found;
}

// Labels are tried before numbers. If a choice labelled "2" has the value 1, the text "2" gives 1;
// text that matches no label is then read as a number. On failure the kind has been set but the
// number in `value` has not.
Result parseParameterValue(const ParameterInfo& info, const std::string& text, ParameterValue& value)
{
    value.kind = info.kind;
    const auto wanted = lowerCase(trimmed(text));
    for (const auto& choice : info.choices)
        if (lowerCase(trimmed(choice.label)) == wanted)
        {
            value.value = choice.value.value;
            return Result::success();
        }

    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // Trailing text such as the unit in "3 dB" is refused, because strtod stops at the blank. The
    // isfinite() test turns away "inf" and "nan", which strtod accepts, and numbers too large for
    // a double.
    if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(number))
        return VELORIX_ERROR("Not a value of this parameter: '%s'", text.c_str());
    if (!info.choices.empty())
    {
        // Compares exactly, without rounding to the nearest choice: with 1 and 2 offered, 1.5 is
        // refused.
        const bool offered = std::any_of(info.choices.begin(), info.choices.end(),
                                         [&](const Choice& choice) { return choice.value.value == number; });
        if (!offered)
            return VELORIX_ERROR("Not a choice of this parameter: '%s'", text.c_str());
    }
    else if (number < info.minimum.value || number > info.maximum.value)
        return VELORIX_ERROR("Value out of range: '%s'", text.c_str());
    // Kinds other than Real are rounded after the range test, halves away from zero. With limits 0
    // to 10, 2.5 becomes 3, while 10.4 has already been refused although it would round to 10.
    value.value = info.kind == ParameterValue::Real ? number : std::round(number);
    return Result::success();
}

std::string valueProblem(const ParameterInfo& info, const std::string& text, const Result& failure)
{
    // The message's placeholder stands for the value given.
    std::string message = failure.message;
    // Only the first "%s" is replaced, once, so a "%s" inside the user's own text stays as typed.
    // A message without a placeholder is kept as it is.
    const auto placeholder = message.find("%s");
    if (placeholder != std::string::npos)
        message.replace(placeholder, 2, text);
    // Limits are added for parameters without choices, even when the text was no number at all, so
    // the user sees what would be accepted.
    if (info.choices.empty())
        message +=
            " (" + ParameterText::value(info, info.minimum) + " to " + ParameterText::value(info, info.maximum) + ")";
    return message;
}

// Position i of the result holds the old slot whose preset goes there. With four slots, moving 1
// to 3 gives 0 2 3 1, and moving 3 to 1 gives 0 3 1 2. Both arguments must be valid slots; equal
// ones give the unchanged order.
std::vector<int> moveOrder(int from, int to)
{
    std::vector<int> order(presetCount);
    std::iota(order.begin(), order.end(), 0);
    order.erase(order.begin() + from);
    // `to` counts in the list that is already one shorter, so the last slot is the end position
    // and still a valid place to insert.
    order.insert(order.begin() + to, from);
    return order;
}

// The usage lists the commands in this order. Each count has to match the positionals its run
// function reads: 1 for those using index 0, 2 for those that also use index 1.
void registerDeviceCommands(CliApplication& application)
{
    application.addCommand(
        deviceCommand("info", "", 0, "Show the unit's firmware versions, subtype and state.", {}, runInfo));
    application.addCommand(deviceCommand(
        "list", "", 0, "List the 128 presets, the current preset and the 32 user cabinets.", {jsonOption}, runList));
    application.addCommand(deviceCommand(
        "get", "<param>", 1, "Show a parameter's live value (by id or as \"Amp: Gain\").", {jsonOption}, runGet));
    application.addCommand(deviceCommand("set", "<param> <value>", 2,
                                         "Change a parameter live, in display units or by choice label.", {}, runSet));
    application.addCommand(
        deviceCommand("select", "<index>", 1, "Make preset slot <index> (0 to 127) current.", {}, runSelect));
    application.addCommand(deviceCommand("rename", "<index> <name>", 2, "Rename preset slot <index>.", {}, runRename));
    application.addCommand(deviceCommand(
        "reorder", "<from> <to>", 2, "Move the preset in slot <from> to slot <to>; the others shift.", {}, runReorder));
}
} // namespace Velorix

#pragma once

#include "ParameterValue.h"
#include "Result.h"
#include "VelorixParamMap.h"

#include "CliCommand.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Velorix
{
class CliApplication;
class DeviceSession;

// The commands that talk to the first attached unit through the editor
// service: "info", "list", "get", "set", "select", "rename" and "reorder".
// Each accepts --virtual <folder> to use a virtual unit kept in that folder
// (made with factory contents when missing) instead of the USB bus.
void registerDeviceCommands(CliApplication& application);

// Shared by the command groups that talk to the unit.
// A unit command in the group "Unit" with exactly `count` positionals and the
// --virtual option added to `options`.
CliCommand deviceCommand(const char* name, const char* positionals, size_t count, const char* summary,
                         std::vector<CliOption> options,
                         std::function<int(const CliArguments&, std::ostream&, std::ostream&)> run);
// Opens the unit (the --virtual folder or the USB bus) and, when `mirror` is
// set, reads its contents; then runs `body`. Only warnings and errors of the
// log reach the standard error stream meanwhile.
int withUnit(const CliArguments& arguments, std::ostream& err, bool mirror,
             const std::function<int(DeviceSession&)>& body);
// Lets only the log's warnings and errors through, to the standard error
// stream: the service traces every step at DEBUG level.
void showWarningsAndErrorsOnly();
// Writes "velorix-cli: <message>" to `err`; returns the failure exit code.
int commandFailed(std::ostream& err, const std::string& message);

// A parameter named by its id ("3"), by block short name and name
// ("Amp: Gain") or, for blocks without a short name, by name alone; letter
// case does not matter. None when nothing or more than one matches.
std::optional<int32_t> findParameterId(const VelorixParamMap& map, const std::string& text);

// A value in display units for the parameter: a choice by its label or its
// value, else a number within the parameter's range.
Result parseParameterValue(const ParameterInfo& info, const std::string& text, ParameterValue& value);
// The message for a value `parseParameterValue` refused: its reason with the
// value given and, for a number, the parameter's range.
std::string valueProblem(const ParameterInfo& info, const std::string& text, const Result& failure);

// The to-order that moves the preset in slot `from` to slot `to`, the
// presets between them shifting by one.
std::vector<int> moveOrder(int from, int to);
} // namespace Velorix

#pragma once

#include "ParameterValue.h"
#include "Result.h"
#include "VelorixParamMap.h"

#include <optional>
#include <string>
#include <vector>

namespace Velorix
{
class CliApplication;

// The commands that talk to the first attached unit through the editor
// service: "info", "list", "get", "set", "select", "rename" and "reorder".
// Each accepts --virtual <folder> to use a virtual unit kept in that folder
// (made with factory contents when missing) instead of the USB bus.
void registerDeviceCommands(CliApplication& application);

// A parameter named by its id ("3"), by block short name and name
// ("Amp: Gain") or, for blocks without a short name, by name alone; letter
// case does not matter. None when nothing or more than one matches.
std::optional<int32_t> findParameterId(const VelorixParamMap& map, const std::string& text);

// A value in display units for the parameter: a choice by its label or its
// value, else a number within the parameter's range.
Result parseParameterValue(const ParameterInfo& info, const std::string& text, ParameterValue& value);

// The value as the editor shows it: a choice's label, else the number with
// the parameter's decimals and unit suffix ("7.50", "-16.0 dB").
std::string formatParameterValue(const ParameterInfo& info, const ParameterValue& value);

// The to-order that moves the preset in slot `from` to slot `to`, the
// presets between them shifting by one.
std::vector<int> moveOrder(int from, int to);
} // namespace Velorix

#pragma once

#include "VelorixEditorService.h"

#include <string>

namespace Velorix
{
class CliApplication;

// "update-firmware": updates the unit's firmware from a firmware archive
// (".vxu", or the one built into the program) through the editor service,
// following the unit through its restarts; cancellable with Ctrl-C.
void registerFirmwareCommands(CliApplication& application);

// The factory parts to restore after an update, from a comma list of
// "presets", "cabinets", "globals", "amp-models", or "all" or "none". False,
// with the word in `unknown`, for any other word.
bool parseRestoreList(const std::string& list, VelorixEditorService::RestoreOptions& options, std::string& unknown);
} // namespace Velorix

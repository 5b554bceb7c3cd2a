#pragma once

#include "Result.h"
#include "VelorixData.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace Velorix
{
class CliApplication;
class DeviceSession;

// The commands that move the unit's contents to and from files through the
// editor service: "backup" and "restore" (backup archives, ".vbu"), and
// "export-preset", "import-preset", "export-cabinet", "import-cabinet" (data
// files; a cabinet also from a WAV or AIFF impulse). Presets are named by
// slot index 0 to 127 and user cabinets by slot index 0 to 31, as the other
// unit commands name them. Every input file is read completely before the
// unit is touched; an output file appears only when it was written whole.
void registerTransferCommands(CliApplication& application);

// A slot index from 0 to count - 1, or none (and "invalid <what> index ..."
// printed).
std::optional<int> parseSlotIndex(const std::string& text, int count, const char* what, std::ostream& err);
// Reads preset slot `slot` (0 to 127) from the unit, as "export-preset" does.
Result readUnitPreset(DeviceSession& session, int slot, VelorixData::Preset& preset);
} // namespace Velorix

#pragma once

namespace Velorix
{
class CliApplication;

// The commands that move the unit's contents to and from files through the
// editor service: "backup" and "restore" (backup archives, ".vbu"), and
// "export-preset", "import-preset", "export-cabinet", "import-cabinet" (data
// files; a cabinet also from a WAV or AIFF impulse). Presets are named by
// slot index 0 to 127 and user cabinets by slot index 0 to 31, as the other
// unit commands name them. Every input file is read completely before the
// unit is touched; an output file appears only when it was written whole.
void registerTransferCommands(CliApplication& application);
} // namespace Velorix

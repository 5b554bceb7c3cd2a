#pragma once

namespace Velorix
{
class CliApplication;

// "diff <a> <b>": what differs between two presets, one line per difference
// in the words of the compare view ("Amp: Gain 5.2 -> 7.5"), or with --json
// a list of objects. Each side is a preset file, a preset slot of the unit
// (0 to 127, read as "export-preset" reads it) or --current (the unit's
// current preset as it plays, its edits included). The unit is connected
// only when a side is on it, after every file was read. Exits as diff(1):
// 0 the same, 1 different, 2 trouble.
void registerDiffCommands(CliApplication& application);
} // namespace Velorix

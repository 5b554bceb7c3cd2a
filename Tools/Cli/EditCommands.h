#pragma once

namespace Velorix
{
class CliApplication;

// "edit <file> set <param> <value>" and "edit <file> set --file <settings>":
// change parameters of a preset file without the unit. Parameters and values
// are named as "get" and "set" name them; only preset parameters can be set.
// Every change is checked before the file is written, and the file is
// replaced only as a whole, so a refused change or a failed write leaves it
// as it was.
void registerEditCommands(CliApplication& application);
} // namespace Velorix

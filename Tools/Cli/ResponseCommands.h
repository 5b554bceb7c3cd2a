#pragma once

namespace Velorix
{
class CliApplication;

// "response": the magnitude response of a preset's EQ (its enabled EQ
// blocks together, or one block), from a preset file or the unit's current
// preset, or of a cabinet (a cabinet file or a WAV or AIFF impulse), as
// frequency and level lines or CSV, for plotting and comparing outside the
// editor.
void registerResponseCommands(CliApplication& application);
} // namespace Velorix

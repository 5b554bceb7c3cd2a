#pragma once

#include "VelorixData.h"

#include <iosfwd>
#include <string>

namespace Velorix
{
class CliApplication;

// The commands over the unit's files, usable without a unit: "inspect" shows
// a data file (".pre", ".cab", ".glo", ".amp") or an archive (".vbu", ".vxu")
// as a summary or, with --json, as one JSON line; "import-ir" turns a WAV or
// AIFF impulse into a cabinet file.
void registerFileCommands(CliApplication& application);

// JSON text for a unit byte string: printable ASCII as it is, every other
// byte as \u00XX.
std::string jsonByteString(const ByteString& bytes);

// The shortest decimal text that reads back to the same float (as a float and
// through a double); "null" for NaN and infinities.
std::string jsonFloat(float value);
} // namespace Velorix

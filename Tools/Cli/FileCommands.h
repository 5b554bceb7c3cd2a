#pragma once

#include "CliCommand.h"
#include "IOUtils.h"
#include "Result.h"
#include "VelorixData.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Velorix
{
class CliApplication;

// The commands over the unit's files, usable without a unit: "inspect" shows
// a data file (".pre", ".cab", ".glo", ".amp") or an archive (".vbu", ".vxu")
// as a summary or, with --json, as one JSON line; "import-ir" turns a WAV or
// AIFF impulse into a cabinet file.
void registerFileCommands(CliApplication& application);

// A command in the group "Files" with `minimum` to `maximum` positionals.
CliCommand fileCommand(std::string name, std::string positionals, size_t minimum, size_t maximum, std::string summary,
                       std::vector<CliOption> options,
                       std::function<int(const CliArguments&, std::ostream&, std::ostream&)> run);

// Opens `path` (relative to the working folder) and runs a data-file reader
// on it; "Cannot open file" when it cannot be opened.
Result readFileWith(const std::string& path, const std::function<Result(IInputStream&)>& read);

// Writes `path` through a hidden temporary file beside it that replaces it
// only once `write` succeeded and everything reached the disk, so a failure
// leaves no new file and any earlier one as it was. Fails with `write`'s
// message or "Cannot write the file".
Result writeFileSafely(const std::string& path, const std::function<Result(IOutputStream&)>& write);

// A cabinet from a cabinet file (extension ".cab", any letter case; its name
// from the file) or from a WAV or AIFF impulse (named after the file without
// its extension), as the editor imports cabinets.
Result readCabinetSource(const std::string& path, VelorixData::Cabinet& cabinet);

// JSON text for a unit byte string: printable ASCII as it is, every other
// byte as \u00XX.
std::string jsonByteString(const ByteString& bytes);

// The shortest decimal text that reads back to the same float (as a float and
// through a double); "null" for NaN and infinities.
std::string jsonFloat(float value);
} // namespace Velorix

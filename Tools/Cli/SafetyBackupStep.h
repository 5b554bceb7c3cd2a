#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace Velorix
{
class DeviceSession;

// The copy of the whole unit that "restore" and "update-firmware" take
// before they rewrite it (unless --no-safety-backup): made as the editor
// makes it, in the same "Safety Backups" folder.
//
// On success returns the backup's path. On failure says why on `err`; on a
// terminal it then asks whether to go on without one, elsewhere it does not
// go on and names --no-safety-backup. None means: do not go on. An empty
// path means: go on without a backup.
std::optional<std::string> takeSafetyBackup(DeviceSession& session, std::istream& in, std::ostream& err,
                                            bool interactive);
// Whether standard input and standard error are a terminal, so a question
// can be asked.
bool canAskOnTerminal();

constexpr const char* noSafetyBackupOption = "no-safety-backup";
} // namespace Velorix

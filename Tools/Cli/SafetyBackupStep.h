#pragma once

#include <functional>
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
// path means: go on without a backup. The question is asked only when
// `canGoOn` says the operation could start after the failure.
std::optional<std::string> takeSafetyBackup(DeviceSession& session, std::istream& in, std::ostream& err,
                                            bool interactive, const std::function<bool()>& canGoOn);
// Where the copy of what the unit held is, said after the restore or update
// ended, well or not.
void nameSafetyBackup(std::ostream& out, const std::string& path);
// A restore or update that failed: says why on `err`, then, when a safety
// backup was asked for, where it is (or that none was taken). Returns the
// failure's exit code.
int failedAfterSafetyBackup(std::ostream& err, const std::string& message, bool askedForSafetyBackup,
                            const std::string& path);
// Whether standard input and standard error are a terminal, so a question
// can be asked.
bool canAskOnTerminal();

constexpr const char* noSafetyBackupOption = "no-safety-backup";
} // namespace Velorix

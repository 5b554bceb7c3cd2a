/*
 * Backs the unit up before a command changes it, and settles whether that command may go on if the
 * backup fails. takeSafetyBackup() returns a path for a backup taken, an empty string when the
 * user agreed to go on without one, and no value when the command must stop. nameSafetyBackup()
 * reads the empty path the same way.
 */
#include "SafetyBackupStep.h"

#include "DeviceCommands.h"
#include "DeviceSession.h"
#include "ProgressBar.h"
#include "SafetyBackup.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <istream>
#include <memory>
#include <mutex>
#include <ostream>

namespace Velorix
{
namespace
{
// Written by the backup's completion callback and read by takeSafetyBackup(), both under the lock.
// It starts as a failure, so a run whose callback never came does not pass for a success.
struct Outcome
{
    std::mutex lock;
    Result result = Result::failure(SafetyBackup::readFailed);
    std::string path;
};

bool askToGoOn(std::istream& in, std::ostream& err)
{
    err << "Go on without a safety backup? [y/N] " << std::flush;
    std::string answer;
    // At the end of the input the answer stays empty, which counts as no.
    std::getline(in, answer);
    return answer == "y" || answer == "Y" || answer == "yes";
}
} // namespace

void nameSafetyBackup(std::ostream& out, const std::string& path)
{
    if (path.empty())
        out << "No safety backup was taken.\n";
    else
        out << "Safety backup of the unit as it was: " << path << "\n";
}

int failedAfterSafetyBackup(std::ostream& err, const std::string& message, bool askedForSafetyBackup,
                            const std::string& path)
{
    const int failed = commandFailed(err, message);
    if (askedForSafetyBackup)
        nameSafetyBackup(err, path);
    return failed;
}

bool canAskOnTerminal()
{
#if defined(_WIN32)
    // Both are needed: the question appears on standard error and the answer comes from standard
    // input.
    return _isatty(_fileno(stdin)) != 0 && _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDIN_FILENO) != 0 && isatty(STDERR_FILENO) != 0;
#endif
}

std::optional<std::string> takeSafetyBackup(DeviceSession& session, std::istream& in, std::ostream& err,
                                            bool interactive, const std::function<bool()>& canGoOn)
{
    // The callback holds its own reference, so the outcome stays valid even if this function
    // returns first.
    auto outcome = std::make_shared<Outcome>();
    Result started;
    {
        ProgressBar bar(err, "Safety backup");
        started = session.runToIdle(
            [&]
            {
                return SafetyBackup().begin(session.service(), bar.callback(),
                                            [outcome](Result result, const juce::File& file)
                                            {
                                                std::lock_guard<std::mutex> lock(outcome->lock);
                                                outcome->result = result;
                                                outcome->path = file.getFullPathName().toStdString();
                                            });
            });
        bar.finish();
    }
    Result result;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(outcome->lock);
        // The outcome counts only if the run itself succeeded; otherwise the run's own message is
        // reported.
        result = started.ok ? outcome->result : started;
        path = outcome->path;
    }
    if (result.ok)
        return path;
    err << "velorix-cli: the safety backup failed: " << result.message << "\n";
    // Comes before the question, so the user is not asked to agree to a step the unit cannot take.
    if (!canGoOn())
    {
        err << "The unit does not answer now. Nothing was changed.\n";
        return std::nullopt;
    }
    if (interactive && askToGoOn(in, err))
        return std::string();
    err << "Nothing was changed. Run again with --" << noSafetyBackupOption << " to go on without one.\n";
    return std::nullopt;
}
} // namespace Velorix

#pragma once

#include "CliCommand.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace Velorix
{
// The command table of velorix-cli: parses a command line, prints usage and
// runs the selected command.
//
// Exit codes: 0 success, 1 the command failed, 2 the command line was wrong
// (an unknown command or option, a missing or extra argument); a usage error
// prints one line "<program>: <problem>" and then the usage to `err`. "diff"
// answers as diff(1) does: 0 the same, 1 different, 2 trouble (a usage error
// among it).
class CliApplication
{
public:
    static constexpr int exitSuccess = 0;
    static constexpr int exitFailure = 1;
    static constexpr int exitUsage = 2;
    static constexpr int exitDifferent = 1;
    static constexpr int exitTrouble = 2;

    explicit CliApplication(std::string programName);

    // Adds a command; commands are listed in the order they were added.
    void addCommand(CliCommand command);

    // Runs the command line `arguments` (without the program name).
    int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) const;

    // The usage error `run` would report for `arguments`, without running
    // anything; empty when the command line is well formed.
    std::string check(const std::vector<std::string>& arguments) const;
    // The command `arguments` selects; null for help, the version and an
    // unknown command.
    const CliCommand* commandOf(const std::vector<std::string>& arguments) const;

    void printUsage(std::ostream& out) const;
    void printCommandUsage(const CliCommand& command, std::ostream& out) const;

private:
    // Options may stand before the command ("--virtual DIR list"); they move behind it.
    std::vector<std::string> commandFirst(const std::vector<std::string>& arguments) const;
    bool optionTakesValue(const std::string& name) const;

    const CliCommand* findCommand(const std::string& name) const;
    int runCommand(const CliCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) const;
    int usageError(const std::string& problem, const CliCommand* command, std::ostream& err) const;

    std::string program;
    std::vector<CliCommand> commands;
};
} // namespace Velorix

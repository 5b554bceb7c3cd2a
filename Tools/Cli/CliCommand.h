#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Velorix
{
// An option a command accepts, written "--name" (a flag) or, when it takes a
// value, "--name=value" or "--name value".
struct CliOption
{
    std::string name;      // without the leading dashes
    std::string valueName; // empty for a flag; else shown in the usage as <valueName>
    std::string description;
};

// A command line after parsing, as a command receives it.
struct CliArguments
{
    std::map<std::string, std::string> options; // flags map to ""
    std::vector<std::string> positionals;

    bool has(const std::string& option) const { return options.count(option) != 0; }

    std::optional<std::string> value(const std::string& option) const
    {
        const auto found = options.find(option);
        if (found == options.end())
            return std::nullopt;
        return found->second;
    }
};

// One command of the tool. `run` writes its results to `out` and its
// failures to `err` and returns the exit code (0 success, 1 failure).
struct CliCommand
{
    std::string group;           // heading the command is listed under
    std::string name;            // the word that selects it
    std::string positionalUsage; // e.g. "<file>"; empty when it takes none
    std::string summary;
    std::vector<CliOption> options;
    size_t minPositionals = 0;
    size_t maxPositionals = 0;
    // Flags of `options` that stand for a positional ("diff --current 3"):
    // they are kept, as written, among the positionals in their place, and
    // count as positionals.
    std::vector<std::string> positionalFlags;
    // The lowest exit code that means the command failed; "diff" answers 1
    // for presets that differ, which stops no batch.
    int failureExitCode = 1;
    // Checks beyond the counts, for commands whose positionals or options
    // depend on each other: the problem, or empty when the command line is
    // well formed. May be empty.
    std::function<std::string(const CliArguments& arguments)> checkArguments;
    std::function<int(const CliArguments& arguments, std::ostream& out, std::ostream& err)> run;
};
} // namespace Velorix

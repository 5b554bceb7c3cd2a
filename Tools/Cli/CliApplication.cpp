/*
 * Turns a list of words into the run of one command from a table that addCommand() fills
 * beforehand. run() answers help and version itself; otherwise commandFirst() brings the command
 * word to the front, findCommand() looks it up and parseArguments() sorts the remaining words into
 * options and positionals for the command's own function. check() takes the same path but stops
 * short of running. Problems travel as strings, empty meaning success, until usageError() prints
 * one with the usage and returns the exit code.
 */
#include "CliApplication.h"

#include <algorithm>
#include <ostream>

#ifndef VELORIX_CLI_VERSION
// Used when the build defines no version; "--version" then prints this word after the program
// name.
#define VELORIX_CLI_VERSION "unknown"
#endif

namespace Velorix
{
namespace
{
// "-16" or "-0.5" is a value (a parameter can be set below zero), not an option.
bool isNegativeNumber(const std::string& argument)
{
    // The first digit must follow the dash directly, or follow "-." as in "-.5". The rest may hold
    // only characters of a number, so "-1e3" counts as a value while "-3dB" and "-x5" do not.
    const size_t digit = argument.find_first_of("0123456789");
    return argument[0] == '-' && (digit == 1 || (digit == 2 && argument[1] == '.'))
           && argument.find_first_not_of("0123456789.eE+-", 1) == std::string::npos;
}

bool isHelp(const std::string& argument)
{
    return argument == "--help" || argument == "-h";
}

// A command's arguments ask for its help when --help stands before any "--".
bool asksForHelp(const std::vector<std::string>& arguments)
{
    // Without a "--" the search ends at the end of the list and all arguments are looked at. In
    // "rename 3 -- --help" the last word is the new name, not a request for help.
    const auto optionsEnd = std::find(arguments.begin(), arguments.end(), "--");
    return std::any_of(arguments.begin(), optionsEnd, isHelp);
}

std::string unknownCommandProblem(const std::string& name)
{
    // An option can end up in the command's place, as when no command word follows it, and the
    // message then speaks of an option.
    const bool looksLikeOption = !name.empty() && name[0] == '-';
    return (looksLikeOption ? "unknown option '" : "unknown command '") + name + "'";
}

// Names match in full, with no abbreviations. The pointer refers into the command's own option
// list and holds as long as that list is unchanged.
const CliOption* findOption(const CliCommand& command, const std::string& name)
{
    const auto found = std::find_if(command.options.begin(), command.options.end(),
                                    [&](const CliOption& option) { return option.name == name; });
    return found == command.options.end() ? nullptr : &*found;
}

std::string optionUsage(const CliOption& option)
{
    return "--" + option.name + (option.valueName.empty() ? "" : "=<" + option.valueName + ">");
}

// Gives for example "list [--json] [--virtual=<folder>]", without the program name, so that it
// serves both the command table and a command's own usage line.
std::string commandLine(const CliCommand& command)
{
    std::string line = command.name;
    for (const CliOption& option : command.options)
        line += " [" + optionUsage(option) + "]";
    if (!command.positionalUsage.empty())
        line += " " + command.positionalUsage;
    return line;
}

// A left text wider than the column takes a line of its own, and the right text starts on the next
// line at the usual column. With width 32, the 34 characters of "list [--json]
// [--virtual=<folder>]" wrap this way.
void printColumns(std::ostream& out, const std::string& left, const std::string& right, size_t width)
{
    out << "  " << left;
    if (left.size() <= width)
        out << std::string(width - left.size(), ' ');
    else
        out << "\n  " << std::string(width, ' ');
    out << "  " << right << "\n";
}

// Splits the arguments after the command word into options and positionals.
// Returns an empty string on success, else the problem.
std::string parseArguments(const CliCommand& command, const std::vector<std::string>& arguments, CliArguments& parsed)
{
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        // The length test makes "" and a lone "-" positionals and also guards the look at
        // argument[1] further down. Once "--" has been seen, each later word is a positional, a
        // second "--" included.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-' || isNegativeNumber(argument))
        {
            parsed.positionals.push_back(argument);
            continue;
        }
        if (argument == "--")
        {
            optionsEnded = true;
            continue;
        }
        // Single-dash options do not exist at this point; "-h" was already answered by
        // asksForHelp() in both callers.
        if (argument[1] != '-')
            return "unknown option '" + argument + "'";

        const size_t equals = argument.find('=');
        // For "--virtual=dir" the '=' is at 9, so 9 - 2 = 7 characters from position 2 give
        // "virtual".
        const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const CliOption* option = findOption(command, name);
        if (option == nullptr)
            return "unknown option '--" + name + "'";
        // A flag refuses a value, even an empty one as in "--json=". An option with a value takes
        // the text after '=' or else the next word, whatever that word looks like. A repeated
        // option keeps its last value.
        if (option->valueName.empty())
        {
            if (equals != std::string::npos)
                return "option '--" + name + "' takes no value";
            // A positional flag goes in as written, dashes included, so the command can tell it
            // from a plain word by its text.
            const auto& keptInPlace = command.positionalFlags;
            if (std::find(keptInPlace.begin(), keptInPlace.end(), name) != keptInPlace.end())
                parsed.positionals.push_back(argument);
            else
                parsed.options[name] = "";
        }
        else if (equals != std::string::npos)
            parsed.options[name] = argument.substr(equals + 1);
        else if (i + 1 < arguments.size())
            parsed.options[name] = arguments[++i];
        else
            return "option '--" + name + "' needs a value";
    }

    if (parsed.positionals.size() < command.minPositionals)
        return "missing argument for '" + command.name + "'";
    // Names the first word too many: with a maximum of 1 and the positionals "3 4", index 1 is
    // "4".
    if (parsed.positionals.size() > command.maxPositionals)
        return "unexpected argument '" + parsed.positionals[command.maxPositionals] + "'";
    // Runs last, so the command's own check can count on the number of positionals being within
    // its limits.
    return command.checkArguments ? command.checkArguments(parsed) : std::string();
}
} // namespace

CliApplication::CliApplication(std::string programName) : program(std::move(programName)) {}

void CliApplication::addCommand(CliCommand command)
{
    commands.push_back(std::move(command));
}

int CliApplication::run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) const
{
    if (arguments.empty())
        return usageError("no command given", nullptr, err);

    const std::string& first = arguments.front();
    // Help and version are recognised before the table is searched, so a command named "help"
    // could not be reached.
    if (isHelp(first) || first == "help")
    {
        printUsage(out);
        return exitSuccess;
    }
    if (first == "--version")
    {
        out << program << " " << VELORIX_CLI_VERSION << "\n";
        return exitSuccess;
    }

    const std::vector<std::string> ordered = commandFirst(arguments);
    const CliCommand* command = findCommand(ordered.front());
    if (command == nullptr)
        return usageError(unknownCommandProblem(ordered.front()), nullptr, err);
    return runCommand(*command, {ordered.begin() + 1, ordered.end()}, out, err);
}

// Follows the order of steps in run() and runCommand(); a change to one has to be made in the
// other, or a line could pass here and then fail when run.
std::string CliApplication::check(const std::vector<std::string>& arguments) const
{
    if (arguments.empty())
        return "no command given";
    const std::string& first = arguments.front();
    if (isHelp(first) || first == "help" || first == "--version")
        return {};

    const std::vector<std::string> ordered = commandFirst(arguments);
    const CliCommand* command = findCommand(ordered.front());
    if (command == nullptr)
        return unknownCommandProblem(ordered.front());
    const std::vector<std::string> rest(ordered.begin() + 1, ordered.end());
    if (asksForHelp(rest))
        return {};
    CliArguments parsed;
    const std::string problem = parseArguments(*command, rest, parsed);
    // The same "name: problem" form that runCommand() passes to usageError().
    return problem.empty() ? problem : command->name + ": " + problem;
}

const CliCommand* CliApplication::commandOf(const std::vector<std::string>& arguments) const
{
    if (arguments.empty())
        return nullptr;
    return findCommand(commandFirst(arguments).front());
}

std::vector<std::string> CliApplication::commandFirst(const std::vector<std::string>& arguments) const
{
    size_t i = 0;
    // Skips leading options to find the command word. A bare "--" or a single-dash word stops the
    // scan. For "--virtual DIR list --json" the index ends at 2, and the result is "list --virtual
    // DIR --json".
    while (i < arguments.size() && arguments[i].size() > 2 && arguments[i].compare(0, 2, "--") == 0)
    {
        const std::string& option = arguments[i];
        const bool inlineValue = option.find('=') != std::string::npos;
        i += (!inlineValue && optionTakesValue(option.substr(2))) ? 2 : 1;
    }
    // Either the command already stands first, or the options use up the line and there is no
    // command to move.
    if (i == 0 || i >= arguments.size())
        return arguments;
    std::vector<std::string> ordered { arguments[i] };
    ordered.insert(ordered.end(), arguments.begin(), arguments.begin() + long(i));
    ordered.insert(ordered.end(), arguments.begin() + long(i) + 1, arguments.end());
    return ordered;
}

// The command is not known yet, so the whole table is asked: one command that gives this option a
// value is enough to make the scan skip two words.
bool CliApplication::optionTakesValue(const std::string& name) const
{
    for (const auto& command : commands)
        for (const auto& option : command.options)
            if (option.name == name && !option.valueName.empty())
                return true;
    return false;
}

int CliApplication::runCommand(const CliCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
                               std::ostream& err) const
{
    // Comes before parsing, so "get --help" shows the usage and does not complain of a missing
    // argument.
    if (asksForHelp(arguments))
    {
        printCommandUsage(command, out);
        return exitSuccess;
    }

    CliArguments parsed;
    const std::string problem = parseArguments(command, arguments, parsed);
    if (!problem.empty())
        return usageError(command.name + ": " + problem, &command, err);
    return command.run(parsed, out, err);
}

// With two commands of one name, the one added first wins. The pointer refers into `commands`, and
// a later addCommand() may move the elements and leave it dangling.
const CliCommand* CliApplication::findCommand(const std::string& name) const
{
    const auto found =
        std::find_if(commands.begin(), commands.end(), [&](const CliCommand& command) { return command.name == name; });
    return found == commands.end() ? nullptr : &*found;
}

int CliApplication::usageError(const std::string& problem, const CliCommand* command, std::ostream& err) const
{
    err << program << ": " << problem << "\n";
    if (command != nullptr)
        printCommandUsage(*command, err);
    else
        printUsage(err);
    return exitUsage;
}

void CliApplication::printUsage(std::ostream& out) const
{
    out << "Usage: " << program << " <command> [options]\n";

    size_t width = 0;
    for (const CliCommand& command : commands)
        width = std::max(width, commandLine(command).size());
    // Keeps one long command line from pushing all the summaries far right; longer ones wrap in
    // printColumns().
    width = std::min<size_t>(width, 32);

    std::string group;
    for (const CliCommand& command : commands)
    {
        // A heading is printed when the group changes from the command before, so commands of one
        // group have to be added together or their heading repeats. The address test gives the
        // first command a heading even when its group is empty.
        if (command.group != group || &command == &commands.front())
        {
            group = command.group;
            out << "\n" << (group.empty() ? std::string("Commands") : group) << ":\n";
        }
        printColumns(out, commandLine(command), command.summary, width);
    }

    out << "\nOptions:\n";
    printColumns(out, "-h, --help", "Show this help, or a command's help after the command", width);
    printColumns(out, "--version", "Show the version", width);
}

void CliApplication::printCommandUsage(const CliCommand& command, std::ostream& out) const
{
    out << "Usage: " << program << " " << commandLine(command) << "\n\n" << command.summary << "\n";
    if (command.options.empty())
        return;

    // Uncapped, unlike the command table: the column is as wide as the longest option, so no
    // option wraps.
    size_t width = 0;
    for (const CliOption& option : command.options)
        width = std::max(width, optionUsage(option).size());
    out << "\nOptions:\n";
    for (const CliOption& option : command.options)
        printColumns(out, optionUsage(option), option.description, width);
}
} // namespace Velorix

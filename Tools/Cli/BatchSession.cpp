/*
 * Runs a list of command lines through the same CliApplication that handles single commands,
 * sharing one device session among them. The batch command reads the lines from a file or the
 * standard input and hands them to BatchSession::run, which checks the whole list before the first
 * command starts. While the loop runs, a lending object offers commands the session, which is
 * opened on the first request and replaced once it has fallen into the error state. Failures are
 * collected by line number and decide the exit code.
 */
#include "BatchSession.h"

#include "CliApplication.h"
#include "DeviceSession.h"
#include "DeviceSessionLease.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace Velorix
{
namespace
{
// Used for registering the command and for recognising it inside a batch, so the ban on nesting
// follows a change of name.
constexpr const char* commandName = "batch";

// The options that stand before "--" in a command line's words.
std::vector<std::string> optionWords(const std::vector<std::string>& words)
{
    // Words after "--" are plain arguments even if they look like options, so a file called --json
    // must not switch the output format.
    std::vector<std::string> options;
    for (const auto& word : words)
    {
        if (word == "--")
            break;
        options.push_back(word);
    }
    return options;
}

bool asksForJson(const std::vector<std::string>& words)
{
    for (const auto& word : optionWords(words))
        if (word == "--json")
            return true;
    return false;
}

// The folder a line names with --virtual, if it names one.
std::optional<std::string> virtualFolderOf(const std::vector<std::string>& words)
{
    // Accepts both spellings, "--virtual unit" and "--virtual=unit", and returns the first one
    // found. An option at the very end without a folder counts as not given here; the line still
    // goes through the application's own check.
    static const std::string option = "--virtual";
    const auto options = optionWords(words);
    for (size_t i = 0; i < options.size(); ++i)
    {
        if (options[i] == option && i + 1 < options.size())
            return options[i + 1];
        if (options[i].compare(0, option.size() + 1, option + "=") == 0)
            return options[i].substr(option.size() + 1);
    }
    return std::nullopt;
}

std::string lineList(const std::vector<int>& numbers)
{
    std::string text;
    for (const int number : numbers)
        text += (text.empty() ? "" : ", ") + std::to_string(number);
    return text;
}

int runBatch(const CliApplication& application, const CliArguments& arguments, std::ostream& out,
             std::ostream& err)
{
    const std::string path = arguments.positionals.empty() ? "-" : arguments.positionals[0];
    std::vector<BatchLine> lines;
    if (path == "-")
        lines = BatchParser::parse(std::cin);
    else
    {
        std::ifstream file(path);
        if (!file)
        {
            err << "velorix-cli: " << path << ": cannot be read\n";
            return CliApplication::exitFailure;
        }
        lines = BatchParser::parse(file);
        // Reaching the end of the file also sets stream flags, but not this one, which stands for
        // a real read error. Stopping here keeps a half-read list from being run.
        if (file.bad())
        {
            err << "velorix-cli: " << path << ": could not be read to its end\n";
            return CliApplication::exitFailure;
        }
    }
    BatchSession batch(application, {arguments.value("virtual").value_or(""), arguments.has("keep-going")});
    return batch.run(lines, out, err);
}
} // namespace

BatchSession::BatchSession(const CliApplication& cliApplication, Options batchOptions)
    : application(cliApplication), options(std::move(batchOptions))
{
}

BatchSession::~BatchSession() = default;

// Returns exitUsage when a line is malformed, exitFailure when a command failed and exitSuccess
// otherwise, including for a list without lines.
int BatchSession::run(const std::vector<BatchLine>& lines, std::ostream& out, std::ostream& err)
{
    if (!checkLines(lines, err))
        return CliApplication::exitUsage;

    // Must outlive the loop below. It holds a function instead of a session, so nothing is opened
    // until a command asks, and a later request can receive a replacement.
    DeviceSessionLease::Lending lending([this]() -> DeviceSession& { return session(); });
    std::vector<int> failed;
    for (const BatchLine& line : lines)
    {
        // Codes below the command's own failure code count as success. A command whose
        // failureExitCode is 2 can thus return 1 as a result without stopping the batch.
        if (runLine(line, out, err) < failureExitCodeOf(line))
            continue;
        failed.push_back(line.number);
        const std::string command = BatchParser::join(line.words);
        if (!options.keepGoing)
        {
            err << "velorix-cli: stopped at line " << line.number << ": " << command << "\n";
            return CliApplication::exitFailure;
        }
        err << "velorix-cli: line " << line.number << " failed: " << command << "\n";
    }
    if (failed.empty())
        return CliApplication::exitSuccess;
    err << "velorix-cli: " << failed.size() << " of " << lines.size() << " commands failed (line"
        << (failed.size() == 1 ? " " : "s ") << lineList(failed) << ")\n";
    return CliApplication::exitFailure;
}

bool BatchSession::checkLines(const std::vector<BatchLine>& lines, std::ostream& err) const
{
    bool wellFormed = true;
    // Goes on after the first problem, so one attempt reports every faulty line.
    for (const BatchLine& line : lines)
    {
        const std::string problem = problemOf(line);
        if (problem.empty())
            continue;
        err << "velorix-cli: line " << line.number << ": " << problem << "\n";
        wellFormed = false;
    }
    if (!wellFormed)
        err << "velorix-cli: nothing was run\n";
    return wellFormed;
}

std::string BatchSession::problemOf(const BatchLine& line) const
{
    // Comes first because a line that could not be split has no words for the later checks to look
    // at.
    if (!line.problem.empty())
        return line.problem;
    const CliCommand* command = application.commandOf(line.words);
    if (command != nullptr && command->name == commandName)
        return "a batch cannot run another batch";
    const auto folder = virtualFolderOf(line.words);
    // Repeating the batch's own folder is accepted. A different one is refused, since the lines
    // share a single session opened with the batch's folder.
    if (folder && *folder != options.virtualUnitFolder)
        return "--virtual goes before 'batch' and holds for every line";
    return application.check(line.words);
}

int BatchSession::failureExitCodeOf(const BatchLine& line) const
{
    const CliCommand* command = application.commandOf(line.words);
    return command != nullptr ? command->failureExitCode : CliApplication::exitFailure;
}

int BatchSession::runLine(const BatchLine& line, std::ostream& out, std::ostream& err) const
{
    int code = CliApplication::exitSuccess;
    if (asksForJson(line.words))
    {
        // JSON is collected first, because it can be folded into one line once the document is
        // complete. Error messages still go straight out.
        std::ostringstream document;
        code = application.run(line.words, document, err);
        out << oneLineJson(document.str());
    }
    else
        code = application.run(line.words, out, err);
    // Flushing after each command lets a program reading through a pipe see the result before the
    // next command begins.
    out.flush();
    err.flush();
    return code;
}

// The returned reference is valid until a later call finds the session in the error state and
// replaces it, so callers should not keep it from one command to the next.
DeviceSession& BatchSession::session()
{
    if (!shared || shared->service().getState() == VelorixEditorService::State::Error)
    {
        // The old session lets go of the unit before the new one looks for it.
        shared.reset();
        shared = std::make_unique<DeviceSession>(options.virtualUnitFolder);
    }
    return *shared;
}

std::string BatchSession::oneLineJson(const std::string& text)
{
    const size_t firstBreak = text.find('\n');
    // Text without a line break, or with just one at its end, is already a single line and is
    // returned unchanged, spaces included.
    if (firstBreak == std::string::npos || firstBreak + 1 == text.size())
        return text;
    std::string line;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // Inside a string everything is copied, blanks too. A backslash takes the next
            // character with it, so an escaped quote does not end the string: "a \" b" stays
            // whole, while the blanks around it are dropped.
            line += c;
            if (c == '\\' && i + 1 < text.size())
                line += text[++i];
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
        {
            inString = true;
            line += c;
        }
        else if (c != ' ' && c != '\n' && c != '\t' && c != '\r')
            line += c;
    }
    return line + "\n";
}

void registerBatchCommand(CliApplication& application)
{
    CliCommand command;
    command.group = "Scripts";
    command.name = commandName;
    command.positionalUsage = "[<file>]";
    command.summary = "Run the commands of a file (or of the standard input, also as \"-\"), one per line, "
                      "connecting to the unit once. Words are quoted as in a shell; # starts a comment. Stops at "
                      "the first failing line unless --keep-going.";
    command.options = {{"virtual", "folder", "use a virtual unit kept in this folder for every line"},
                       {"keep-going", "", "run the remaining lines after a failure; exit 1 at the end"}};
    command.minPositionals = 0;
    command.maxPositionals = 1;
    // The command keeps a reference to the application it is added to, so a copy of that
    // application would still run batches through the first one.
    command.run = [&application](const CliArguments& arguments, std::ostream& out, std::ostream& err)
    { return runBatch(application, arguments, out, err); };
    application.addCommand(std::move(command));
}
} // namespace Velorix

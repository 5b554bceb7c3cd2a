/*
 * Checks how the application parses a command line, prints help and passes on exit codes, using
 * two sample commands instead of real ones. The fixture registers "show", which records the
 * arguments it receives, and "fail", which reports an error. Each test calls run, which empties
 * both streams first, and then looks at the exit code, the streams and the recorded arguments.
 * Those arguments change only when "show" really runs, so after a refused command line they are
 * still the ones from before.
 */
#include "CliApplication.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Velorix
{
namespace
{
class CliApplicationTest : public testing::Test
{
protected:
    CliApplicationTest()
    {
        CliCommand show;
        show.group = "Files";
        show.name = "show";
        show.positionalUsage = "<file>";
        show.summary = "Show a file.";
        // An option is given as name, value placeholder and help text. An empty placeholder makes
        // it a flag, as with --json; with "n" it takes a value and appears in the usage as
        // --slot=<n>.
        show.options = {{"json", "", "print JSON"}, {"slot", "n", "the slot"}};
        // Equal limits demand exactly one argument, which lets the usage tests provoke both a
        // missing and an unexpected one.
        show.minPositionals = 1;
        show.maxPositionals = 1;
        show.run = [this](const CliArguments& arguments, std::ostream& output, std::ostream&)
        {
            received = arguments;
            output << "ran";
            return 0;
        };
        application.addCommand(show);

        CliCommand fail;
        fail.group = "Files";
        fail.name = "fail";
        fail.summary = "Always fails.";
        fail.run = [](const CliArguments&, std::ostream&, std::ostream& errors)
        {
            errors << "it failed\n";
            return CliApplication::exitFailure;
        };
        application.addCommand(fail);
    }

    int run(std::vector<std::string> arguments)
    {
        out.str("");
        err.str("");
        return application.run(arguments, out, err);
    }

    // With no line feed in the text, find returns npos and substr gives the whole of it.
    std::string firstErrorLine() const { return err.str().substr(0, err.str().find('\n')); }

    CliApplication application{"velorix-cli"};
    CliArguments received;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(CliApplicationTest, HelpListsCommandsUnderTheirGroup)
{
    for (const auto& help : {"--help", "-h", "help"})
    {
        EXPECT_EQ(run({help}), 0);
        EXPECT_NE(out.str().find("Usage: velorix-cli <command> [options]"), std::string::npos);
        EXPECT_NE(out.str().find("Files:\n  show [--json] [--slot=<n>] <file>"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("Always fails."), std::string::npos);
        EXPECT_TRUE(err.str().empty());
    }
    // Help succeeds although the required file is missing, so it has to be handled before the
    // arguments are counted.
    EXPECT_EQ(run({"show", "--help"}), 0);
    EXPECT_NE(out.str().find("Usage: velorix-cli show [--json] [--slot=<n>] <file>"), std::string::npos);
    EXPECT_NE(out.str().find("the slot"), std::string::npos);
}

TEST_F(CliApplicationTest, ParsesFlagsValuesAndPositionals)
{
    EXPECT_EQ(run({"show", "--json", "--slot=7", "a.pre"}), 0);
    EXPECT_EQ(out.str(), "ran");
    EXPECT_TRUE(received.has("json"));
    EXPECT_EQ(received.value("slot"), std::optional<std::string>("7"));
    EXPECT_EQ(received.positionals, std::vector<std::string>{"a.pre"});

    // The value may also follow as a word of its own. After "--" nothing is read as an option, so
    // "--help" arrives as a plain argument and the command runs.
    EXPECT_EQ(run({"show", "--slot", "9", "--", "--help"}), 0);
    EXPECT_FALSE(received.has("json"));
    EXPECT_EQ(received.value("slot"), std::optional<std::string>("9"));
    EXPECT_EQ(received.positionals, std::vector<std::string>{"--help"});

    EXPECT_EQ(run({"show", "-"}), 0); // "-" is a positional (standard input)
    EXPECT_EQ(received.positionals, std::vector<std::string>{"-"});

    // A word that starts with a dash but reads as a number counts as an argument; otherwise a
    // negative value could not be given without "--" before it.
    for (const char* negative : {"-16", "-0.5", "-.5", "-1e3"})
    {
        EXPECT_EQ(run({"show", negative}), 0) << negative;
        EXPECT_EQ(received.positionals, std::vector<std::string>{negative});
    }
    EXPECT_EQ(run({"show", "-x1"}), 2) << "not a number: still an unknown option";

    // Options may also come before the command.
    EXPECT_EQ(run({"--slot", "4", "--json", "show", "b.pre"}), 0);
    // The 4 has to be taken as the value of --slot and not as the command's name, although the
    // command is not known yet when it is read.
    EXPECT_EQ(received.value("slot"), std::optional<std::string>("4"));
    EXPECT_TRUE(received.has("json"));
    EXPECT_EQ(received.positionals, std::vector<std::string>{"b.pre"});
}

TEST_F(CliApplicationTest, UsageErrorsPrintOneLineAndTheUsage)
{
    // The first three cases fail before a command is recognised, so their message has no command
    // name; the others carry "show:" after the program's name.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "velorix-cli: no command given"},
        {{"bogus"}, "velorix-cli: unknown command 'bogus'"},
        {{"--bogus"}, "velorix-cli: unknown option '--bogus'"},
        {{"show", "--xml", "a"}, "velorix-cli: show: unknown option '--xml'"},
        {{"show", "-x", "a"}, "velorix-cli: show: unknown option '-x'"},
        {{"show", "--json=yes", "a"}, "velorix-cli: show: option '--json' takes no value"},
        {{"show", "a", "--slot"}, "velorix-cli: show: option '--slot' needs a value"},
        {{"show"}, "velorix-cli: show: missing argument for 'show'"},
        {{"show", "a", "b"}, "velorix-cli: show: unexpected argument 'b'"},
    };
    for (const auto& [arguments, line] : cases)
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(run(arguments), CliApplication::exitUsage);
        EXPECT_EQ(firstErrorLine(), line);
        EXPECT_NE(err.str().find("Usage: velorix-cli"), std::string::npos);
        // Both the message and the usage go to the error stream, so a program reading the output
        // gets nothing from a refused command line.
        EXPECT_TRUE(out.str().empty());
    }
}

TEST_F(CliApplicationTest, CommandFailurePassesItsExitCode)
{
    EXPECT_EQ(run({"fail"}), CliApplication::exitFailure);
    // The whole text is compared: the application adds neither its name nor the usage to an error
    // that the command reports itself.
    EXPECT_EQ(err.str(), "it failed\n");
}
} // namespace
} // namespace Velorix

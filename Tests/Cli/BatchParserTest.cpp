// How a batch's lines split into words, and how the script's lines are
// numbered around comments, blank lines and CRLF line ends.
#include "BatchParser.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Velorix
{
namespace
{
// A line that splits has an empty problem and its words are compared. A line that must be refused
// names its problem instead, and its words stay unchecked.
struct SplitCase
{
    const char* name;
    const char* line;
    std::vector<std::string> words;
    const char* problem;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const SplitCase& splitCase, std::ostream* out)
{
    *out << splitCase.name;
}

class BatchSplitTest : public testing::TestWithParam<SplitCase>
{
};

TEST_P(BatchSplitTest, SplitsAsAShellWould)
{
    const SplitCase& splitCase = GetParam();
    // Starts with a stale word so that a split which appends instead of replacing fails, even for
    // lines that give no words, such as a comment.
    std::vector<std::string> words{"left over"};
    EXPECT_EQ(BatchParser::split(splitCase.line, words), splitCase.problem);
    if (*splitCase.problem == '\0')
    {
        EXPECT_EQ(words, splitCase.words);
    }
}

// In QuotesJoinAWord, a, 'b c', "d" and e touch without a blank between them, so they form the
// single word "ab cde". In EscapesInDoubleQuotes only \" loses its backslash, while \n stays two
// characters. The lambda turns each name into a test name suffix, so names must be unique and hold
// no spaces.
INSTANTIATE_TEST_SUITE_P(
    Lines, BatchSplitTest,
    testing::Values(
        SplitCase{"Plain", "  select\t12 ", {"select", "12"}, ""},
        SplitCase{"DoubleQuotes", "set \"Amp: Gain\" 7.5", {"set", "Amp: Gain", "7.5"}, ""},
        SplitCase{"SingleQuotesKeepBackslashes", "rename 3 'C:\\ \"x\"'", {"rename", "3", "C:\\ \"x\""}, ""},
        SplitCase{"EscapesInDoubleQuotes", "rename 3 \"say \\\"hi\\\" \\n\"", {"rename", "3", "say \"hi\" \\n"}, ""},
        SplitCase{"BackslashOutsideQuotes", "rename 3 Lead\\ tone", {"rename", "3", "Lead tone"}, ""},
        SplitCase{"QuotesJoinAWord", "rename 3 a'b c'\"d\"e", {"rename", "3", "ab cde"}, ""},
        SplitCase{"EmptyQuotedWord", "rename 3 ''", {"rename", "3", ""}, ""},
        SplitCase{"CommentLine", "   # set everything up", {}, ""},
        SplitCase{"TrailingComment", "list --json # every slot", {"list", "--json"}, ""},
        SplitCase{"HashInsideAWord", "rename 3 a#b \"#c\"", {"rename", "3", "a#b", "#c"}, ""},
        SplitCase{"BlankLine", " \t ", {}, ""},
        SplitCase{"UnclosedDoubleQuote", "set \"Amp: Gain 7.5", {}, "unclosed double quote"},
        SplitCase{"UnclosedSingleQuote", "rename 3 'Lead", {}, "unclosed single quote"},
        SplitCase{"BackslashAtTheEnd", "rename 3 Lead\\", {}, "backslash at the end of the line"}),
    [](const testing::TestParamInfo<SplitCase>& param) { return std::string(param.param.name); });

TEST(BatchParserTest, NumbersLinesOfTheScriptAndSkipsThoseWithoutWords)
{
    // The script opens with a UTF-8 byte order mark, which must not become part of the first word,
    // and ends without a line feed, so the last line has to count all the same.
    std::istringstream script("\xEF\xBB\xBFinfo\r\n"
                              "\n"
                              "# comment\r\n"
                              "set 'Amp: Gain' 5\r\n"
                              "rename 1 \"open\n"
                              "list");
    const auto lines = BatchParser::parse(script);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[0].words, std::vector<std::string>{"info"});
    EXPECT_EQ(lines[1].number, 4);
    EXPECT_EQ(lines[1].words, (std::vector<std::string>{"set", "Amp: Gain", "5"}));
    EXPECT_EQ(lines[2].number, 5);
    // A malformed line keeps its entry, with a problem and no words, and parsing goes on to the
    // line after it.
    EXPECT_TRUE(lines[2].words.empty());
    EXPECT_EQ(lines[2].problem, "unclosed double quote");
    EXPECT_EQ(lines[3].number, 6);
    EXPECT_EQ(lines[3].words, std::vector<std::string>{"list"});
}

TEST(BatchParserTest, JoinedWordsSplitBackIntoTheSameWords)
{
    // Each awkward word would change if joined bare: both kinds of quote in one word, an empty
    // word that would vanish, a # that would start a comment, and a backslash that would be taken
    // as an escape.
    const std::vector<std::string> words{"rename", "3", "It's a \"tone\"", "", "#1", "a\\b"};
    std::vector<std::string> again;
    ASSERT_EQ(BatchParser::split(BatchParser::join(words), again), "");
    EXPECT_EQ(again, words);
    EXPECT_EQ(BatchParser::join({"set", "Amp: Gain", "5"}), "set 'Amp: Gain' 5");
}
} // namespace
} // namespace Velorix

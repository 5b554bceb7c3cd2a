/*
 * Converts between batch text and words. parse numbers the input lines and hands each to split,
 * which walks it once and returns either words or a problem; join goes the other way, quoting
 * where needed so that split yields the same words again.
 */
#include "BatchParser.h"

#include <istream>

namespace Velorix
{
namespace
{
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Characters a backslash escapes inside double quotes, as in a shell.
bool escapableInDoubleQuotes(char c)
{
    return c == '"' || c == '\\' || c == '$' || c == '`';
}

std::string quoted(const std::string& word)
{
    // An empty word needs quotes too, or it would vanish when split. A single quote cannot stand
    // inside single quotes, so it's becomes 'it'\''s'.
    if (!word.empty() && word.find_first_of(" \t\v\f'\"\\#$`") == std::string::npos)
        return word;
    std::string text = "'";
    for (const char c : word)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}
} // namespace

std::vector<BatchLine> BatchParser::parse(std::istream& in)
{
    std::vector<BatchLine> lines;
    std::string text;
    // Skipped lines are counted as well, so the numbers match those in the file.
    for (int number = 1; std::getline(in, text); ++number)
    {
        if (number == 1 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.erase(0, 3);
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        BatchLine line;
        line.number = number;
        line.problem = split(text, line.words);
        if (!line.words.empty() || !line.problem.empty())
        {
            // split may have stored words before it met the problem, as in: get 'x
            if (!line.problem.empty())
                line.words.clear();
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::string BatchParser::split(const std::string& line, std::vector<std::string>& words)
{
    words.clear();
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];
        if (isBlank(c))
        {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string has no guaranteed content, so it is cleared before the next
            // word.
            word.clear();
            inWord = false;
            continue;
        }
        if (c == '#' && !inWord)
            break;
        // A flag rather than a test for an empty `word`, so that '' counts as a word and the # in
        // a#b starts no comment.
        inWord = true;
        if (c == '\'')
        {
            const size_t close = line.find('\'', i + 1);
            if (close == std::string::npos)
                return "unclosed single quote";
            word.append(line, i + 1, close - i - 1);
            i = close;
        }
        else if (c == '"')
        {
            for (++i; i < line.size() && line[i] != '"'; ++i)
            {
                // Before any other character the backslash itself is kept, so "a\nb" yields four
                // characters.
                if (line[i] == '\\' && i + 1 < line.size() && escapableInDoubleQuotes(line[i + 1]))
                    ++i;
                word += line[i];
            }
            if (i >= line.size())
                return "unclosed double quote";
        }
        else if (c == '\\')
        {
            if (i + 1 >= line.size())
                return "backslash at the end of the line";
            word += line[++i];
        }
        else
            word += c;
    }
    if (inWord)
        words.push_back(std::move(word));
    return {};
}

std::string BatchParser::join(const std::vector<std::string>& words)
{
    std::string text;
    for (const auto& word : words)
        text += (text.empty() ? "" : " ") + quoted(word);
    return text;
}
} // namespace Velorix

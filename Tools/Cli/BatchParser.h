#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Velorix
{
// One command line of a batch: its number in the input (from 1) and its
// words. A line that could not be split has no words and says why in
// `problem`.
struct BatchLine
{
    int number = 0;
    std::vector<std::string> words;
    std::string problem;
};

// Splits the text of a batch into command lines the way a shell splits a
// simple command: words are separated by blanks; '...' keeps everything up
// to the next ' as it stands; "..." keeps it too but lets a backslash
// escape ", \, $ and `; outside quotes a backslash keeps the next character;
// a word that starts with # begins a comment that runs to the end of the
// line. Lines without words (blank or comment only) are left out.
class BatchParser
{
public:
    // Reads `in` to its end. A UTF-8 byte order mark at the start and the
    // carriage return of a CRLF line end are dropped.
    static std::vector<BatchLine> parse(std::istream& in);

    // Splits one line into `words`; returns the problem (an unclosed quote,
    // a backslash at the end of the line), empty when there is none.
    static std::string split(const std::string& line, std::vector<std::string>& words);

    // The words written back as a line that splits into the same words:
    // for messages that show which command was meant.
    static std::string join(const std::vector<std::string>& words);
};
} // namespace Velorix

#pragma once

#include "BatchParser.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace Velorix
{
class CliApplication;
class DeviceSession;

// Runs the command lines of a batch in order through the tool's command
// table, as if each were given on the command line, but with one unit
// session that every unit command borrows: the unit is connected (and its
// contents read) once for the whole batch.
//
// Every line is checked before anything runs; a malformed line (a quote
// left open, an unknown command or option, a missing argument) is reported
// with its line number and nothing runs. A command that then fails stops
// the batch, or with `keepGoing` is reported and the batch goes on; either
// way the failure's line number is reported after the command's own
// message. A session that ended in an error is replaced by a fresh one for
// the next unit command.
//
// A command's JSON document that spans several lines is written on one, so
// that a batch prints one JSON document per line.
class BatchSession
{
public:
    struct Options
    {
        std::string virtualUnitFolder; // empty: the unit on the USB bus
        bool keepGoing = false;
    };

    BatchSession(const CliApplication& application, Options options);
    ~BatchSession();

    BatchSession(const BatchSession&) = delete;
    BatchSession& operator=(const BatchSession&) = delete;

    // Returns the exit code: 0 when every line succeeded, 1 when a command
    // failed, 2 when a line was malformed.
    int run(const std::vector<BatchLine>& lines, std::ostream& out, std::ostream& err);

    // A JSON document that spans lines, written on one: the blanks and line
    // breaks between its tokens dropped. Text on one line stays as it is.
    static std::string oneLineJson(const std::string& text);

private:
    bool checkLines(const std::vector<BatchLine>& lines, std::ostream& err) const;
    std::string problemOf(const BatchLine& line) const;
    int runLine(const BatchLine& line, std::ostream& out, std::ostream& err) const;
    // The lowest exit code of the line's command that counts as its failure.
    int failureExitCodeOf(const BatchLine& line) const;
    // The session lent to the unit commands: made when the first one asks,
    // and made afresh when the last one left it in an error.
    DeviceSession& session();

    const CliApplication& application;
    const Options options;
    std::unique_ptr<DeviceSession> shared;
};

// Adds "batch [<file>]" to the command table.
void registerBatchCommand(CliApplication& application);
} // namespace Velorix

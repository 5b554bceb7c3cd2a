/*
 * Checks the exact text of log lines: the prefix of each level, the place named by an error, the
 * cut at the buffer's end and the fallback to standard output. A LogCapture collects the lines
 * while a test logs, and lines() hands them back for comparison. The sink is set for the whole
 * program, so a test that removes it has to put one back.
 */
#include "Logging.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Velorix;
using VelorixTest::LogCapture;

TEST(Logging, EachLevelHasItsPrefixAndOtherLevelsPrintLog)
{
    const std::pair<int, const char*> cases[] = {
        {Debug, "DEBUG: "}, {Info, "INFO: "}, {Warning, "WARNING: "}, {Error, "ERROR: "}, {7, "LOG: "}, {-1, "LOG: "},
    };
    for (const auto& [level, prefix] : cases)
    {
        // A new capture for each case, so lines() holds just this case's line.
        LogCapture logs;
        log(level, "value %d of %s", 42, "x");
        EXPECT_EQ(logs.lines(), (std::vector<std::string>{std::string(prefix) + "value 42 of x"})) << level;
    }
}

TEST(Logging, MakeErrorNamesTheSourceFileByItsBaseName)
{
    // Either slash ends a folder name, and the last one of either kind counts.
    const std::pair<const char*, const char*> cases[] = {
        {"/work/Source/Protocol/VelorixProtocol.cpp", "VelorixProtocol.cpp"},
        {"C:\\build\\Source\\Comm.cpp", "Comm.cpp"},
        {"mixed/path\\Name.cpp", "Name.cpp"},
        {"Plain.cpp", "Plain.cpp"},
    };
    for (const auto& [path, baseName] : cases)
    {
        LogCapture logs;
        makeError(path, 12, "failed");
        EXPECT_EQ(logs.lines(), (std::vector<std::string>{std::string("Error at ") + baseName + ":12: failed"}));
    }
}

TEST(Logging, MakeErrorLogsTheValuesButReturnsTheFixedText)
{
    LogCapture logs;
    const char* format = "Buffer too small: %d > %d";
    const Result result = makeError("Source/X.cpp", 7, format, 70, 64);
    EXPECT_FALSE(result.ok);
    EXPECT_STREQ(result.message, "Buffer too small: %d > %d");
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"Error at X.cpp:7: Buffer too small: 70 > 64"}));
}

TEST(Logging, LongLinesAreCutAtTheBufferEnd)
{
    const std::string longText(2000, 'a');
    const std::string longPath(1000, 'p');
    LogCapture logs;
    log(Info, "%s", longText.c_str());
    log(Info, "%s", longText.substr(0, 515 - 6).c_str()); // "INFO: " + text fills the line exactly
    // "Error at " takes 9 characters, so 506 of the path's 1,000 fit; the line number and message
    // are cut off.
    makeError(longPath.c_str(), 1, "%s", longText.c_str());

    const auto lines = logs.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "INFO: " + longText.substr(0, 515 - 6));
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_EQ(lines[2], ("Error at " + longPath).substr(0, 515));
}

TEST(Logging, WithoutASinkLinesGoToStandardOutput)
{
    setLogSink(nullptr, nullptr);
    testing::internal::CaptureStdout();
    log(Warning, "to %s", "stdout");
    const std::string output = testing::internal::GetCapturedStdout();
    // Put back before the check, so a failure cannot leave later tests printing to standard
    // output.
    setLogSink(&LogCapture::sink, nullptr);
    EXPECT_EQ(output, "WARNING: to stdout\n");
}

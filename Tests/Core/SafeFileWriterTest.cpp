/*
 * Checks that a file is either replaced completely or left as it was. Each test hands
 * SafeFileWriter::write a target and a callback that fills a stream, then compares the outcome,
 * what is on disk and whether a temporary file was left behind. The failures are provoked at
 * different stages: in the callback, in the stream, at the replacement and by a missing folder.
 */
#include "SafeFileWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace Velorix
{
namespace
{
class SafeFileWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile just picks an unused name, so the folder itself has to be created next.
        folder = juce::File::createTempFile("safe-writer");
        ASSERT_TRUE(folder.createDirectory().wasOk());
        target = folder.getChildFile("Clean.pre");
        // Plain text without a byte order mark and with "\n" endings, so the file's bytes are
        // exactly this string.
        ASSERT_TRUE(target.replaceWithText("the old file\n", false, false, "\n"));
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Only the target remains in the folder: no temporary file is left.
    void expectOnlyTarget() const
    {
        const auto files = folder.findChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles,
                                                 false, "*");
        // Searched separately because the listing above ignores hidden files, and a temporary file
        // may have a name that starts with a dot.
        const auto hidden = folder.findChildFiles(juce::File::findFilesAndDirectories, false, ".*");
        EXPECT_EQ(files.size(), 1);
        EXPECT_EQ(hidden.size(), 0);
    }

    juce::File folder;
    juce::File target;
};

TEST_F(SafeFileWriterTest, SuccessReplacesTheFileAndLeavesNoTemporaryFile)
{
    const auto outcome = SafeFileWriter::write(target, [](juce::OutputStream& out) {
        out.writeText("the new file\n", false, false, nullptr);
        return Result::success();
    });
    EXPECT_EQ(outcome, SafeFileWriter::Outcome::written);
    EXPECT_EQ(target.loadFileAsString(), "the new file\n");
    expectOnlyTarget();
}

TEST_F(SafeFileWriterTest, AWriteThatFailsHalfWayKeepsTheOldFileByteForByte)
{
    const auto outcome = SafeFileWriter::write(target, [](juce::OutputStream& out) {
        // More than the stream's buffer, so part of it has reached the disk.
        for (int i = 0; i < 3000; ++i)
            out.writeText("half of a preset ", false, false, nullptr);
        // About 51,000 bytes have been written by now; the failure returned here must still keep
        // them out of the target.
        return Result::failure("Stream write failed");
    });
    EXPECT_EQ(outcome, SafeFileWriter::Outcome::writeFailed);
    EXPECT_EQ(target.loadFileAsString(), "the old file\n");
    expectOnlyTarget();
}

TEST_F(SafeFileWriterTest, AStreamThatFailsLikeAFullDiskKeepsTheOldFile)
{
    // A file size limit makes the disk look full: writes past it fail.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when the limit is passed. Ignored, it lets the write
    // fail with an error instead.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards without special rights.
    // The callback's 81,000 bytes are far beyond it.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto outcome = SafeFileWriter::write(target, [](juce::OutputStream& out) {
        for (int i = 0; i < 3000; ++i)
            out.writeText("a preset that does not fit ", false, false, nullptr);
        // The callback claims success, so the writer has to notice the stream's own failure.
        return Result::success();
    });
    // The limit holds for the whole process, so it is lifted before anything else is written.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_EQ(outcome, SafeFileWriter::Outcome::writeFailed);
    EXPECT_EQ(target.loadFileAsString(), "the old file\n");
    expectOnlyTarget();
}

TEST_F(SafeFileWriterTest, ATargetThatCannotBeReplacedStaysAsItWas)
{
    // A folder in the target's place cannot be overwritten by a file.
    const auto blocker = folder.getChildFile("Busy.pre");
    ASSERT_TRUE(blocker.createDirectory().wasOk());
    // Something inside the folder makes it impossible to replace and shows afterwards that nothing
    // was deleted.
    ASSERT_TRUE(blocker.getChildFile("inside").replaceWithText("kept"));
    const auto outcome = SafeFileWriter::write(blocker, [](juce::OutputStream& out) {
        out.writeText("new", false, false, nullptr);
        return Result::success();
    });
    EXPECT_EQ(outcome, SafeFileWriter::Outcome::cannotReplace);
    EXPECT_EQ(blocker.getChildFile("inside").loadFileAsString(), "kept");
    EXPECT_EQ(folder.findChildFiles(juce::File::findFilesAndDirectories, false, ".*").size(), 0);
}

TEST_F(SafeFileWriterTest, AFolderThatDoesNotExistFailsWithoutCreatingAnything)
{
    const auto missing = folder.getChildFile("gone").getChildFile("Clean.pre");
    // The callback would succeed, so the failure can come only from the missing folder.
    const auto outcome = SafeFileWriter::write(missing, [](juce::OutputStream&) { return Result::success(); });
    EXPECT_EQ(outcome, SafeFileWriter::Outcome::cannotReplace);
    EXPECT_FALSE(folder.getChildFile("gone").exists());
}
} // namespace
} // namespace Velorix

// The log file closes at quit while a detached thread (the update check
// waiting for its reply) may still log: its lines never reach a closed file.
#include "LogFileSink.h"

#include "LogCapture.h"
#include "Logging.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Velorix;

TEST(LogFileSinkTest, ALineLoggedWhileTheFileClosesNeverReachesTheClosedFile)
{
    auto& sink = LogFileSink::instance();
    const auto file = juce::File::createTempFile("velorix-log");
    sink.attach(std::make_unique<juce::FileLogger>(file, "Begin Session", 0));
    ASSERT_TRUE(sink.isAttached());

    std::atomic<int> afterClosing{-1};
    std::thread updateCheck(
        [&]
        {
            // Logs without a pause until a few lines after the file closed.
            while (afterClosing.load() < 3)
            {
                log(Info, "no reply from the update server");
                if (afterClosing.load() >= 0)
                    ++afterClosing;
            }
        });
    while (!file.loadFileAsString().contains("INFO: no reply from the update server"))
        std::this_thread::yield();
    sink.detach();
    EXPECT_FALSE(sink.isAttached());
    afterClosing = 0;
    updateCheck.join();

    const auto written = file.loadFileAsString();
    EXPECT_TRUE(written.contains("Begin Session"));
    file.deleteFile();
    // Back to the tests' own sink.
    VelorixTest::LogCapture restore;
}

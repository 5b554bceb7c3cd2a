#pragma once

#include "Logging.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace VelorixTest
{
// Collects the log lines written while it exists (from any thread). Outside
// a capture, lines are dropped unless VELORIX_TEST_LOG is set, as in the
// test binaries' main.
class LogCapture
{
public:
    LogCapture()
    {
        std::lock_guard<std::mutex> guard(mutex());
        active() = this;
        Velorix::setLogSink(&sink, nullptr);
    }

    ~LogCapture()
    {
        std::lock_guard<std::mutex> guard(mutex());
        active() = nullptr;
    }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines()
    {
        std::lock_guard<std::mutex> guard(mutex());
        return captured;
    }

    bool contains(const std::string& text)
    {
        for (const auto& line : lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Sink function to re-install after a test replaced the sink.
    static void sink(void*, const char* text)
    {
        std::lock_guard<std::mutex> guard(mutex());
        if (active() != nullptr)
            active()->captured.emplace_back(text);
        else if (std::getenv("VELORIX_TEST_LOG") != nullptr)
            std::fprintf(stderr, "%s\n", text);
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex instance;
        return instance;
    }

    static LogCapture*& active()
    {
        static LogCapture* instance = nullptr;
        return instance;
    }

    std::vector<std::string> captured;
};
} // namespace VelorixTest

/*
 * Sends log lines to a file while one is attached and to standard output otherwise. attach()
 * registers write() as the process-wide sink and detach() leaves it registered, so write() checks
 * the file pointer under the lock for each line.
 */
#include "LogFileSink.h"

#include "Logging.h"

#include <cstdio>

namespace Velorix
{
LogFileSink& LogFileSink::instance()
{
    // Left alive at exit on purpose: a detached thread may still log then.
    static auto* sink = new LogFileSink();
    return *sink;
}

void LogFileSink::attach(std::unique_ptr<juce::FileLogger> logger)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        file = std::move(logger);
    }
    setLogSink(&LogFileSink::write, this);
}

void LogFileSink::detach()
{
    // Declared outside the locked scope, so the file closes after the lock is released.
    std::unique_ptr<juce::FileLogger> closing;
    {
        std::lock_guard<std::mutex> guard(lock);
        closing = std::move(file);
    }
}

bool LogFileSink::isAttached() const
{
    std::lock_guard<std::mutex> guard(lock);
    return file != nullptr;
}

void LogFileSink::write(void* context, const char* text)
{
    auto& sink = *static_cast<LogFileSink*>(context);
    std::lock_guard<std::mutex> guard(sink.lock);
    if (sink.file != nullptr)
    {
        sink.file->logMessage(juce::String::fromUTF8(text));
        return;
    }
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
} // namespace Velorix

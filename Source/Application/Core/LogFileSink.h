#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>

namespace Velorix
{
// The program's log file as the sink of every log line. Threads that may
// outlive the application's shutdown (the detached update check) write
// through it as well, so it is never destroyed: detach() closes the file
// under the lock, and lines logged after that go to standard output.
class LogFileSink
{
public:
    // The one sink of the program.
    static LogFileSink& instance();

    // Makes `logger` the file every line goes to, and this the log sink.
    void attach(std::unique_ptr<juce::FileLogger> logger);
    // Waits for a line being written, then closes the file.
    void detach();
    bool isAttached() const;

private:
    LogFileSink() = default;
    static void write(void* context, const char* text);

    mutable std::mutex lock;
    std::unique_ptr<juce::FileLogger> file;
};
} // namespace Velorix

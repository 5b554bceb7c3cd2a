/*
 * Formats log lines into a fixed buffer on the stack and passes each to the registered sink, or to
 * standard output when there is none. log() and makeError() share that path; makeError() also
 * keeps the filled-in text per thread, which describe() later matches to a Result by its format
 * pointer.
 */
#include "Logging.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Velorix
{
namespace
{
std::atomic<LogSinkFunction> sinkFunction { nullptr };
std::atomic<void*> sinkContext { nullptr };

void emit(const char* text)
{
    if (auto* function = sinkFunction.load(std::memory_order_acquire))
    {
        function(sinkContext.load(std::memory_order_acquire), text);
        return;
    }
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

const char* levelPrefix(int level)
{
    switch (level)
    {
        case Debug: return "DEBUG: ";
        case Info: return "INFO: ";
        case Warning: return "WARNING: ";
        case Error: return "ERROR: ";
        default: return "LOG: ";
    }
}

// Appends the formatted text after `used` bytes of `line`; vsnprintf cuts
// what does not fit and always terminates.
void appendFormatted(char (&line)[logLineCapacity], int used, const char* format, va_list args)
{
    // A negative count means the prefix's snprintf failed; 515 or more means the prefix already
    // fills the 516 bytes and leaves no room for text.
    if (used < 0 || used >= logLineCapacity - 1)
        return;
    std::vsnprintf(line + used, static_cast<size_t>(logLineCapacity - used), format, args);
}
} // namespace

void setLogSink(LogSinkFunction function, void* context)
{
    // The context goes first: a thread that loads the new function with acquire then also sees the
    // context stored before it.
    sinkContext.store(context, std::memory_order_release);
    sinkFunction.store(function, std::memory_order_release);
}

const char* sourceBaseName(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\')
            base = p + 1;
    return base;
}

void log(int level, const char* format, ...)
{
    char line[logLineCapacity];
    int used = std::snprintf(line, sizeof(line), "%s", levelPrefix(level));
    va_list args;
    va_start(args, format);
    appendFormatted(line, used, format, args);
    va_end(args);
    emit(line);
}

namespace
{
// The last failure made on this thread: its format and its filled-in text.
thread_local const char* lastErrorFormat = nullptr;
thread_local std::string lastError;
} // namespace

Result makeError(const char* sourceFile, int sourceLine, const char* format, ...)
{
    char line[logLineCapacity];
    int used = std::snprintf(line, sizeof(line), "Error at %s:%d: ", sourceBaseName(sourceFile), sourceLine);
    const int textStart = used;
    va_list args;
    va_start(args, format);
    appendFormatted(line, used, format, args);
    va_end(args);
    lastErrorFormat = format;
    lastError.assign(line + std::min(textStart, used));
    emit(line);
    return Result::failure(format);
}

std::string describe(const Result& result)
{
    if (result.ok || result.message == nullptr)
        return {};
    // Compares addresses, not characters. Once this thread has failed with another format, an
    // older Result gives its raw format, such as "Cannot write the tags file: %s".
    return result.message == lastErrorFormat ? lastError : std::string(result.message);
}
} // namespace Velorix

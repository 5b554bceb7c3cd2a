#pragma once

#include "Result.h"

#include <string>

// printf-style checking of a function's format and arguments. MinGW's own
// "printf" checks Microsoft's formats; the program uses MinGW's C99 printf
// (__USE_MINGW_ANSI_STDIO), which takes the GNU ones such as %zu.
#if defined(__MINGW32__)
 #define VELORIX_PRINTF_FORMAT(formatIndex, firstArgument) \
     __attribute__((format(gnu_printf, formatIndex, firstArgument)))
#else
 #define VELORIX_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#endif

namespace Velorix
{
enum LogLevel : int
{
    Debug = 0,
    Info = 1,
    Warning = 2,
    Error = 3
};

// Process-wide output for finished log lines (no line end). Set once during
// start-up before other threads exist; when no function is set, lines go to
// standard output.
using LogSinkFunction = void (*)(void* context, const char* text);
void setLogSink(LogSinkFunction function, void* context);

// Longest line, terminator included; longer lines are cut.
constexpr int logLineCapacity = 516;

// Writes "<LEVEL>: " + the formatted message to the sink. Any thread.
void log(int level, const char* format, ...) VELORIX_PRINTF_FORMAT(2, 3);

// Writes "Error at <file base name>:<line>: " + the formatted message to the
// sink and returns a failed Result whose message is `format` itself.
Result makeError(const char* sourceFile, int sourceLine, const char* format, ...)
    VELORIX_PRINTF_FORMAT(3, 4);

// A failure's text for the user: the format filled in with its values when
// the failure is the last one this thread made, else the fixed text.
std::string describe(const Result& result);

// The base name of a source path: what follows the last '/' or '\'.
const char* sourceBaseName(const char* path);
} // namespace Velorix

#define VELORIX_ERROR(...) ::Velorix::makeError(__FILE__, __LINE__, __VA_ARGS__)

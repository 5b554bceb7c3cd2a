#pragma once

namespace Velorix
{
// Outcome of every operation of the device link, the service and the data
// layer. A failure carries the fixed message text (format placeholders left
// unexpanded); the values themselves only go to the log, see makeError.
struct Result
{
    bool ok = true;
    const char* message = nullptr;

    static Result success() { return {}; }
    static Result failure(const char* text) { return { false, text }; }
};
} // namespace Velorix

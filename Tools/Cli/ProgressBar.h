#pragma once

#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>

namespace Velorix
{
// A one-line bar on the standard error stream of a terminal; silent
// elsewhere (a pipe, a file, a test's string stream). update() may come
// from any thread.
class ProgressBar
{
public:
    ProgressBar(std::ostream& stream, std::string caption);
    ~ProgressBar();

    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    std::function<void(double)> callback();
    void update(double fraction);
    // Ends the bar's line; a later update starts a new bar.
    void finish();

private:
    std::ostream& out;
    const std::string label;
    const bool enabled;
    std::mutex mutex;
    bool shown = false;
};
} // namespace Velorix

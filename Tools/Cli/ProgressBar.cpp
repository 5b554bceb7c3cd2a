/*
 * Redraws one terminal line in place: update() returns to the line's start and writes over it, and
 * finish(), which the destructor also runs, ends it once. The mutex keeps the two from mixing
 * their output.
 */
#include "ProgressBar.h"

#include <algorithm>
#include <ostream>
#include <unistd.h>

namespace Velorix
{
ProgressBar::ProgressBar(std::ostream& stream, std::string caption)
    : out(stream), label(std::move(caption)), enabled(isatty(STDERR_FILENO) != 0)
{
}

ProgressBar::~ProgressBar()
{
    finish();
}

std::function<void(double)> ProgressBar::callback()
{
    // Captures this, so the bar must outlive the returned function's last call.
    return [this](double fraction) { update(fraction); };
}

void ProgressBar::update(double fraction)
{
    if (!enabled)
        return;
    constexpr int width = 30;
    // Rounds to the nearest mark: 0.25 gives int(7.5 + 0.5) = 8 of 30.
    const int filled = std::clamp(int(fraction * width + 0.5), 0, width);
    std::lock_guard<std::mutex> lock(mutex);
    out << "\r" << label << " [" << std::string(size_t(filled), '#') << std::string(size_t(width - filled), ' ') << "] "
        << int(fraction * 100.0 + 0.5) << "%" << std::flush;
    shown = true;
}

void ProgressBar::finish()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (shown)
        out << "\n" << std::flush;
    shown = false;
}
} // namespace Velorix

#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Velorix
{
// The time source of the editor service: every pause and time limit of the
// service goes through one, so that tests can run the service's waits fast.
// Implementations must be callable from any thread, and now() must never go
// backwards.
class ServiceClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Milliseconds = std::chrono::milliseconds;

    virtual ~ServiceClock() = default;

    virtual TimePoint now() const = 0;
    // Blocks the calling thread for the duration (as this clock counts time).
    virtual void sleepFor(Milliseconds duration) = 0;
    // Waits on `condition` (with `lock` held, as condition_variable::wait_until)
    // until it is notified or this clock reaches `deadline`; false when the
    // deadline has passed. Spurious wake-ups return true, as they do there.
    virtual bool waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                           TimePoint deadline) = 0;

    // The program's clock: the steady clock and real sleeps.
    static ServiceClock& system();
};
} // namespace Velorix

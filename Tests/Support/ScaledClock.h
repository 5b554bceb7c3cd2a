#pragma once

#include "ServiceClock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Velorix::Testing
{
// A clock on which every duration passes `factor` times faster than in real
// time, the same for every thread: now() is the time since construction
// multiplied by the factor, a sleep or a wait lasts 1/factor of its length.
// Shared by the service, the link and the virtual unit, it keeps their time
// limits in proportion to each other and to the unit's own times.
class ScaledClock : public ServiceClock
{
public:
    explicit ScaledClock(int scale) : factor(scale) {}

    TimePoint now() const override { return origin + (std::chrono::steady_clock::now() - origin) * factor; }

    void sleepFor(Milliseconds duration) override
    {
        std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::nanoseconds>(duration) / factor);
    }

    bool waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, TimePoint deadline) override
    {
        const auto real = origin + std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - origin) / factor;
        return condition.wait_until(lock, real) == std::cv_status::no_timeout;
    }

    // Polls until the condition holds or `limit` has passed on this clock.
    template <typename Condition> bool waitFor(Condition condition, Milliseconds limit)
    {
        const auto end = now() + limit;
        while (!condition())
        {
            if (now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

private:
    const int factor;
    const std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
};
} // namespace Velorix::Testing

#pragma once

#include "ServiceClock.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Velorix::Testing
{
// A service clock that runs `speedup` times faster than real time: a sleep
// takes 1/speedup of its length and the remainder is added to now(), so
// time limits measured on this clock expire as they would, only sooner.
class FastServiceClock : public ServiceClock
{
public:
    explicit FastServiceClock(int factor = 1000) : speedup(factor) {}

    TimePoint now() const override
    {
        return std::chrono::steady_clock::now() + std::chrono::nanoseconds(skippedNs.load());
    }

    void sleepFor(Milliseconds duration) override
    {
        const auto real = std::chrono::duration_cast<std::chrono::nanoseconds>(duration) / speedup;
        std::this_thread::sleep_for(real);
        skippedNs += (std::chrono::duration_cast<std::chrono::nanoseconds>(duration) - real).count();
        sleptMs += duration.count();
        ++sleeps;
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> lock(hookLock);
            hook = onSleep;
        }
        if (hook)
            hook();
    }

    // Waits 1/speedup of the time left; when that runs out, the rest is added
    // to now() as a sleep's is, so the deadline has passed on return.
    bool waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                   TimePoint deadline) override
    {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now());
        if (left.count() <= 0)
            return false;
        const auto real = left / speedup;
        if (condition.wait_for(lock, real) == std::cv_status::no_timeout)
            return true;
        const auto behind = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now());
        if (behind.count() > 0)
            skippedNs += behind.count();
        return false;
    }

    // Called on the sleeping thread after every sleep.
    void setOnSleep(std::function<void()> hook)
    {
        std::lock_guard<std::mutex> lock(hookLock);
        onSleep = std::move(hook);
    }

    std::atomic<int64_t> sleptMs{0};
    std::atomic<int> sleeps{0};

private:
    const int speedup;
    std::atomic<int64_t> skippedNs{0};
    std::mutex hookLock;
    std::function<void()> onSleep;
};
} // namespace Velorix::Testing

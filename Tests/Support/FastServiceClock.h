#pragma once

#include "ServiceClock.h"

#include <atomic>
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

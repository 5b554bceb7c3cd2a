/*
 * Implements the process-wide clock with the steady clock, real thread sleeps and condition waits.
 */
#include "ServiceClock.h"

#include <thread>

namespace Velorix
{
namespace
{
class SteadyServiceClock final : public ServiceClock
{
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    void sleepFor(Milliseconds duration) override { std::this_thread::sleep_for(duration); }
    bool waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                   TimePoint deadline) override
    {
        // A spurious wake-up also gives true, so callers must recheck their own state.
        return condition.wait_until(lock, deadline) == std::cv_status::no_timeout;
    }
};
} // namespace

ServiceClock& ServiceClock::system()
{
    // Built on the first call; C++ makes that initialisation thread-safe.
    static SteadyServiceClock clock;
    return clock;
}
} // namespace Velorix

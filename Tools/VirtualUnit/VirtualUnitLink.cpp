#include "VirtualUnitLink.h"

#include <algorithm>
#include <cstring>
#include <thread>

#ifdef __linux__
 #include <sys/prctl.h>
#endif

namespace Velorix
{
namespace
{
// A USB endpoint hands a report over when it is due. The kernel lets a
// sleeping thread wake up to 50 us late by default (timer slack); the
// reading thread asks for precise wake-ups so emulated latency is not
// stretched by that.
void requestPreciseWakeUps()
{
#ifdef __linux__
    thread_local bool done = false;
    if (!done)
    {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        done = true;
    }
#endif
}
} // namespace

void VirtualUnitLink::leaveBusLocked()
{
    onBus = false;
    ++generation;
    head = 0;
    count = 0;
}

bool VirtualUnitLink::postLocked(const uint8_t* report, size_t size, Clock::time_point deliverAt)
{
    if (count == queueCapacity)
        return false;
    auto& slot = queue[(head + count) % queueCapacity];
    slot.size = std::min(size, reportSize);
    std::memcpy(slot.bytes.data(), report, slot.size);
    slot.deliverAt = deliverAt;
    ++count;
    return true;
}

int VirtualUnitLink::read(uint64_t handleGeneration, uint8_t* buffer, size_t length, int timeoutMs)
{
    requestPreciseWakeUps();
    std::unique_lock<std::mutex> guard(lock);
    const bool unlimited = timeoutMs < 0;
    const auto deadline = clock.now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;)
    {
        if (!isLive(handleGeneration))
            return -1;
        const auto now = clock.now();
        if (count > 0)
        {
            const auto& front = queue[head];
            if (front.deliverAt <= now)
            {
                const size_t size = std::min(front.size, length);
                std::memcpy(buffer, front.bytes.data(), size);
                lateness += now - front.deliverAt;
                head = (head + 1) % queueCapacity;
                --count;
                return int(size);
            }
            if (unlimited || front.deliverAt < deadline)
            {
                waitForDelivery(guard, front.deliverAt, now);
                continue;
            }
        }
        if (unlimited)
        {
            changed.wait(guard);
            continue;
        }
        if (now >= deadline)
            return 0;
        clock.waitUntil(changed, guard, deadline);
    }
}

void VirtualUnitLink::waitForDelivery(std::unique_lock<std::mutex>& guard, Clock::time_point deliverAt,
                                      Clock::time_point now)
{
    // A sleeping thread wakes tens of microseconds after its deadline (timer
    // interrupt, idle exit), while a real endpoint hands its report over on
    // time. Sleep until shortly before the report is due, then give the last
    // stretch up in short yields, so emulated latency stays what it says.
    constexpr auto spinWindow = std::chrono::microseconds(150);
    if (deliverAt - now > spinWindow)
    {
        clock.waitUntil(changed, guard, deliverAt - spinWindow);
        return;
    }
    guard.unlock();
    while (clock.now() < deliverAt)
        std::this_thread::yield();
    guard.lock();
}

int VirtualUnitLink::write(uint64_t handleGeneration, const uint8_t* data, size_t length)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!isLive(handleGeneration) || length == 0)
            return -1;
        receiver->hostReport(data, length, clock.now());
    }
    changed.notify_all();
    return int(length);
}
} // namespace Velorix

#pragma once

#include "ServiceClock.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace Velorix
{
// The virtual unit's end of the USB pipe, shared by the unit and every
// handle opened on it (a handle may outlive its unit). Holds the lock that
// guards the whole unit, the input reports waiting for their delivery time,
// and the bus generation: a handle reaches the unit only while the unit is
// on the bus in the generation the handle was opened in.
class VirtualUnitLink
{
public:
    using Clock = std::chrono::steady_clock;

    // Gets every output report written through a live handle, with the link's
    // lock held, on the writing thread. Must not call back into the link's
    // locking operations.
    class Receiver
    {
    public:
        virtual ~Receiver() = default;
        virtual void hostReport(const uint8_t* data, size_t length, Clock::time_point arrival) = 0;
    };

    static constexpr size_t reportSize = 64;
    static constexpr size_t queueCapacity = 1024;

    explicit VirtualUnitLink(ServiceClock& timeSource) : clock(timeSource) {}

    std::mutex& mutex() { return lock; }
    Clock::time_point now() const { return clock.now(); }

    // The operations ending in Locked need the caller to hold mutex(); wake()
    // must follow (after unlocking) whenever readers may have to look again.
    void setReceiverLocked(Receiver* newReceiver) { receiver = newReceiver; }
    void enterBusLocked() { onBus = true; }
    // Leaves the bus: pending reports are lost and every handle goes dead.
    void leaveBusLocked();
    // Drops the reports not yet read: a handle opened now does not get
    // reports the unit sent before, as a freshly opened hidraw file does not.
    void dropPendingLocked()
    {
        head = 0;
        count = 0;
    }
    bool isOnBusLocked() const { return onBus; }
    // How much later than due the reports read so far were handed over,
    // summed: the emulation's own error in keeping a latency.
    Clock::duration latenessLocked() const { return lateness; }
    uint64_t generationLocked() const { return generation; }
    // Queues an input report (cut to 64 bytes) for delivery at `deliverAt`.
    // False when the queue is full.
    bool postLocked(const uint8_t* report, size_t size, Clock::time_point deliverAt);
    void wake() { changed.notify_all(); }

    // For handles: as hid_read_timeout (negative timeout waits without limit)
    // and hid_write; both fail once the handle's generation has ended.
    int read(uint64_t handleGeneration, uint8_t* buffer, size_t length, int timeoutMs);
    int write(uint64_t handleGeneration, const uint8_t* data, size_t length);

private:
    struct QueuedReport
    {
        std::array<uint8_t, reportSize> bytes{};
        size_t size = 0;
        Clock::time_point deliverAt;
    };

    // Waits (lock held on entry and exit) until a report due at `deliverAt` can go.
    void waitForDelivery(std::unique_lock<std::mutex>& guard, Clock::time_point deliverAt, Clock::time_point now);
    bool isLive(uint64_t handleGeneration) const { return onBus && receiver && generation == handleGeneration; }

    ServiceClock& clock;
    std::mutex lock;
    std::condition_variable changed;
    Receiver* receiver = nullptr;
    bool onBus = false;
    uint64_t generation = 1;
    std::array<QueuedReport, queueCapacity> queue;
    size_t head = 0;
    size_t count = 0;
    Clock::duration lateness{};
};
} // namespace Velorix

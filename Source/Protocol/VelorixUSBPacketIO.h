#pragma once

#include "IDevicePacketIO.h"
#include "IUSBHIDDevice.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Velorix
{
// The packet transport over one HID device: each message travels as one HID
// report. A reader thread, started by the constructor and joined by the
// destructor, hands every received report to the handler and reports the
// link's state (Open from construction, Failed after a read error, Closed when
// stopped by the destructor). The device is not owned and is never closed here.
//
// Two locks: `lock` guards the handler and the state and is held while the
// handler is called; `writeLock` serialises writes. They are never held
// together, so a send never waits for a delivery in progress (nor the
// reader for a send): the caller woken by a reply can send its next request
// at once.
class VelorixUSBPacketIO : public IDevicePacketIO
{
public:
    static constexpr size_t maxMessageLength = 64;
    static constexpr int defaultReadTimeoutMs = 1000;

    // `readTimeoutMs` bounds each read and so how long destruction waits.
    explicit VelorixUSBPacketIO(IUSBHIDDevice& device, int readTimeoutMs = defaultReadTimeoutMs);
    ~VelorixUSBPacketIO() override;

    VelorixUSBPacketIO(const VelorixUSBPacketIO&) = delete;
    VelorixUSBPacketIO& operator=(const VelorixUSBPacketIO&) = delete;

    Result setHandler(Handler* handler) override;
    // Writes report id 0 followed by the message; at most 64 message bytes.
    Result sendPacket(const uint8_t* data, size_t length) override;
    Result reset() override;
    UnitIdentity unitIdentity() const override { return device.getIdentity(); }

private:
    static constexpr size_t reportSize = maxMessageLength + 1;

    void readLoop();
    bool readOnce(uint8_t (&buffer)[maxMessageLength]);
    void changeState(LinkState newState);

    IUSBHIDDevice& device;
    const int readTimeoutMs;
    std::mutex lock;      // guards handler and state; held while the handler runs
    std::mutex writeLock; // serialises writes to the device
    std::thread readerThread;
    std::atomic<bool> running{false};
    Handler* handler = nullptr;
    LinkState state = LinkState::Closed;
};
} // namespace Velorix

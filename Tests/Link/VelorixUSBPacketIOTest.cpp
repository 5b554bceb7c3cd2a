/*
 * Runs the USB transport against a scripted HID device and checks framing, error results, delivery
 * and shutdown. A reader thread inside the transport polls the device and passes reports to the
 * installed handler, while sendPacket writes from the calling thread. Tests push reports or a read
 * error into the device, then wait for a condition with a time limit before they compare what was
 * recorded. Device and handler are declared before the transport, so they outlive its reader.
 */
#include "VelorixUSBPacketIO.h"

#include "LogCapture.h"
#include "ScriptedHidDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>

using namespace Velorix;
using VelorixTest::LogCapture;
using VelorixTest::ScriptedHidDevice;
using Bytes = std::vector<uint8_t>;

namespace
{
// The read time-out of the reader thread, which also bounds how long destruction waits for a
// blocked read.
constexpr int shortTimeoutMs = 20;

// Records what the transport reports; the callbacks run on the reader thread.
class RecordingHandler : public IDevicePacketIO::Handler
{
public:
    void connectionStateChanged(LinkState state) override
    {
        std::lock_guard<std::mutex> guard(lock);
        states.push_back(state);
        changed.notify_all();
    }

    void packetReceived(const uint8_t* data, size_t length) override
    {
        std::lock_guard<std::mutex> guard(lock);
        // Copies the bytes, so tests can compare them after the callback has returned.
        packets.emplace_back(data, data + length);
        changed.notify_all();
    }

    // Returns a copy made under the lock, so the caller can compare it while the reader goes on
    // recording.
    std::vector<LinkState> getStates()
    {
        std::lock_guard<std::mutex> guard(lock);
        return states;
    }

    std::vector<Bytes> getPackets()
    {
        std::lock_guard<std::mutex> guard(lock);
        return packets;
    }

    // Returns at once if enough packets are already there, and false after 5 seconds, so a lost
    // packet fails the test instead of hanging it.
    bool waitForPackets(size_t count)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(5), [&] { return packets.size() >= count; });
    }

    // Looks at the latest state only; one that was reported and then replaced is not found.
    bool waitForState(LinkState state)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(5),
                                [&] { return !states.empty() && states.back() == state; });
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    std::vector<LinkState> states;
    std::vector<Bytes> packets;
};

// Values count up from first and wrap after 255: sequence(64, 198) holds 198 to 255 and then 0 to
// 5.
Bytes sequence(size_t length, uint8_t first = 1)
{
    Bytes bytes(length);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// Waits until the reader has come back for another report, so every report
// read before has been delivered or dropped.
void waitForReaderIdle(ScriptedHidDevice& device)
{
    // An empty queue is not enough, since the last report may have been taken but still be on its
    // way to the handler. A further read call shows that the reader has finished with it.
    ASSERT_TRUE(device.waitUntil([](ScriptedHidDevice& d)
                                 { return d.reports.empty() && d.readCount > d.readCountAtLastReport; }));
}
} // namespace

TEST(VelorixUSBPacketIO, SendPrefixesReportIdZeroAndRejectsMessagesOver64Bytes)
{
    ScriptedHidDevice device;
    LogCapture logs;
    VelorixUSBPacketIO transport(device, shortTimeoutMs);

    // Covers an empty message, a short one and the largest allowed; with the report id in front
    // they are written as 1, 6 and 65 bytes.
    for (size_t length : {size_t{0}, size_t{5}, size_t{64}})
    {
        const Bytes message = sequence(length, 0x80);
        ASSERT_TRUE(transport.sendPacket(message.data(), message.size()).ok) << length;
        Bytes expected{0x00};
        expected.insert(expected.end(), message.begin(), message.end());
        EXPECT_EQ(device.writtenReports().back(), expected);
    }

    const Bytes tooLong = sequence(65);
    const Result result = transport.sendPacket(tooLong.data(), tooLong.size());
    EXPECT_FALSE(result.ok);
    EXPECT_STREQ(result.message, "Packet too large");
    EXPECT_TRUE(logs.contains("VelorixUSBPacketIO.cpp:"));
    // Still the three writes from the loop: the 65-byte message is refused before it reaches the
    // device.
    EXPECT_EQ(device.writtenReports().size(), 3u);
    EXPECT_TRUE(transport.reset().ok);
}

TEST(VelorixUSBPacketIO, FailedAndShortWritesAreErrors)
{
    struct Case
    {
        int writeResult;
        const char* message; // null: success
        const char* logged;
    };
    // The 10-byte message is written as 11 bytes with its report id, so 10 is one short and 11 is
    // complete. On a negative result the message keeps its %d as it stands, and the log line
    // carries the number.
    const Case cases[] = {
        {-1, "hid_write failed with %d", "hid_write failed with -1"},
        {-9, "hid_write failed with %d", "hid_write failed with -9"},
        {0, "hid_write incomplete", "hid_write incomplete"},
        {10, "hid_write incomplete", "hid_write incomplete"},
        {11, nullptr, nullptr},
    };
    ScriptedHidDevice device;
    // Shared by the cases, so an earlier write error must not stop the successful send at the end.
    VelorixUSBPacketIO transport(device, shortTimeoutMs);
    const Bytes message = sequence(10);

    for (const Case& c : cases)
    {
        LogCapture logs;
        device.setWriteResult(c.writeResult);
        const Result result = transport.sendPacket(message.data(), message.size());
        EXPECT_EQ(result.ok, c.message == nullptr) << c.writeResult;
        if (c.message == nullptr)
            continue;
        EXPECT_STREQ(result.message, c.message);
        EXPECT_TRUE(logs.contains(c.logged)) << c.writeResult;
    }
}

TEST(VelorixUSBPacketIO, DeliversEveryReportWholeWhileSendsGoOn)
{
    ScriptedHidDevice device;
    RecordingHandler handler;
    VelorixUSBPacketIO transport(device, shortTimeoutMs);
    transport.setHandler(&handler);

    constexpr size_t count = 200;
    std::thread sender(
        [&]
        {
            const Bytes message = sequence(64);
            for (size_t i = 0; i < count; ++i)
                EXPECT_TRUE(transport.sendPacket(message.data(), message.size()).ok);
        });
    for (size_t i = 0; i < count; ++i)
        device.pushReport(sequence(i % 2 == 0 ? 64 : 3, static_cast<uint8_t>(i)));
    sender.join();

    ASSERT_TRUE(handler.waitForPackets(count));
    const auto packets = handler.getPackets();
    ASSERT_EQ(packets.size(), count);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(packets[i], sequence(i % 2 == 0 ? 64 : 3, static_cast<uint8_t>(i))) << i;
    EXPECT_EQ(device.writtenReports().size(), count);
    EXPECT_EQ(handler.getStates().back(), LinkState::Open);
}

// The caller woken by a reply sends its next request while the reader may
// still be inside the delivery: the send must not wait for it.
TEST(VelorixUSBPacketIO, ASendDoesNotWaitForADeliveryInProgress)
{
    // Holds the reader inside its delivery until released (5 s at most).
    class StallingHandler : public IDevicePacketIO::Handler
    {
    public:
        void connectionStateChanged(LinkState) override {}
        void packetReceived(const uint8_t*, size_t) override
        {
            std::unique_lock<std::mutex> guard(lock);
            entered = true;
            changed.notify_all();
            // Waiting gives up the mutex, so release() can take it while the reader is held here.
            changed.wait_for(guard, std::chrono::seconds(5), [this] { return released; });
        }
        bool waitUntilEntered()
        {
            std::unique_lock<std::mutex> guard(lock);
            // The entered flag persists, so a delivery that began before this call is not missed.
            return changed.wait_for(guard, std::chrono::seconds(5), [this] { return entered; });
        }
        void release()
        {
            std::lock_guard<std::mutex> guard(lock);
            released = true;
            changed.notify_all();
        }

    private:
        std::mutex lock;
        std::condition_variable changed;
        bool entered = false;
        bool released = false;
    };

    ScriptedHidDevice device;
    StallingHandler handler;
    VelorixUSBPacketIO transport(device, shortTimeoutMs);
    transport.setHandler(&handler);
    device.pushReport({0xC0, 0x00});
    ASSERT_TRUE(handler.waitUntilEntered());

    const Bytes message = sequence(3);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(transport.sendPacket(message.data(), message.size()).ok);
    // Well below the 5-second stall, so a send that waited for the delivery would exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Lets the reader leave the handler before the transport and the handler are destroyed.
    handler.release();
    EXPECT_EQ(device.writtenReports().size(), 1u);
}

TEST(VelorixUSBPacketIO, ReportsArrivingWithoutAHandlerAreDropped)
{
    ScriptedHidDevice device;
    RecordingHandler handler;
    VelorixUSBPacketIO transport(device, shortTimeoutMs);

    device.pushReport({0x01});
    // Without this wait the first report might still be unread when the handler is installed, and
    // would then be delivered.
    waitForReaderIdle(device);
    transport.setHandler(&handler);
    device.pushReport({0x02});
    ASSERT_TRUE(handler.waitForPackets(1));

    transport.setHandler(nullptr);
    device.pushReport({0x03});
    // Gives a wrong delivery time to happen before the packets are compared.
    waitForReaderIdle(device);
    EXPECT_EQ(handler.getPackets(), (std::vector<Bytes>{{0x02}}));
}

TEST(VelorixUSBPacketIO, HealthyDestructionReportsClosedAndLeavesTheDeviceOpen)
{
    ScriptedHidDevice device;
    RecordingHandler handler;
    auto transport = std::make_unique<VelorixUSBPacketIO>(device, shortTimeoutMs);
    ASSERT_TRUE(device.waitUntil([](ScriptedHidDevice& d) { return d.readCount > 0; }));

    // Installed after the reader started: told Open at once, on this thread.
    transport->setHandler(&handler);
    EXPECT_EQ(handler.getStates(), (std::vector<LinkState>{LinkState::Open}));

    // The reader is blocked in a read; destruction waits for its time-out only.
    const auto start = std::chrono::steady_clock::now();
    transport.reset();
    // 20 ms * 25 = 500 ms leaves room for a slow machine, yet stays below the default read
    // time-out of 1000 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(shortTimeoutMs * 25));

    // Closed is reported during destruction, so a handler still installed at that point has to be
    // alive.
    EXPECT_EQ(handler.getStates(), (std::vector<LinkState>{LinkState::Open, LinkState::Closed}));
    // The transport only borrows the device; closing it is left to the owner.
    EXPECT_EQ(device.closeCount, 0);
}

TEST(VelorixUSBPacketIO, ReadErrorFailsTheLinkAndEndsTheReader)
{
    ScriptedHidDevice device;
    RecordingHandler handler;
    LogCapture logs;
    // No time-out is passed, so the default of 1000 ms is what the reads below must show.
    auto transport = std::make_unique<VelorixUSBPacketIO>(device);
    ASSERT_TRUE(device.waitUntil([](ScriptedHidDevice& d) { return d.readCount > 0; }));
    transport->setHandler(&handler);
    EXPECT_EQ(device.lastReadLength, 64u);
    EXPECT_EQ(device.lastReadTimeoutMs, 1000);

    device.unplug(-5);
    ASSERT_TRUE(handler.waitForState(LinkState::Failed));
    EXPECT_TRUE(logs.contains("HID read error: -5"));

    // No further reads once failed, and destruction does not report Closed.
    const int reads = device.readCalls();
    // A reader still running would get the error back and read again within this pause, raising
    // the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(device.readCalls(), reads);
    transport.reset();
    EXPECT_EQ(handler.getStates(), (std::vector<LinkState>{LinkState::Open, LinkState::Failed}));
    EXPECT_EQ(device.closeCount, 0);
}

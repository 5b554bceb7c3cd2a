#pragma once

#include "IUSBHIDDevice.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace VelorixTest
{
// An opened HID device driven by the test: reports queued with pushReport are
// returned by read (which otherwise blocks until its time-out, as hidapi
// does); unplug makes every read, blocked or not, fail. Writes are recorded.
class ScriptedHidDevice : public Velorix::IUSBHIDDevice
{
public:
    using Bytes = std::vector<uint8_t>;

    void pushReport(Bytes report)
    {
        std::lock_guard<std::mutex> guard(lock);
        reports.push_back(std::move(report));
        changed.notify_all();
    }

    void unplug(int readError = -1)
    {
        std::lock_guard<std::mutex> guard(lock);
        unplugged = true;
        unpluggedReadResult = readError;
        changed.notify_all();
    }

    // Makes every later write return `result` instead of the full length.
    void setWriteResult(int result)
    {
        std::lock_guard<std::mutex> guard(lock);
        scriptedWriteResult = result;
        writeResultScripted = true;
    }

    // Waits (at most 5 s) until `condition(*this)` holds under the device's lock.
    template <typename Condition> bool waitUntil(Condition condition)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(5), [&] { return condition(*this); });
    }

    int readCalls()
    {
        std::lock_guard<std::mutex> guard(lock);
        return readCount;
    }

    std::vector<Bytes> writtenReports()
    {
        std::lock_guard<std::mutex> guard(lock);
        return writes;
    }

    int read(uint8_t* buffer, size_t length, int timeoutMs) override
    {
        std::unique_lock<std::mutex> guard(lock);
        ++readCount;
        lastReadLength = length;
        lastReadTimeoutMs = timeoutMs;
        changed.notify_all();
        changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return unplugged || !reports.empty(); });
        if (unplugged)
            return unpluggedReadResult;
        if (reports.empty())
            return 0;
        Bytes report = std::move(reports.front());
        reports.pop_front();
        readCountAtLastReport = readCount;
        const size_t count = std::min(length, report.size());
        std::copy(report.begin(), report.begin() + static_cast<std::ptrdiff_t>(count), buffer);
        changed.notify_all();
        return static_cast<int>(count);
    }

    int write(const uint8_t* data, size_t length) override
    {
        std::lock_guard<std::mutex> guard(lock);
        writes.emplace_back(data, data + length);
        return writeResultScripted ? scriptedWriteResult : static_cast<int>(length);
    }

    void close() override
    {
        std::lock_guard<std::mutex> guard(lock);
        ++closeCount;
    }

    uint16_t getVendorID() const override { return 0x04D8; }
    uint16_t getProductID() const override { return 0x003F; }

    // Read under the device's lock (inside waitUntil) or once no reader runs.
    std::deque<Bytes> reports;
    int readCount = 0;
    int readCountAtLastReport = 0; // the read call that returned the latest report
    size_t lastReadLength = 0;
    int lastReadTimeoutMs = 0;
    int closeCount = 0;

private:
    std::mutex lock;
    std::condition_variable changed;
    bool unplugged = false;
    int unpluggedReadResult = -1;
    bool writeResultScripted = false;
    int scriptedWriteResult = 0;
    std::vector<Bytes> writes;
};
} // namespace VelorixTest

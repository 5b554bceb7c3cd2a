/*
 * Stands in for the HID bus: a test lists devices by path, and the code under test enumerates and
 * opens them through the backend interface. A successful open creates a record that the backend
 * and the returned handle share, so a test can script the handle's results and still read its
 * writes and closes after the handle is gone. One mutex, owned by the backend and borrowed by its
 * handles, guards the device list and the handles' access to their records.
 */
#pragma once

#include "HidBackend.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace VelorixTest
{
// An HID backend with a scripted set of plugged devices. Every handle it
// opens is recorded, so tests can see what was opened, written and closed.
class FakeHidBackend : public Velorix::IHidBackend
{
public:
    struct HandleRecord
    {
        std::string path;
        int readResult = 0;  // returned by every read
        int writeResult = 0; // returned by every write; 0 means "all bytes"
        std::vector<std::vector<uint8_t>> writes;
        int closeCount = 0;
    };

    void plug(const std::string& path, uint16_t vendorId, uint16_t productId)
    {
        std::lock_guard<std::mutex> guard(lock);
        // Duplicates are not checked: a path plugged twice is listed twice, and one unplug removes
        // both.
        entries.push_back({path, vendorId, productId, {}});
    }

    // Handles already open carry on as before; their reads fail only if `readResult` in their
    // record says so.
    void unplug(const std::string& path)
    {
        std::lock_guard<std::mutex> guard(lock);
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&path](const Velorix::HidDeviceEntry& entry) { return entry.path == path; }),
                      entries.end());
    }

    // The refusal is kept by path, apart from the device list, so it can be set before plugging
    // and outlasts an unplug.
    void setOpenFails(const std::string& path, bool fails)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (fails)
            refused.insert(path);
        else
            refused.erase(path);
    }

    // Every handle opened so far, in order of opening.
    std::vector<std::shared_ptr<HandleRecord>> openedHandles()
    {
        std::lock_guard<std::mutex> guard(lock);
        return opened;
    }

    std::vector<Velorix::HidDeviceEntry> enumerate() override
    {
        std::lock_guard<std::mutex> guard(lock);
        return entries;
    }

    std::unique_ptr<Velorix::IHidHandle> open(const std::string& path) override
    {
        std::lock_guard<std::mutex> guard(lock);
        const bool plugged = std::any_of(entries.begin(), entries.end(),
                                         [&path](const Velorix::HidDeviceEntry& entry) { return entry.path == path; });
        // A failed open leaves no record.
        if (!plugged || refused.count(path) != 0)
            return nullptr;
        auto record = std::make_shared<HandleRecord>();
        record->path = path;
        opened.push_back(record);
        // The handle keeps a reference to the backend's mutex, so the backend must outlive it.
        return std::make_unique<Handle>(record, lock);
    }

private:
    class Handle : public Velorix::IHidHandle
    {
    public:
        Handle(std::shared_ptr<HandleRecord> handleRecord, std::mutex& backendLock)
            : record(std::move(handleRecord)), lock(backendLock)
        {
        }

        // Returns at once, whatever the time-out, and leaves the buffer untouched even when the
        // result is positive.
        int read(uint8_t*, size_t, int) override
        {
            std::lock_guard<std::mutex> guard(lock);
            return record->readResult;
        }

        int write(const uint8_t* data, size_t length) override
        {
            std::lock_guard<std::mutex> guard(lock);
            record->writes.emplace_back(data, data + length);
            return record->writeResult != 0 ? record->writeResult : static_cast<int>(length);
        }

        void close() override
        {
            std::lock_guard<std::mutex> guard(lock);
            ++record->closeCount;
        }

    private:
        std::shared_ptr<HandleRecord> record;
        std::mutex& lock;
    };

    std::mutex lock;
    std::vector<Velorix::HidDeviceEntry> entries;
    std::set<std::string> refused;
    std::vector<std::shared_ptr<HandleRecord>> opened;
};
} // namespace VelorixTest

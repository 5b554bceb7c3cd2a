#pragma once

#include "USBDeviceManager.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Velorix
{
// Polls a device manager on a thread of its own: scan() runs on that one
// thread every `interval` until stop() or destruction. For programs without
// a message loop (the command-line tool, tests); the editor polls from its
// message thread instead.
class USBDeviceScanner
{
public:
    USBDeviceScanner(USBDeviceManager& manager, std::chrono::milliseconds interval);
    ~USBDeviceScanner();

    USBDeviceScanner(const USBDeviceScanner&) = delete;
    USBDeviceScanner& operator=(const USBDeviceScanner&) = delete;

    // Waits for a scan under way to end; idempotent.
    void stop();

private:
    void loop();

    USBDeviceManager& deviceManager;
    const std::chrono::milliseconds period;
    std::mutex lock; // guards stopRequested
    std::condition_variable wake;
    bool stopRequested = false;
    std::thread thread;
};
} // namespace Velorix

/*
 * Runs a manager's scans on a dedicated thread that sleeps on a condition variable between them,
 * so a stop request ends the sleep at once.
 */
#include "USBDeviceScanner.h"

namespace Velorix
{
USBDeviceScanner::USBDeviceScanner(USBDeviceManager& manager, std::chrono::milliseconds interval)
    : deviceManager(manager), period(interval), thread([this] { loop(); })
{
}

USBDeviceScanner::~USBDeviceScanner()
{
    stop();
}

void USBDeviceScanner::loop()
{
    std::unique_lock<std::mutex> guard(lock);
    while (!stopRequested)
    {
        // Scanning without the lock lets stop() set the flag while a scan is still running.
        guard.unlock();
        deviceManager.scan();
        guard.lock();
        wake.wait_for(guard, period, [this] { return stopRequested; });
    }
}

void USBDeviceScanner::stop()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        stopRequested = true;
    }
    wake.notify_all();
    if (thread.joinable())
        thread.join();
}
} // namespace Velorix

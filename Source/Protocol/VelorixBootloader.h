#pragma once

#include "IUSBHIDDevice.h"
#include "Result.h"
#include "ServiceClock.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Velorix
{
// How long the bootloader client waits. The defaults are the device's own
// needs; tests shorten them.
struct BootloaderTiming
{
    // Longest wait for any reply; the query after an erase waits this long
    // for the erase to finish.
    int replyTimeoutMs = 40000;
    // Pause after programming and after the reset.
    int settleMs = 500;
    // What the pauses are counted on; null is the program's clock. Must
    // outlive every update that uses it.
    ServiceClock* clock = nullptr;
};

// A unit in its bootloader: the HID device it enumerated as (owned by the
// device manager) and the waits to use with it.
class BootloaderDevice
{
public:
    explicit BootloaderDevice(IUSBHIDDevice& device, BootloaderTiming timing = {}) : hid(device), waits(timing) {}

    IUSBHIDDevice& device() const { return hid; }
    const BootloaderTiming& timing() const { return waits; }

private:
    IUSBHIDDevice& hid;
    BootloaderTiming waits;
};

// Rewrites the unit's program memory with the Intel HEX image `hexText`:
// query, erase, program, verify and reset. Blocks the calling thread for the
// whole update; nothing else may use the device meanwhile. `progress` (may be
// empty) gets fractions from 0 to 1 on the calling thread. Fails with "PIC
// update failed!" whatever went wrong (the log has the details); a HEX text
// that does not parse fails before anything is sent to the unit.
Result updateSystemFirmware(BootloaderDevice& device, const std::vector<uint8_t>& hexText,
                            const std::function<void(double)>& progress = {});

// Whether `hexText` is a HEX image an update can start from: every line
// parses up to the end-of-file record and it holds data. Fails with "PIC
// update failed!" otherwise; touches no device.
Result checkSystemFirmware(const std::vector<uint8_t>& hexText);
} // namespace Velorix

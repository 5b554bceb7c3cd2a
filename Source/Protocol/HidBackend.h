#pragma once

#include "UnitIdentity.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velorix
{
// The seam between the device manager and the HID library: enumeration,
// opening by path, and an opened handle's read, write and close. The default
// backend is hidapi; tests and tools plug a virtual unit in here.
struct HidDeviceEntry
{
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    UnitIdentity identity;
};

class IHidHandle
{
public:
    virtual ~IHidHandle() = default;
    // As hid_read_timeout: byte count, 0 on time-out, negative on error.
    virtual int read(uint8_t* buffer, size_t length, int timeoutMs) = 0;
    // As hid_write: bytes written or negative on error.
    virtual int write(const uint8_t* data, size_t length) = 0;
    // Releases the handle; no call may follow.
    virtual void close() = 0;
};

// What opening a device for this program alone gave.
struct HidOpening
{
    // Null when the device cannot be opened.
    std::unique_ptr<IHidHandle> handle;
    // When the handle is null because another program holds the device:
    // "The unit is in use by <program> (process <id>)".
    std::string refusal;
};

class IHidBackend
{
public:
    virtual ~IHidBackend() = default;
    virtual std::vector<HidDeviceEntry> enumerate() = 0;
    // Null when the device cannot be opened.
    virtual std::unique_ptr<IHidHandle> open(const std::string& path) = 0;
    // Opens the device and claims it for this program while the handle
    // lives: another program's claim is refused with who holds the device.
    // Backends without claims open as open() does.
    virtual HidOpening openClaimed(const std::string& path) { return {open(path), {}}; }
};
} // namespace Velorix

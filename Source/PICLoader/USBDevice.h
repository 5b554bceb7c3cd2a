#pragma once

#include <cstddef>
#include <cstdint>

namespace Velorix::PICLoader
{
// The raw HID pipe the bootloader client talks through.
class USBDevice
{
public:
    virtual ~USBDevice() = default;
    // One input report: byte count, 0 when nothing came within `timeoutMs`,
    // negative on error.
    virtual int read(uint8_t* buffer, size_t length, int timeoutMs) = 0;
    // One output report (report id first): byte count or a negative value.
    virtual int write(const uint8_t* buffer, size_t length) = 0;
};
} // namespace Velorix::PICLoader

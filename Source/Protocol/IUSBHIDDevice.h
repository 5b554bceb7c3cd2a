#pragma once

#include "UnitIdentity.h"

#include <cstddef>
#include <cstdint>

namespace Velorix
{
// An opened HID device. `read` may run on one thread while `write` and
// `close` come from others; the user stops reading before calling `close`.
class IUSBHIDDevice
{
public:
    virtual ~IUSBHIDDevice() = default;

    // One input report into `buffer` (at most `length` bytes), waiting at most
    // `timeoutMs`: byte count, 0 on time-out, negative on error.
    virtual int read(uint8_t* buffer, size_t length, int timeoutMs) = 0;
    // One output report; `data` starts with the report id byte. Returns
    // `length` on success, -1 on failure.
    virtual int write(const uint8_t* data, size_t length) = 0;
    virtual void close() = 0;
    virtual uint16_t getVendorID() const = 0;
    virtual uint16_t getProductID() const = 0;
    // The product and serial-number strings the device reported when it
    // was found; empty when unknown.
    virtual UnitIdentity getIdentity() const { return {}; }
};
} // namespace Velorix

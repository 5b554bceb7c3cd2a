#pragma once

#include "IUSBHIDDevice.h"
#include "USBDevice.h"

namespace Velorix::PICLoader
{
// The bootloader's pipe over an opened HID device (owned elsewhere).
class PICLoaderHIDDevice : public USBDevice
{
public:
    explicit PICLoaderHIDDevice(IUSBHIDDevice& device) : hid(device) {}

    int read(uint8_t* buffer, size_t length, int timeoutMs) override { return hid.read(buffer, length, timeoutMs); }
    int write(const uint8_t* buffer, size_t length) override { return hid.write(buffer, length); }

private:
    IUSBHIDDevice& hid;
};
} // namespace Velorix::PICLoader

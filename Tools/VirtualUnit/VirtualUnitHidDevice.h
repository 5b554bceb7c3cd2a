#pragma once

#include "HidBackend.h"
#include "IUSBHIDDevice.h"
#include "VirtualUnitLink.h"

#include <atomic>
#include <memory>

namespace Velorix
{
// A handle onto a virtual unit, usable both as an opened HID device and as a
// HID backend handle. Dead (every call fails) once the unit has left the bus
// it was opened on, even after the unit comes back; any thread.
class VirtualUnitHidDevice : public IUSBHIDDevice, public IHidHandle
{
public:
    VirtualUnitHidDevice(std::shared_ptr<VirtualUnitLink> link, uint64_t generation, uint16_t productId);

    int read(uint8_t* buffer, size_t length, int timeoutMs) override;
    int write(const uint8_t* data, size_t length) override;
    void close() override;
    uint16_t getVendorID() const override;
    uint16_t getProductID() const override;
    // The virtual unit's own product and serial-number strings.
    UnitIdentity getIdentity() const override;

private:
    std::shared_ptr<VirtualUnitLink> link;
    uint64_t generation;
    uint16_t productId;
    std::atomic<bool> closed{false};
};
} // namespace Velorix

#pragma once

#include "IUSBHIDDevice.h"
#include "VelorixBootloader.h"
#include "VelorixProtocol.h"
#include "VelorixUSBPacketIO.h"

#include <memory>

namespace Velorix
{
// The record of the one attached unit: its HID device (held by the device
// manager) and, in normal mode, the packet transport and protocol on it,
// which the record owns and destroys protocol first; in bootloader mode the
// bootloader handle on it.
struct DeviceConnection
{
    static constexpr uint16_t vendorId = 0x04D8;
    static constexpr uint16_t normalProductId = 0x003F;
    static constexpr uint16_t bootloaderProductId = 0x003C;

    // How long the link waits; the defaults are the unit's own needs, tests
    // shorten them.
    struct Settings
    {
        ProtocolTimeouts timeouts;
        int readTimeoutMs = VelorixUSBPacketIO::defaultReadTimeoutMs;
        BootloaderTiming bootloaderTiming;
        // What the protocol's time-outs are counted on (and the bootloader's
        // pauses, unless its timing names a clock); null is the program's.
        ServiceClock* clock = nullptr;
    };

    // Normal mode (product 0x003F) starts the transport's reader at once;
    // any other product is taken for the bootloader.
    explicit DeviceConnection(IUSBHIDDevice& device);
    DeviceConnection(IUSBHIDDevice& device, const Settings& settings);
    ~DeviceConnection();

    DeviceConnection(const DeviceConnection&) = delete;
    DeviceConnection& operator=(const DeviceConnection&) = delete;

    bool isNormalMode() const { return protocol != nullptr; }

    IUSBHIDDevice& device;
    std::unique_ptr<BootloaderDevice> bootloaderDevice;
    std::unique_ptr<VelorixUSBPacketIO> packetIO;
    std::unique_ptr<VelorixProtocol> protocol;
};
} // namespace Velorix

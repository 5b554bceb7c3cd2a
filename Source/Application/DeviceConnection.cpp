/*
 * Builds either the bootloader device or the packet and protocol layers over a HID device, chosen
 * by its product id.
 */
#include "DeviceConnection.h"

namespace Velorix
{
DeviceConnection::DeviceConnection(IUSBHIDDevice& hidDevice) : device(hidDevice)
{
    if (device.getProductID() != normalProductId)
    {
        bootloaderDevice = std::make_unique<BootloaderDevice>(device);
        return;
    }
    packetIO = std::make_unique<VelorixUSBPacketIO>(device);
    protocol = std::make_unique<VelorixProtocol>(*packetIO);
}

DeviceConnection::~DeviceConnection()
{
    // The protocol was built on *packetIO, so it goes first.
    protocol.reset();
    packetIO.reset();
    bootloaderDevice.reset();
}
} // namespace Velorix

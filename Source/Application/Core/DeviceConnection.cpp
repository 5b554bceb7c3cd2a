/*
 * Builds the objects for one opened device according to its product number, either a bootloader
 * handle or a packet transport with the protocol on top. The unused pointers stay null, which is
 * how isNormalMode tells the two apart.
 */
#include "DeviceConnection.h"

namespace Velorix
{
DeviceConnection::DeviceConnection(IUSBHIDDevice& hidDevice) : DeviceConnection(hidDevice, Settings()) {}

DeviceConnection::DeviceConnection(IUSBHIDDevice& hidDevice, const Settings& settings) : device(hidDevice)
{
    if (device.getProductID() != normalProductId)
    {
        auto timing = settings.bootloaderTiming;
        if (!timing.clock)
            timing.clock = settings.clock;
        bootloaderDevice = std::make_unique<BootloaderDevice>(device, timing);
        return;
    }
    packetIO = std::make_unique<VelorixUSBPacketIO>(device, settings.readTimeoutMs);
    protocol = std::make_unique<VelorixProtocol>(*packetIO, settings.timeouts,
                                                 settings.clock ? *settings.clock : ServiceClock::system());
}

DeviceConnection::~DeviceConnection()
{
    // The protocol refers to the transport, so it goes first.
    protocol.reset();
    packetIO.reset();
    bootloaderDevice.reset();
}
} // namespace Velorix

#pragma once

#include "VelorixProtocol.h"
#include "VelorixUSBPacketIO.h"
#include "VirtualUnit.h"

#include <memory>

namespace Velorix::Testing
{
// The whole host side of the link on an in-process virtual unit: the unit's
// HID handle, the packet transport with its reader thread, and the protocol.
// Destroyed in the program's order: protocol, transport, device.
struct VirtualUnitHarness
{
    explicit VirtualUnitHarness(VirtualUnitConfig config = {}, ProtocolTimeouts timeouts = {},
                                int readTimeoutMs = 100)
        : unit(std::make_shared<VirtualUnit>(std::move(config))),
          device(unit->open()),
          io(std::make_unique<VelorixUSBPacketIO>(*device, readTimeoutMs)),
          protocol(std::make_unique<VelorixProtocol>(*io, timeouts))
    {
    }

    ~VirtualUnitHarness()
    {
        protocol.reset();
        io.reset();
        device.reset();
    }

    // Waits until the transport's reader runs (the protocol then reports Open).
    bool waitUntilOpen(int timeoutMs = 2000)
    {
        for (int waited = 0; waited < timeoutMs; ++waited)
        {
            if (protocol->getState() == LinkState::Open)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::shared_ptr<VirtualUnit> unit;
    std::unique_ptr<IUSBHIDDevice> device;
    std::unique_ptr<VelorixUSBPacketIO> io;
    std::unique_ptr<VelorixProtocol> protocol;
};
} // namespace Velorix::Testing

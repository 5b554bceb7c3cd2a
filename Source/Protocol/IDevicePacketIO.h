#pragma once

#include "LinkState.h"
#include "Result.h"
#include "UnitIdentity.h"

#include <cstddef>
#include <cstdint>

namespace Velorix
{
// The abstract message transport the protocol is written against.
class IDevicePacketIO
{
public:
    // Called on the transport's reader thread (or, for the first state report,
    // on the thread calling setHandler) with the transport's lock held: must
    // return quickly and must not call sendPacket or setHandler.
    class Handler
    {
    public:
        virtual ~Handler() = default;
        virtual void connectionStateChanged(LinkState state) = 0;
        virtual void packetReceived(const uint8_t* data, size_t length) = 0;
    };

    virtual ~IDevicePacketIO() = default;
    // Installs (or with null removes) the receiver; it is told the current state at once.
    virtual Result setHandler(Handler* handler) = 0;
    virtual Result sendPacket(const uint8_t* data, size_t length) = 0;
    // Called by the protocol after every failed exchange.
    virtual Result reset() = 0;
    // The identity of the device the transport runs on; empty when unknown.
    virtual UnitIdentity unitIdentity() const { return {}; }
};
} // namespace Velorix

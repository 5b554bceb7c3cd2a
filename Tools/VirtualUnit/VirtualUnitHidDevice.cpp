/*
 * Forwards reads and writes to the shared link together with the bus generation the handle was
 * opened in, which lets the link refuse a handle from an earlier generation.
 */
#include "VirtualUnitHidDevice.h"

#include "VirtualUnitConfig.h"

namespace Velorix
{
VirtualUnitHidDevice::VirtualUnitHidDevice(std::shared_ptr<VirtualUnitLink> unitLink, uint64_t busGeneration,
                                           uint16_t product)
    : link(std::move(unitLink)), generation(busGeneration), productId(product)
{
}

int VirtualUnitHidDevice::read(uint8_t* buffer, size_t length, int timeoutMs)
{
    // The flag belongs to this handle alone: closing it leaves other handles on the same link
    // working.
    return closed ? -1 : link->read(generation, buffer, length, timeoutMs);
}

int VirtualUnitHidDevice::write(const uint8_t* data, size_t length)
{
    return closed ? -1 : link->write(generation, data, length);
}

void VirtualUnitHidDevice::close()
{
    closed = true;
}

uint16_t VirtualUnitHidDevice::getVendorID() const
{
    return virtualUnitVendorId;
}

uint16_t VirtualUnitHidDevice::getProductID() const
{
    return productId;
}
UnitIdentity VirtualUnitHidDevice::getIdentity() const
{
    return UnitIdentity::virtualUnit();
}
} // namespace Velorix

#include "VirtualHidBackend.h"

#include "VirtualUnitHidDevice.h"

namespace Velorix
{
std::string VirtualHidBackend::pathOf(size_t index)
{
    return "virtual-unit-" + std::to_string(index);
}

void VirtualHidBackend::attach(std::shared_ptr<VirtualUnit> unit)
{
    std::lock_guard<std::mutex> guard(lock);
    if (unit)
        units.push_back(std::move(unit));
}

void VirtualHidBackend::setIdentity(UnitIdentity unitIdentity)
{
    std::lock_guard<std::mutex> guard(lock);
    identity = std::move(unitIdentity);
}

std::vector<HidDeviceEntry> VirtualHidBackend::enumerate()
{
    std::lock_guard<std::mutex> guard(lock);
    std::vector<HidDeviceEntry> entries;
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i]->isOnBus())
            entries.push_back({pathOf(i), virtualUnitVendorId, units[i]->productId(), identity});
    return entries;
}

std::unique_ptr<IHidHandle> VirtualHidBackend::open(const std::string& path)
{
    std::shared_ptr<VirtualUnit> unit;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (size_t i = 0; i < units.size() && !unit; ++i)
            if (pathOf(i) == path)
                unit = units[i];
    }
    if (!unit)
        return nullptr;
    return unit->openDevice();
}
} // namespace Velorix

/*
 * Puts virtual units on a simulated HID bus, lists those present and opens handles onto them, if
 * asked under a lock file shared between programs. A unit's path comes from its position in the
 * list, and units are only ever appended, so a path keeps naming the same unit. A claimed opening
 * takes the file lock first, rereads the unit's folder if the claim is fresh, and only then opens
 * the handle.
 */
#include "VirtualHidBackend.h"

#include "ClaimedHidHandle.h"
#include "DeviceClaim.h"
#include "Logging.h"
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

void VirtualHidBackend::claimWith(std::string lockFilePath)
{
    std::lock_guard<std::mutex> guard(lock);
    claimFile = std::move(lockFilePath);
}

std::string VirtualHidBackend::claimFileIn(const std::string& stateFolder)
{
    return stateFolder + "/unit.lock";
}

std::vector<HidDeviceEntry> VirtualHidBackend::enumerate()
{
    std::lock_guard<std::mutex> guard(lock);
    std::vector<HidDeviceEntry> entries;
    // Units off the bus are skipped but keep their index: if unit 1 is away, the list holds
    // virtual-unit-0 and virtual-unit-2.
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i]->isOnBus())
            entries.push_back({pathOf(i), virtualUnitVendorId, units[i]->productId(), identity});
    return entries;
}

std::shared_ptr<VirtualUnit> VirtualHidBackend::unitAt(const std::string& path)
{
    std::lock_guard<std::mutex> guard(lock);
    for (size_t i = 0; i < units.size(); ++i)
        if (pathOf(i) == path)
            return units[i];
    return nullptr;
}

std::unique_ptr<IHidHandle> VirtualHidBackend::open(const std::string& path)
{
    const auto unit = unitAt(path);
    if (!unit)
        return nullptr;
    return unit->openDevice();
}

HidOpening VirtualHidBackend::openClaimed(const std::string& path)
{
    std::string file;
    {
        // Held just for the copy, because unitAt() locks the same non-recursive mutex further
        // down.
        std::lock_guard<std::mutex> guard(lock);
        file = claimFile;
    }
    if (file.empty())
        return {open(path), {}};
    auto attempt = DeviceClaim::take(file, true);
    if (!attempt.refusal.empty())
        return {nullptr, attempt.refusal};
    const auto unit = unitAt(path);
    if (attempt.fresh && unit)
        unit->reloadStateFolder();
    auto handle = open(path);
    if (!handle)
        return {};
    // No claim and no refusal still gives a working handle, so this case is logged instead of
    // failing the opening.
    if (!attempt.claim)
        log(Warning, "The virtual unit cannot be claimed: %s cannot be locked", file.c_str());
    return {std::make_unique<ClaimedHidHandle>(std::move(handle), std::move(attempt.claim)), {}};
}
} // namespace Velorix

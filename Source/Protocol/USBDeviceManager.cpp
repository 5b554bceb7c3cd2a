#include "USBDeviceManager.h"

#include <algorithm>
#include <utility>

namespace Velorix
{
USBDeviceManager::HIDDevice::HIDDevice(std::unique_ptr<IHidHandle> openedHandle, std::string devicePath,
                                       uint16_t vendor, uint16_t product, UnitIdentity deviceIdentity)
    : handle(std::move(openedHandle)), path(std::move(devicePath)), identity(std::move(deviceIdentity)),
      vendorId(vendor), productId(product)
{
}

USBDeviceManager::HIDDevice::~HIDDevice()
{
    close();
}

int USBDeviceManager::HIDDevice::read(uint8_t* buffer, size_t length, int timeoutMs)
{
    // No lock: a read may block for the whole time-out while writes go on.
    // The reader stops before anyone closes the device.
    if (handle == nullptr)
        return -1;
    const int result = handle->read(buffer, length, timeoutMs);
    if (result < 0)
        failed = true;
    return result;
}

int USBDeviceManager::HIDDevice::write(const uint8_t* data, size_t length)
{
    std::lock_guard<std::mutex> guard(lock);
    if (handle == nullptr)
        return -1;
    if (handle->write(data, length) < 0)
    {
        failed = true;
        return -1;
    }
    return static_cast<int>(length);
}

void USBDeviceManager::HIDDevice::close()
{
    std::lock_guard<std::mutex> guard(lock);
    if (handle == nullptr)
        return;
    handle->close();
    handle.reset();
}

bool USBDeviceManager::HIDDevice::isOpen()
{
    std::lock_guard<std::mutex> guard(lock);
    return handle != nullptr;
}

bool USBDeviceManager::HIDDevice::markRemoved()
{
    std::lock_guard<std::mutex> guard(lock);
    return !std::exchange(removedNotified, true);
}

USBDeviceManager::USBDeviceManager(Handler* deviceHandler, std::vector<Identity> knownIdentities,
                                   IHidBackend& hidBackend)
    : handler(deviceHandler), identities(std::move(knownIdentities)), backend(hidBackend)
{
}

USBDeviceManager::~USBDeviceManager() = default;

void USBDeviceManager::scan()
{
    std::vector<HIDDevice*> unseen;
    for (const auto& device : devices)
        unseen.push_back(device.get());
    std::vector<std::unique_ptr<HIDDevice>> arrived;
    std::string refusedBy;

    for (const HidDeviceEntry& entry : backend.enumerate())
    {
        if (!isKnownIdentity(entry))
            continue;
        if (HIDDevice* held = findOpenDevice(devices, entry.path))
        {
            if (isSameDevice(*held, entry))
            {
                unseen.erase(std::remove(unseen.begin(), unseen.end(), held), unseen.end());
                continue;
            }
        }
        // Several enumeration entries (one per top-level collection) can
        // share a path; the device behind it is opened once.
        if (findOpenDevice(arrived, entry.path) != nullptr)
            continue;
        auto opening = backend.openClaimed(entry.path);
        if (opening.handle)
            arrived.push_back(std::make_unique<HIDDevice>(std::move(opening.handle), entry.path, entry.vendorId,
                                                          entry.productId, entry.identity));
        else if (!opening.refusal.empty())
            refusedBy = opening.refusal;
    }

    recordRefusal(refusedBy);
    reportArrivals(arrived);
    reportRemovals(unseen);
}

// A unit that restarts between two polls can come back at the path it had:
// then the held handle has failed, or the path now shows another product
// (normal mode and bootloader differ). Either way the held device is gone
// and the entry is a new arrival.
bool USBDeviceManager::isSameDevice(HIDDevice& held, const HidDeviceEntry& entry)
{
    return !held.hasFailed() && held.getVendorID() == entry.vendorId && held.getProductID() == entry.productId;
}

void USBDeviceManager::recordRefusal(const std::string& text)
{
    // Not logged here: the unit is tried again at every scan, and whoever
    // shows the refusal (the editor's status, the tool's error) logs it.
    std::lock_guard<std::mutex> guard(refusalLock);
    refusal = text;
}

std::string USBDeviceManager::getRefusal() const
{
    std::lock_guard<std::mutex> guard(refusalLock);
    return refusal;
}

bool USBDeviceManager::isKnownIdentity(const HidDeviceEntry& entry) const
{
    return std::any_of(identities.begin(), identities.end(),
                       [&entry](const Identity& identity)
                       { return identity.vendorId == entry.vendorId && identity.productId == entry.productId; });
}

USBDeviceManager::HIDDevice* USBDeviceManager::findOpenDevice(const std::vector<std::unique_ptr<HIDDevice>>& list,
                                                              const std::string& path)
{
    for (const auto& device : list)
        if (device->getPath() == path && device->isOpen())
            return device.get();
    return nullptr;
}

void USBDeviceManager::reportArrivals(std::vector<std::unique_ptr<HIDDevice>>& arrived)
{
    for (auto& device : arrived)
    {
        devices.push_back(std::move(device));
        if (handler != nullptr)
            handler->deviceArrived(*devices.back());
    }
}

void USBDeviceManager::reportRemovals(const std::vector<HIDDevice*>& unseen)
{
    for (HIDDevice* device : unseen)
    {
        // The device lock is released before the handler runs, so the
        // handler may close the device from inside deviceRemoved.
        if (device->markRemoved() && handler != nullptr)
            handler->deviceRemoved(*device);
        if (!device->isOpen())
            devices.erase(std::find_if(devices.begin(), devices.end(),
                                       [device](const auto& held) { return held.get() == device; }));
    }
}
} // namespace Velorix

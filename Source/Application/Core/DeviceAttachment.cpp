/*
 * Keeps at most one unit connected to the editor service and falls back to the next one that is
 * plugged in. An arriving device either gets a new connection, whose protocol or bootloader object
 * is handed to the service, or joins the waiting list. A removal undoes this in reverse order and
 * then attaches the first waiting device. The connection and the waiting list have no lock of
 * their own; the mutex covers just the mode.
 */
#include "DeviceAttachment.h"

#include <algorithm>

namespace Velorix
{
DeviceAttachment::DeviceAttachment(VelorixEditorService& service, DeviceConnection::Settings connectionSettings,
                                   Attached onNormalModeAttached)
    : editorService(service), settings(connectionSettings), onAttached(std::move(onNormalModeAttached))
{
}

DeviceAttachment::~DeviceAttachment()
{
    // The service was given raw pointers to objects the connection owns, so it must let go of them
    // before they are destroyed.
    editorService.disconnect();
    connection.reset();
}

std::vector<USBDeviceManager::Identity> DeviceAttachment::unitIdentities()
{
    return {{DeviceConnection::vendorId, DeviceConnection::normalProductId},
            {DeviceConnection::vendorId, DeviceConnection::bootloaderProductId}};
}

void DeviceAttachment::waitThenRefresh(VelorixEditorService& service)
{
    // The callback holds this plain pointer, so the service has to outlive the wait.
    VelorixEditorService* target = &service;
    service.beginWaitForReady([target] {
        if (target->getState() == VelorixEditorService::State::Ready)
            target->beginRefreshAll(nullptr);
    });
}

DeviceAttachment::Mode DeviceAttachment::attachedMode() const
{
    std::lock_guard<std::mutex> guard(lock);
    return mode;
}

void DeviceAttachment::deviceArrived(IUSBHIDDevice& device)
{
    if (connection != nullptr)
    {
        // Only the first unit is used; this one stays open in the device
        // manager. A unit that restarts can be seen arriving in the same poll
        // that sees it leave, before its removal is reported, so it is kept
        // in mind for when the attached unit goes.
        waitingDevices.push_back(&device);
        return;
    }
    attach(device);
}

void DeviceAttachment::attach(IUSBHIDDevice& device)
{
    connection = std::make_unique<DeviceConnection>(device, settings);
    const bool normal = connection->isNormalMode();
    {
        std::lock_guard<std::mutex> guard(lock);
        mode = normal ? Mode::Normal : Mode::Bootloader;
    }
    // The mode is set, and its lock released, before the service is told, so a callback that asks
    // for attachedMode gets the new mode and does not deadlock.
    if (!normal)
    {
        editorService.connectBootloader(connection->bootloaderDevice.get());
        return;
    }
    editorService.connectProtocol(connection->protocol.get());
    if (onAttached)
        onAttached(editorService);
}

void DeviceAttachment::deviceRemoved(IUSBHIDDevice& device)
{
    // A waiting unit that leaves must drop off the list, or a later removal would attach a device
    // that is gone.
    waitingDevices.erase(std::remove(waitingDevices.begin(), waitingDevices.end(), &device), waitingDevices.end());
    const bool wasAttached = connection != nullptr && &connection->device == &device;
    if (wasAttached)
    {
        editorService.disconnect();
        connection.reset();
        std::lock_guard<std::mutex> guard(lock);
        mode = Mode::None;
    }
    // Closing comes after the connection is gone, since its objects work on this device; a unit
    // that was merely waiting is closed here too.
    device.close();
    if (wasAttached && !waitingDevices.empty())
    {
        IUSBHIDDevice& next = *waitingDevices.front();
        waitingDevices.erase(waitingDevices.begin());
        attach(next);
    }
}
} // namespace Velorix

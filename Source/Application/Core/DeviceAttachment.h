#pragma once

#include "DeviceConnection.h"
#include "USBDeviceManager.h"
#include "VelorixEditorService.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Velorix
{
// Attaches the first unit the device manager finds to the editor service,
// in normal mode or in its bootloader, and detaches it when it leaves the
// bus. A unit that restarts (after a firmware download, or into its
// bootloader) is seen leaving and arriving again and is attached afresh;
// the service keeps a running firmware update across that.
//
// The device manager's notices come on the thread that scans; the other
// calls may come from any thread.
class DeviceAttachment : public USBDeviceManager::Handler
{
public:
    // Runs on the scanning thread right after a unit in normal mode was
    // attached; the editor starts its ready-wait here.
    using Attached = std::function<void(VelorixEditorService&)>;

    DeviceAttachment(VelorixEditorService& service, DeviceConnection::Settings settings = {},
                     Attached onNormalModeAttached = {});
    // Detaches the service first, then drops the connection.
    ~DeviceAttachment() override;

    DeviceAttachment(const DeviceAttachment&) = delete;
    DeviceAttachment& operator=(const DeviceAttachment&) = delete;

    // The identities the device manager should look for: the unit in normal
    // mode and in its bootloader.
    static std::vector<USBDeviceManager::Identity> unitIdentities();
    // The editor's follow-up to an arrival: wait until the unit is ready,
    // then mirror it.
    static void waitThenRefresh(VelorixEditorService& service);

    enum class Mode
    {
        None,
        Normal,
        Bootloader
    };
    Mode attachedMode() const;

    void deviceArrived(IUSBHIDDevice& device) override;
    void deviceRemoved(IUSBHIDDevice& device) override;

private:
    void attach(IUSBHIDDevice& device);

    VelorixEditorService& editorService;
    const DeviceConnection::Settings settings;
    const Attached onAttached;
    mutable std::mutex lock; // guards `mode`
    Mode mode = Mode::None;
    std::unique_ptr<DeviceConnection> connection;
    // Units that arrived while another was attached, in order of arrival;
    // the first still present is attached when the attached one goes.
    std::vector<IUSBHIDDevice*> waitingDevices;
};
} // namespace Velorix

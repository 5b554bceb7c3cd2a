#pragma once

#include "Result.h"
#include "USBDeviceManager.h"
#include "VelorixEditorService.h"

#include <functional>
#include <memory>
#include <string>

namespace Velorix
{
class VelorixProtocol;
class VelorixUSBPacketIO;
class VirtualHidBackend;
class VirtualUnit;

// The first attached unit, driven through an editor service as the editor
// drives it: found by the USB device manager (hidapi, or a virtual unit
// kept in a state folder), given a packet transport and protocol, attached
// to the service, waited for and, on request, mirrored.
class DeviceSession : public USBDeviceManager::Handler
{
public:
    using Progress = std::function<void(double)>;

    // An empty folder uses the real USB bus through hidapi.
    explicit DeviceSession(const std::string& virtualUnitFolder);
    ~DeviceSession() override;

    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Finds the unit, attaches it and waits until it is ready (or known to
    // need a firmware update). On failure the result's message says why (the
    // service's error text when it has one).
    Result open();
    // Reads the unit's whole contents into the service's mirror (refused
    // when the firmware needs an update); `progress`
    // (0 to 1) runs on the service's worker thread.
    Result refresh(const Progress& progress);

    // Runs one service operation that takes a completion callback and waits
    // for it; fails with the service's error text when it ends in Error.
    Result run(const std::function<Result(VelorixEditorService::Done)>& start);
    // Waits until the service has no task left.
    void waitIdle();

    VelorixEditorService& service() { return editorService; }

    // The last error of the service, or `fallback` when it has none.
    const char* errorText(const char* fallback);

private:
    void deviceArrived(IUSBHIDDevice& device) override;
    void deviceRemoved(IUSBHIDDevice& device) override;

    std::shared_ptr<VirtualUnit> virtualUnit;
    std::unique_ptr<VirtualHidBackend> virtualBackend;
    std::unique_ptr<USBDeviceManager> manager;
    IUSBHIDDevice* device = nullptr;
    std::unique_ptr<VelorixUSBPacketIO> packetIO;
    std::unique_ptr<VelorixProtocol> protocol;
    VelorixEditorService editorService;
    std::string lastError;
};
} // namespace Velorix

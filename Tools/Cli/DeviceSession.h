#pragma once

#include "DeviceAttachment.h"
#include "Result.h"
#include "USBDeviceManager.h"
#include "USBDeviceScanner.h"
#include "VelorixEditorService.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace Velorix
{
class VirtualHidBackend;
class VirtualUnit;

// The first attached unit, driven through an editor service as the editor
// drives it: the USB device manager (hidapi, or a virtual unit kept in a
// state folder) is scanned every 50 ms on a thread of its own, and the
// editor's device attachment attaches the unit in normal mode or in its
// bootloader, and again each time it leaves and comes back on the bus (a
// DSP restart, the bootloader), so a firmware update runs through.
class DeviceSession
{
public:
    using Progress = std::function<void(double)>;
    using State = VelorixEditorService::State;
    // Tests: runs when a session has made its virtual unit, before anything
    // is attached, so that a test can watch the service and fault the unit.
    using VirtualUnitHook = std::function<void(VirtualUnit&, VirtualHidBackend&, VelorixEditorService&)>;
    static void setVirtualUnitHook(VirtualUnitHook hook);

    // An empty folder uses the real USB bus through hidapi.
    explicit DeviceSession(const std::string& virtualUnitFolder);
    ~DeviceSession();

    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Finds the unit and attaches it; a unit in normal mode is then waited
    // for until it is ready (or known to need a firmware update), a unit in
    // its bootloader is left in UpdateRequired. On failure the result's
    // message says why (the service's error text when it has one). Once it
    // has succeeded it returns at once while the unit stays ready (or in
    // need of an update), so a session shared by several commands waits
    // for the unit only once.
    Result open();
    // Reads the unit's whole contents into the service's mirror (refused
    // when the firmware needs an update); `progress`
    // (0 to 1) runs on the service's worker thread.
    Result refresh(const Progress& progress);
    // Whether the mirror was read since the unit was last opened; the
    // service keeps it up to date from then on.
    bool isMirrored() const { return mirrored; }

    // Runs one service operation that takes a completion callback and waits
    // for it and for any task it queued (a restore's refresh). Succeeds only
    // when the service is back in Ready with the unit attached all along
    // (and, with `unitReadAfter`, its contents read again); otherwise fails
    // naming what happened: the service's error text, the unit's removal or
    // the state it ended in.
    Result run(const std::function<Result(VelorixEditorService::Done)>& start, bool unitReadAfter = false);
    // The same for an operation without a completion callback: waits until
    // the service has no task left.
    Result runToIdle(const std::function<Result()>& start, bool unitReadAfter = false);
    // Waits until the service has no task left.
    void waitIdle();

    // For operations followed by hand: forgets any earlier removal of the
    // unit and error of the service, then later tells the outcome as run()
    // does. An error reported meanwhile fails it even when the service
    // brought the link back and is Ready again.
    void startWatching();
    Result outcome(bool unitReadAfter);

    static const char* stateName(State state);

    VelorixEditorService& service() { return editorService; }

    bool isVirtual() const { return virtualUnit != nullptr; }
    // Restarts the virtual unit into its bootloader, as a user holding the
    // switch at power-up would; false without a virtual unit.
    bool restartVirtualUnitIntoBootloader();

    // The last error of the service, or `fallback` when it has none.
    const char* errorText(const char* fallback);

private:
    // Waits for the unit to arrive and, in normal mode, to become ready.
    Result attach();
    // Records whether the service was detached from the unit.
    class RemovalWatch : public VelorixEditorService::Listener
    {
    public:
        void allDataChanged() override {}
        void stateChanged(State state) override;
        void presetEntryChanged(int32_t) override {}
        void currentPresetIndexChanged(int32_t) override {}
        void userCabinetEntryChanged(int32_t) override {}
        void parameterChanged(int32_t, const ParameterValue&) override {}
        void currentPresetChanged() override {}

        std::atomic<bool> removed{false};
    };

    // Whether every preset and user cabinet slot of the mirror was read.
    bool mirrorComplete() const;

    RemovalWatch removalWatch;
    uint64_t errorsBefore = 0;
    State stateBefore = State::Disconnected;
    VelorixEditorService editorService;
    std::shared_ptr<VirtualUnit> virtualUnit;
    std::unique_ptr<VirtualHidBackend> virtualBackend;
    std::unique_ptr<DeviceAttachment> attachment;
    std::unique_ptr<USBDeviceManager> manager;

    std::unique_ptr<USBDeviceScanner> scanner;

    std::string lastError;
    bool opened = false;
    bool mirrored = false;
};
} // namespace Velorix

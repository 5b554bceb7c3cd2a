#pragma once

#include "DeviceAttachment.h"
#include "FastServiceClock.h"
#include "ServiceTestRig.h"
#include "USBDeviceManager.h"
#include "USBDeviceScanner.h"
#include "VelorixEditorService.h"
#include "VirtualHidBackend.h"
#include "VirtualUnit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace Velorix::Testing
{
// Short link time-outs and no pauses in the bootloader client.
inline DeviceConnection::Settings fastLinkSettings()
{
    DeviceConnection::Settings settings;
    settings.timeouts = ServiceTestRig::shortTimeouts();
    settings.readTimeoutMs = 20;
    settings.bootloaderTiming = {200, 0};
    return settings;
}

// What an attached-unit rig counts its time on.
struct RigTiming
{
    // How many times faster than real time the rig's clock runs.
    int speedup = 100;
    // The link's time-outs and read time-out and the bootloader client's
    // timing; their clock is set by the rig.
    DeviceConnection::Settings link = fastLinkSettings();
    // Whether the unit and the link count on the rig's clock as the service
    // does, keeping every time limit in proportion to the unit's own times;
    // otherwise they count real time.
    bool sharedClock = false;
};

// The editor's own attachment on a virtual unit: the unit on a virtual HID
// bus, a USB device manager that one thread polls every few milliseconds, and
// DeviceAttachment attaching what it finds to the service: a unit in normal
// mode is waited for and mirrored as the editor does it, a unit in its
// bootloader is attached as such. Units that restart (after a firmware
// download, into or out of the bootloader) leave and come back through the
// same path as in the editor.
//
// The service runs on a `Clock` (built from the speed-up) that runs faster
// than real time. Without a shared clock, keep the unit's real restart and
// boot times well below the service's limits divided by the speed-up
// (30 s / 100 = 300 ms by default).
template <typename Clock> struct AttachedUnitRigOn
{
    static constexpr int scanPeriodMs = 2;

    explicit AttachedUnitRigOn(VirtualUnitConfig config = {}, std::optional<VersionInfo> minimum = std::nullopt,
                               RigTiming timing = {})
        : clock(timing.speedup), linkSettings(timing.link),
          unit(std::make_shared<VirtualUnit>(onRigClock(std::move(config), timing.sharedClock))),
          service(minimum, clock)
    {
        linkSettings.clock = timing.sharedClock ? &clock : nullptr;
        service.addListener(&listener);
        backend.attach(unit);
        attach();
    }

    ~AttachedUnitRigOn()
    {
        // A task still running is told to stop before the unit goes away.
        service.cancelAll();
        waitIdle(5000);
        detach();
        service.removeListener(&listener);
    }

    AttachedUnitRigOn(const AttachedUnitRigOn&) = delete;
    AttachedUnitRigOn& operator=(const AttachedUnitRigOn&) = delete;

    using State = VelorixEditorService::State;

    // Waits until the service is in `state` with no task queued or running.
    bool waitSettledIn(State state, int timeoutMs = 10000)
    {
        return eventually([&] { return service.getState() == state && !service.isBusy(); }, timeoutMs);
    }
    // Waits until a unit in normal mode was attached, waited for and
    // mirrored (the state is Ready in the short gap between attaching and
    // the ready-wait too, so a refresh must have been seen).
    bool waitUntilMirrored(int timeoutMs = 10000)
    {
        return eventually(
            [&]
            {
                const auto history = listener.stateHistory();
                return std::find(history.begin(), history.end(), State::Refreshing) != history.end() &&
                       service.getState() == State::Ready && !service.isBusy();
            },
            timeoutMs);
    }
    bool waitForState(State state, int timeoutMs = 10000)
    {
        return eventually([&] { return service.getState() == state; }, timeoutMs);
    }
    bool waitIdle(int timeoutMs = 10000)
    {
        return eventually([this] { return !service.isBusy(); }, timeoutMs);
    }
    DeviceAttachment::Mode attachedMode() const
    {
        return attachment ? attachment->attachedMode() : DeviceAttachment::Mode::None;
    }
    bool waitForMode(DeviceAttachment::Mode mode, int timeoutMs = 10000)
    {
        return eventually([&] { return attachedMode() == mode; }, timeoutMs);
    }

    // Polls the bus and attaches what it finds, as the editor does from its
    // start. After detach() only.
    void attach()
    {
        attachment = std::make_unique<DeviceAttachment>(service, linkSettings, &DeviceAttachment::waitThenRefresh);
        manager = std::make_unique<USBDeviceManager>(attachment.get(), DeviceAttachment::unitIdentities(), backend);
        scanner = std::make_unique<USBDeviceScanner>(*manager, std::chrono::milliseconds(scanPeriodMs));
    }

    // Stops polling and detaches the unit, as the editor does at shutdown.
    // Idempotent; the service stays usable.
    void detach()
    {
        scanner.reset();
        attachment.reset();
        manager.reset();
    }

    // After a failure: no task is left running, the accessors answer, and
    // detaching returns and leaves nothing running.
    ::testing::AssertionResult settled()
    {
        if (!waitIdle())
            return ::testing::AssertionFailure() << "a task is still running";
        (void)service.getErrorMessage();
        (void)service.getCurrentPreset();
        detach();
        if (service.isBusy())
            return ::testing::AssertionFailure() << "a task runs after detaching";
        return ::testing::AssertionSuccess();
    }

    // The unit's configuration, counting on the rig's clock when shared.
    VirtualUnitConfig onRigClock(VirtualUnitConfig config, bool shared)
    {
        if (shared)
            config.clock = &clock;
        return config;
    }

    Clock clock;
    DeviceConnection::Settings linkSettings;
    std::shared_ptr<VirtualUnit> unit;
    VirtualHidBackend backend;
    VelorixEditorService service;
    RecordingListener listener;
    std::unique_ptr<DeviceAttachment> attachment;
    std::unique_ptr<USBDeviceManager> manager;
    std::unique_ptr<USBDeviceScanner> scanner;
};

using AttachedUnitRig = AttachedUnitRigOn<FastServiceClock>;
} // namespace Velorix::Testing

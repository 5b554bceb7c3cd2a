#pragma once

#include "IUSBHIDDevice.h"
#include "VirtualUnitBootloader.h"
#include "VirtualUnitConfig.h"
#include "VirtualUnitContents.h"
#include "VirtualUnitFaults.h"
#include "VirtualUnitLink.h"
#include "VirtualUnitResponder.h"
#include "VirtualUnitStateFolder.h"
#include "VirtualUnitWireLog.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Velorix
{
class VirtualUnitHidDevice;

// An emulated unit on the USB bus: its contents, its side of the message
// protocol, its controller's bootloader (in bootloader mode), its boot, DSP
// and controller restarts, injected faults and USB latency. After a
// RESET_DEVICE in bootloader mode the unit restarts into normal mode with the
// system version its program memory carries, or stays in its bootloader when
// that memory holds no runnable program.
// Thread-safe: every public operation may come from any thread. Replies are
// produced on the thread writing the request and handed to the reading
// thread through the link's condition variable.
class VirtualUnit : private VirtualUnitLink::Receiver
{
public:
    explicit VirtualUnit(VirtualUnitConfig config = {});
    ~VirtualUnit() override;

    VirtualUnit(const VirtualUnit&) = delete;
    VirtualUnit& operator=(const VirtualUnit&) = delete;

    // A handle onto the unit while it is on the bus, else null. Output
    // reports start with the report id (0); input reports are 64 bytes.
    std::unique_ptr<IUSBHIDDevice> open();
    // The same, as the concrete type (usable as a HID backend handle too).
    std::unique_ptr<VirtualUnitHidDevice> openDevice();

    // Leaves the bus (every handle goes dead, unstored writes are lost) until plugIn.
    void unplug();
    // Comes onto the bus: reloads the state folder and boots for bootTimeMs.
    void plugIn();
    // Reads the state folder again, which another program may have changed
    // while it held the unit: the unit's memory is the folder.
    void reloadStateFolder();
    bool isOnBus() const;
    // The product id and mode of the unit's current (or coming) personality.
    uint16_t productId() const;
    VirtualUnitMode mode() const;
    // Restarts the unit into its bootloader, as a user does by holding a
    // switch at power-up: it leaves the bus and returns in bootloader mode
    // after controllerRestartMs.
    void restartIntoBootloader();
    // The program memory as the bootloader holds it (family layout).
    std::vector<uint8_t> programMemory() const;

    // State, for tests and tools. Preset index 128 is the working copy.
    // Setters keep the state folder up to date; bad indexes are ignored
    // (getters then return an empty record).
    VelorixData::Preset preset(int index) const;
    void setPreset(int index, const VelorixData::Preset& preset);
    VelorixData::Cabinet userCabinet(int index) const;
    void setUserCabinet(int index, const VelorixData::Cabinet& cabinet);
    ParameterSet globals() const;
    void setGlobals(const ParameterSet& globals);
    AmpModel ampModel(int index) const;
    void setAmpModel(int index, const AmpModel& model);
    VelorixData::Cabinet currentCabinet() const;
    void setCurrentCabinet(const VelorixData::Cabinet& cabinet);
    int currentProgram() const;
    // As if the preset were chosen on the unit itself: loads the slot into
    // the working copy (and its cabinet, when it carries one, into use).
    void setCurrentProgram(int program);
    VersionInfo versions() const;
    // Every SET_PARAMETER received: (parameter id, value).
    std::vector<std::pair<uint32_t, float>> setParameterLog() const;
    // How many times the store announcing an amp-model restore arrived.
    int ampModelRestoreCount() const;
    bool hasUnstoredWrite(DataBlockType type, int index) const;
    // Image 0 and image 1 of the last DSP firmware download.
    std::vector<std::vector<uint8_t>> firmwareImages() const;

    // Faults; n counts host messages of `hostType` from the call, 1-based.
    void nackNth(uint8_t hostType, int n);
    void dropReplyNth(uint8_t hostType, int n);
    void shortReplyNth(uint8_t hostType, int n);
    void mismatchedReplyNth(uint8_t hostType, int n);
    void delayReplyNth(uint8_t hostType, int n, int delayMs);
    // The n-th message's last payload byte arrives inverted (a block written
    // with it then fails the unit's checksum test and is refused).
    void corruptDataNth(uint8_t hostType, int n);
    // Answers `hostMessages` more host messages, then leaves the bus when the
    // next one arrives (its write succeeds, the reader gets an error). The
    // unit stays away until plugIn.
    void vanishAfter(int hostMessages);
    // Bootloader faults: the n-th QUERY_DEVICE from now gets no answer; the
    // n-th GET_DATA returns other bytes than the memory holds; the next
    // RESET_DEVICE brings the unit back in its bootloader.
    void dropQueryNth(int n);
    void corruptGetDataNth(int n);
    void resetIntoBootloaderAgain();
    // Restart fault: at every restart from now on, open handles fail
    // `leadMs` before the unit leaves the device list, as on a bus where the
    // device's removal is seen late. Meanwhile the unit is still listed and
    // can be opened, but a handle opened then is dead from the start.
    void failHandlesBeforeLeaving(int leadMs);
    void setLatencyUs(int latencyUs);
    void clearFaults();

    // As if a knob on the unit were turned: the working copy's value of the
    // preset parameter `parameterId` becomes `value` (the unit's float) and
    // the host is sent a NOTIFICATION. False for an id that is not a stored
    // preset parameter.
    bool turnKnob(int32_t parameterId, float value);
    // Sends a NOTIFICATION with the payload (at most 62 bytes are sent).
    void sendNotification(const std::vector<uint8_t>& payload);

    // Host messages without report id, trimmed to their announced length.
    std::vector<std::vector<uint8_t>> hostMessages() const;
    void clearHostMessages();
    // Host messages that got a reply.
    uint64_t exchangeCount() const;
    // How much later than due its reports were read, summed over the unit's
    // life: time an emulated latency took beyond itself, which a benchmark
    // must not count as the host's.
    std::chrono::microseconds deliveryLateness() const;

private:
    using Clock = VirtualUnitLink::Clock;

    void hostReport(const uint8_t* data, size_t length, Clock::time_point arrival) override;
    void bootloaderReport(const uint8_t* message, size_t length, Clock::time_point arrival);
    // Leaves the bus and comes back in `into` after `awayMs`.
    void restartLocked(VirtualUnitMode into, Clock::time_point now, int awayMs);
    // Whether the unit is still listed after its handles failed.
    bool lingeringLocked(Clock::time_point now) const;
    uint16_t productIdLocked() const;
    void deliver(const VirtualUnitResponder::Reply& reply, const VirtualUnitFaults::Effect& effect,
                 Clock::time_point arrival);
    void afterMessage(Clock::time_point now);
    void plugInLocked(Clock::time_point now);
    void leaveBusLocked();
    // Whether a DSP restart has run its time (the unit counts as back).
    bool restartDoneLocked(Clock::time_point now) const;
    // Completes a DSP restart whose time has come.
    void updateBusLocked(Clock::time_point now);
    void saveLocked(VirtualUnitEntry entry);
    void armFault(VirtualUnitFaults::Kind kind, uint8_t hostType, int n, int delayMs = 0);

    const VirtualUnitConfig config;
    VirtualUnitMode currentMode;
    // The mode the unit comes back in after a restart.
    VirtualUnitMode returnMode;
    bool stayInBootloaderOnReset = false;
    std::shared_ptr<VirtualUnitLink> link;
    VirtualUnitStateFolder stateFolder;
    VirtualUnitContents contents;
    VersionInfo unitVersions;
    VirtualUnitResponder responder;
    VirtualUnitBootloader bootloader;
    VirtualUnitFaults faults;
    VirtualUnitWireLog wireLog;
    Clock::time_point bootEnd;
    // Until then the bootloader is busy erasing.
    Clock::time_point eraseEnd;
    // Set while the unit is away restarting.
    std::optional<Clock::time_point> returnAt;
    // How long a restarting unit stays listed after its handles failed, and
    // until when the current restart keeps it listed.
    int handleFailLeadMs = 0;
    std::optional<Clock::time_point> listedUntil;
    int latencyUs;
    uint64_t exchanges = 0;
};
} // namespace Velorix

#pragma once

#include "ServiceClock.h"
#include "VersionInfo.h"
#include "VirtualUnitFirmware.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Velorix
{
// Which USB personality the virtual unit shows: Normal speaks the message
// protocol, Bootloader the controller's bootloader protocol.
enum class VirtualUnitMode
{
    Normal,
    Bootloader
};

constexpr uint16_t virtualUnitVendorId = 0x04D8;
constexpr uint16_t normalModeProductId = 0x003F;
constexpr uint16_t bootloaderModeProductId = 0x003C;

struct VirtualUnitConfig
{
    VersionInfo versions{{3, 4, 1, 0}, {6, 0, 0, 0}, 1};
    // Whether the version reply carries the subtype byte (payload byte 7).
    bool reportSubtype = true;
    // After plug-in (and after a DSP restart) the unit boots for this long:
    // PING gets NACK, or no reply at all when silentWhileBooting is set;
    // every other message is treated the same way.
    int bootTimeMs = 0;
    bool silentWhileBooting = false;
    // A reply is delivered no earlier than this after its request.
    int latencyUs = 0;
    // How long the unit stays off the bus after a DSP firmware download.
    int dspRestartMs = 500;
    // DSP version after a download whose image 0 carries no version header;
    // all zero keeps the version the unit had.
    FirmwareVersion fallbackDspVersion{};
    // When set, the unit's contents live in this folder between runs.
    std::string stateFolder;
    // The mode the unit starts in; it changes when the unit restarts.
    VirtualUnitMode mode = VirtualUnitMode::Normal;
    // The controller's bootloader: device family (1 or 2), payload bytes per
    // packet and memory regions (empty: the family's default layout). Its
    // program memory starts out holding the system program of
    // `versions.system`.
    uint8_t bootloaderFamily = 1;
    uint8_t bootloaderBytesPerPacket = 56;
    std::vector<VirtualUnitFlashRegion> bootloaderRegions;
    // How long an erase keeps the bootloader from answering.
    int bootloaderEraseMs = 0;
    // How long the unit stays off the bus when it restarts out of or into
    // its bootloader.
    int controllerRestartMs = 200;
    // Whether the unit is on the bus right after construction.
    bool startOnBus = true;
    // Bytes of host messages kept for hostMessages(); the oldest half is
    // dropped when the log grows beyond this.
    size_t hostLogLimitBytes = size_t(64) << 20;
    // What the unit's times (boot, latency, delays, restarts, erases and its
    // handles' read time-outs) are counted on; null is the program's clock.
    // Must outlive the unit and every handle opened on it.
    ServiceClock* clock = nullptr;
};
} // namespace Velorix

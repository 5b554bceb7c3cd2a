#pragma once

#include "VirtualHidBackend.h"
#include "VirtualUnit.h"

#include <memory>
#include <mutex>
#include <string>

namespace Velorix
{
// The one virtual unit a process sees through the hidapi stand-in: a unit on
// a virtual HID bus whose contents live in a state folder, which the control
// channel can unplug, plug in, restart into its bootloader or back, and
// describe. Thread-safe.
class VirtualUnitHost
{
public:
    // An empty folder gives a host with an empty bus.
    explicit VirtualUnitHost(std::string stateFolder);

    IHidBackend& backend() { return bus; }
    const std::string& folder() const { return stateFolder; }

    // Runs one control command ("plug", "unplug", "bootloader", "normal",
    // "state", "preset <n>", "help") and returns its one-line answer.
    std::string command(const std::string& line);

    // Creates the folder with the factory contents when it does not exist yet.
    static bool prepareStateFolder(const std::string& folder);

private:
    void restartInto(VirtualUnitMode mode);
    std::string describe() const;
    std::string presetName(int index) const;

    const std::string stateFolder;
    VirtualHidBackend bus;
    mutable std::mutex lock; // guards unit
    std::shared_ptr<VirtualUnit> unit;
};
} // namespace Velorix

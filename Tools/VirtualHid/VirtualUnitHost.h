#pragma once

#include "VirtualHidBackend.h"
#include "VirtualUnit.h"

#include <istream>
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
    // "param ID [PRESET]": the unit's value of a parameter, from the preset
    // it plays or a stored preset (globals from the globals).
    std::string parameterValue(std::istream& words) const;
    // "ok <fingerprint of the samples> <name>" of user cabinet n or the
    // current one.
    std::string cabinet(std::istream& words) const;
    // "global ID VALUE": sets a global to a unit value, as the unit's own
    // controls would (the editor hears of it at its next refresh).
    std::string setGlobal(std::istream& words);
    // "select N": a footswitch; the unit loads stored preset N and tells the
    // host nothing.
    std::string selectPreset(std::istream& words);
    // "knob ID VALUE": a knob on the unit; the working copy's parameter takes
    // the unit value and the host is sent a notification.
    std::string turnKnob(std::istream& words);
    // "refuse-read N": the unit refuses the N-th read the host asks for from
    // now on (1: the next one), as a unit that cannot serve a block does.
    std::string refuseRead(std::istream& words);
    // "latency US": each reply takes that long, as over a slow USB link.
    std::string setLatency(std::istream& words);

    const std::string stateFolder;
    VirtualHidBackend bus;
    mutable std::mutex lock; // guards unit
    std::shared_ptr<VirtualUnit> unit;
};
} // namespace Velorix

#pragma once

#include "HidBackend.h"

namespace Velorix
{
// The HID backend over hidapi: enumeration of every HID device, opening by
// path, and handles that read, write and close through hidapi's own calls
// (so a replacement hidapi library loaded in its place is used as is).
class HidApiBackend : public IHidBackend
{
public:
    // Initialises hidapi (once per process).
    HidApiBackend();

    std::vector<HidDeviceEntry> enumerate() override;
    std::unique_ptr<IHidHandle> open(const std::string& path) override;
    // Claims a device node (hidraw) with a lock on the node before opening
    // it. On Windows the handle is not claimed: hidapi opens it shared.
    HidOpening openClaimed(const std::string& path) override;
};

// The process-wide hidapi backend the device manager uses unless given another.
IHidBackend& defaultHidBackend();
} // namespace Velorix

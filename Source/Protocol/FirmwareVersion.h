#pragma once

#include <cstdint>
#include <string>

namespace Velorix
{
// A firmware version; all zero is "no version". Versions order as the
// 32-bit number major.minor.patch.reserved, most significant first.
struct FirmwareVersion
{
    uint8_t major = 0;
    uint8_t minor = 0;
    uint8_t patch = 0;
    uint8_t reserved = 0;

    uint32_t asNumber() const
    {
        return (uint32_t(major) << 24) | (uint32_t(minor) << 16) | (uint32_t(patch) << 8) | uint32_t(reserved);
    }
    bool isNone() const { return asNumber() == 0; }
    // "major.minor.patch", as versions are shown to the user.
    std::string text() const
    {
        return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    }

    friend bool operator==(FirmwareVersion a, FirmwareVersion b) { return a.asNumber() == b.asNumber(); }
    friend bool operator!=(FirmwareVersion a, FirmwareVersion b) { return a.asNumber() != b.asNumber(); }
    friend bool operator<(FirmwareVersion a, FirmwareVersion b) { return a.asNumber() < b.asNumber(); }
    friend bool operator>(FirmwareVersion a, FirmwareVersion b) { return a.asNumber() > b.asNumber(); }
    friend bool operator<=(FirmwareVersion a, FirmwareVersion b) { return a.asNumber() <= b.asNumber(); }
    friend bool operator>=(FirmwareVersion a, FirmwareVersion b) { return a.asNumber() >= b.asNumber(); }
};
} // namespace Velorix

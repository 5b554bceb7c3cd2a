#pragma once

#include "FirmwareVersion.h"

#include <cstdint>

namespace Velorix
{
// The unit's firmware versions and hardware subtype (-1: not reported).
struct VersionInfo
{
    FirmwareVersion system;
    FirmwareVersion dsp;
    int32_t subtype = -1;

    friend bool operator==(const VersionInfo& a, const VersionInfo& b)
    {
        return a.system == b.system && a.dsp == b.dsp && a.subtype == b.subtype;
    }
    friend bool operator!=(const VersionInfo& a, const VersionInfo& b) { return !(a == b); }
};
} // namespace Velorix

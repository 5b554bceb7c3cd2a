#pragma once

namespace Velorix
{
// One unit of the virtual unit's persistent state: the thing a data block
// belongs to. Saving writes one file per changed entry.
struct VirtualUnitEntry
{
    enum Kind : int
    {
        Globals,
        Preset,      // index 0 to 128 (128: the working copy)
        UserCabinet, // index 0 to 31
        AmpModel,    // index 0 to 255
        Current      // current program and the cabinet in use
    };

    Kind kind = Globals;
    int index = 0;

    friend bool operator<(const VirtualUnitEntry& a, const VirtualUnitEntry& b)
    {
        return a.kind != b.kind ? a.kind < b.kind : a.index < b.index;
    }
    friend bool operator==(const VirtualUnitEntry& a, const VirtualUnitEntry& b)
    {
        return a.kind == b.kind && a.index == b.index;
    }
};
} // namespace Velorix

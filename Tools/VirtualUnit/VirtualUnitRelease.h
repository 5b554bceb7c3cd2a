#pragma once

#include "VelorixData.h"

namespace Velorix
{
// Our own firmware release for the virtual unit, the one the program carries
// built in: system 3.4.1 (a HEX image of the controller's program memory),
// DSP 6.0.0 (the three DSP images) and the factory contents a fresh virtual
// unit holds. Deterministic. Marked as made for the virtual unit only, so
// that it is never sent to a real unit.
class VirtualUnitRelease
{
public:
    static VersionInfo versions();
    static VelorixData::Archive archive();
};
} // namespace Velorix

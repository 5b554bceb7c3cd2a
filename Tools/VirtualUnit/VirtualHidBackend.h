#pragma once

#include "HidBackend.h"
#include "VirtualUnit.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Velorix
{
// A HID backend whose bus holds virtual units instead of hardware. Each
// attached unit keeps one path ("virtual-unit-<n>", n counting attachments
// from 0) for the life of the backend; enumeration lists the units that are
// on the bus. Thread-safe.
class VirtualHidBackend : public IHidBackend
{
public:
    void attach(std::shared_ptr<VirtualUnit> unit);
    // The identity enumeration reports from now on (the virtual unit's own
    // by default); tests show the unit as a real unit would show.
    void setIdentity(UnitIdentity unitIdentity);

    // From now on openClaimed() claims the units with a lock on this file
    // (made when missing), as a program would claim a device node: the lock
    // file of the units' state folder, so that every program serving or
    // using that folder's unit takes turns. A unit claimed afresh reads its
    // folder again, as whoever held it before may have changed it.
    void claimWith(std::string lockFilePath);
    // The lock file of a state folder.
    static std::string claimFileIn(const std::string& stateFolder);

    std::vector<HidDeviceEntry> enumerate() override;
    std::unique_ptr<IHidHandle> open(const std::string& path) override;
    HidOpening openClaimed(const std::string& path) override;

private:
    static std::string pathOf(size_t index);
    std::shared_ptr<VirtualUnit> unitAt(const std::string& path);

    std::mutex lock;
    std::string claimFile;
    std::vector<std::shared_ptr<VirtualUnit>> units;
    UnitIdentity identity = UnitIdentity::virtualUnit();
};
} // namespace Velorix

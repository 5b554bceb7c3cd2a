#pragma once

#include <memory>
#include <string>

namespace Velorix
{
class ExclusiveFileLock;

// This program's exclusive claim on a unit: a lock on the unit's device
// node, or on a lock file standing for the unit, held while any claim
// object on it lives. Another program that tries is refused with who holds
// the unit. Claims taken within one process on one file share its lock, so
// a program reopening its own unit (a restart seen before the old handle
// is closed) never refuses itself. Thread-safe.
class DeviceClaim
{
public:
    struct Attempt
    {
        // Null when the unit could not be claimed.
        std::shared_ptr<DeviceClaim> claim;
        // The lock was taken now, not shared with a claim this process
        // held already: another program may have used the unit meanwhile.
        bool fresh = false;
        // When another program holds the unit: "The unit is in use by
        // <program> (process <id>)". Empty when the file could not be
        // locked at all (missing, not permitted), which claims nothing.
        std::string refusal;
    };

    // `createLockFile`: `path` is a lock file, made when missing (with the
    // holder's name and process id written in it); otherwise `path` is the
    // device node itself and is only opened.
    static Attempt take(const std::string& path, bool createLockFile);

    // The refusal text for a holder as ExclusiveFileLock::holderOf gives it.
    static std::string refusalFor(const std::string& holder);
    // Whether a text is a refusal (as it comes back through hidapi's error text).
    static bool isRefusal(const std::string& text);

    ~DeviceClaim();
    DeviceClaim(const DeviceClaim&) = delete;
    DeviceClaim& operator=(const DeviceClaim&) = delete;

private:
    DeviceClaim(std::string key, std::unique_ptr<ExclusiveFileLock> heldLock);

    const std::string key;
    std::unique_ptr<ExclusiveFileLock> lock;
};
} // namespace Velorix

#include "DeviceClaim.h"

#include "ExclusiveFileLock.h"

#include <filesystem>
#include <map>
#include <mutex>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace Velorix
{
namespace
{
constexpr const char* refusalPrefix = "The unit is in use by ";

struct Registry
{
    std::mutex lock;
    // The claims this process holds, by the key of their file (keyOf).
    std::map<std::string, std::weak_ptr<DeviceClaim>> claims;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// A lock file by its path; a device node by its inode, as a unit that
// restarts can come back at the path it had as a new node, which needs a
// lock of its own even while the old node's claim lives on.
std::string keyOf(const std::string& path, bool lockFile)
{
#ifndef _WIN32
    struct stat info
    {
    };
    if (!lockFile && ::stat(path.c_str(), &info) == 0)
        return "node " + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
#else
    static_cast<void>(lockFile); // Windows opens no device node to lock
#endif
    std::error_code error;
    const auto canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}
} // namespace

DeviceClaim::DeviceClaim(std::string claimKey, std::unique_ptr<ExclusiveFileLock> heldLock)
    : key(std::move(claimKey)), lock(std::move(heldLock))
{
}

DeviceClaim::~DeviceClaim()
{
    auto& shared = registry();
    std::lock_guard<std::mutex> guard(shared.lock);
    // A later claim on the same file may have replaced this entry already.
    const auto found = shared.claims.find(key);
    if (found != shared.claims.end() && found->second.expired())
        shared.claims.erase(found);
}

DeviceClaim::Attempt DeviceClaim::take(const std::string& path, bool createLockFile)
{
    const std::string key = keyOf(path, createLockFile);
    auto& shared = registry();
    std::lock_guard<std::mutex> guard(shared.lock);
    if (auto held = shared.claims[key].lock())
        return {held, false, {}};

    ExclusiveFileLock::Options options;
    options.create = createLockFile;
    options.writeOwner = createLockFile;
    ExclusiveFileLock::Outcome outcome = ExclusiveFileLock::Outcome::Unavailable;
    auto fileLock = ExclusiveFileLock::tryLock(path, options, outcome);
    if (!fileLock)
    {
        shared.claims.erase(key);
        if (outcome == ExclusiveFileLock::Outcome::HeldElsewhere)
            return {nullptr, false, refusalFor(ExclusiveFileLock::holderOf(path))};
        return {};
    }
    std::shared_ptr<DeviceClaim> claim(new DeviceClaim(key, std::move(fileLock)));
    shared.claims[key] = claim;
    return {claim, true, {}};
}

std::string DeviceClaim::refusalFor(const std::string& holder)
{
    return refusalPrefix + (holder.empty() ? std::string("another program") : holder);
}

bool DeviceClaim::isRefusal(const std::string& text)
{
    return text.rfind(refusalPrefix, 0) == 0;
}
} // namespace Velorix

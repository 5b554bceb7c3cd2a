#include "DeviceClaim.h"

#include "ExclusiveFileLock.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace Velorix
{
namespace
{
constexpr const char* refusalPrefix = "The unit is in use by ";

struct Registry
{
    std::mutex lock;
    // The claims this process holds, by the canonical path of their file.
    std::map<std::string, std::weak_ptr<DeviceClaim>> claims;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

std::string canonicalKey(const std::string& path)
{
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
    const std::string key = canonicalKey(path);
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

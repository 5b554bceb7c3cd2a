/*
 * Chooses the session when a lease is made: a lender set at that moment supplies its session by
 * reference, otherwise the lease makes one and destroys it with itself.
 */
#include "DeviceSessionLease.h"

#include "DeviceSession.h"

#include <utility>

namespace Velorix
{
namespace
{
DeviceSessionLease::Lender& currentLender()
{
    static DeviceSessionLease::Lender lender;
    return lender;
}
} // namespace

DeviceSessionLease::DeviceSessionLease(const std::string& virtualUnitFolder)
{
    if (currentLender())
    {
        session = &currentLender()();
        return;
    }
    own = std::make_unique<DeviceSession>(virtualUnitFolder);
    session = own.get();
}

// Defaulted here because destroying `own` needs the complete DeviceSession type.
DeviceSessionLease::~DeviceSessionLease() = default;

DeviceSessionLease::Lending::Lending(Lender lender)
{
    currentLender() = std::move(lender);
}

DeviceSessionLease::Lending::~Lending()
{
    currentLender() = nullptr;
}
} // namespace Velorix

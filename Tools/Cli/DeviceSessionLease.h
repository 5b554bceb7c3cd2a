#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Velorix
{
class DeviceSession;

// The session a unit command works with. Normally the command's own,
// made for the folder given (empty: the USB bus) and closed when the lease
// ends; while a batch lends its session, every lease borrows that one
// instead, so a batch of commands connects once.
//
// Leases are taken and lending is started and ended on the thread that runs
// the commands.
class DeviceSessionLease
{
public:
    // Returns the session to lend; it must outlive every lease taken from it.
    using Lender = std::function<DeviceSession&()>;

    explicit DeviceSessionLease(const std::string& virtualUnitFolder);
    ~DeviceSessionLease();

    DeviceSessionLease(const DeviceSessionLease&) = delete;
    DeviceSessionLease& operator=(const DeviceSessionLease&) = delete;

    DeviceSession& operator*() const { return *session; }
    DeviceSession* operator->() const { return session; }

    // Lends the sessions `lender` returns while it lives.
    class Lending
    {
    public:
        explicit Lending(Lender lender);
        ~Lending();

        Lending(const Lending&) = delete;
        Lending& operator=(const Lending&) = delete;
    };

private:
    std::unique_ptr<DeviceSession> own;
    DeviceSession* session = nullptr;
};
} // namespace Velorix

#pragma once

#include "DeviceClaim.h"
#include "HidBackend.h"

#include <memory>

namespace Velorix
{
// A HID handle that holds its program's claim on the unit until it is
// closed or destroyed. Reads and writes pass through unchanged.
class ClaimedHidHandle : public IHidHandle
{
public:
    ClaimedHidHandle(std::unique_ptr<IHidHandle> opened, std::shared_ptr<DeviceClaim> unitClaim);
    ~ClaimedHidHandle() override;

    ClaimedHidHandle(const ClaimedHidHandle&) = delete;
    ClaimedHidHandle& operator=(const ClaimedHidHandle&) = delete;

    int read(uint8_t* buffer, size_t length, int timeoutMs) override;
    int write(const uint8_t* data, size_t length) override;
    // Closes the handle, then gives up the claim.
    void close() override;

private:
    std::unique_ptr<IHidHandle> handle;
    std::shared_ptr<DeviceClaim> claim;
};
} // namespace Velorix

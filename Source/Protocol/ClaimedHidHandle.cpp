/*
 * Forwards HID traffic to a wrapped handle, and returns -1 for it once closed.
 */
#include "ClaimedHidHandle.h"

namespace Velorix
{
ClaimedHidHandle::ClaimedHidHandle(std::unique_ptr<IHidHandle> opened, std::shared_ptr<DeviceClaim> unitClaim)
    : handle(std::move(opened)), claim(std::move(unitClaim))
{
}

ClaimedHidHandle::~ClaimedHidHandle()
{
    close();
}

int ClaimedHidHandle::read(uint8_t* buffer, size_t length, int timeoutMs)
{
    return handle != nullptr ? handle->read(buffer, length, timeoutMs) : -1;
}

int ClaimedHidHandle::write(const uint8_t* data, size_t length)
{
    return handle != nullptr ? handle->write(data, length) : -1;
}

void ClaimedHidHandle::close()
{
    // Makes a repeated close harmless, as the destructor closes again.
    if (handle == nullptr)
        return;
    // The claim goes last, so it still covers the unit during closing.
    handle->close();
    handle.reset();
    claim.reset();
}
} // namespace Velorix

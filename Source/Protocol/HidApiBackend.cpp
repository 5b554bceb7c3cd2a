#include "HidApiBackend.h"

#include <hidapi.h>

#include <cwchar>
#include <mutex>

namespace Velorix
{
namespace
{
class HidApiHandle : public IHidHandle
{
public:
    explicit HidApiHandle(hid_device* openedDevice) : device(openedDevice) {}
    ~HidApiHandle() override { close(); }

    HidApiHandle(const HidApiHandle&) = delete;
    HidApiHandle& operator=(const HidApiHandle&) = delete;

    int read(uint8_t* buffer, size_t length, int timeoutMs) override
    {
        if (device == nullptr)
            return -1;
        return hid_read_timeout(device, buffer, length, timeoutMs);
    }

    int write(const uint8_t* data, size_t length) override
    {
        if (device == nullptr)
            return -1;
        return hid_write(device, data, length);
    }

    void close() override
    {
        if (device == nullptr)
            return;
        hid_close(device);
        device = nullptr;
    }

private:
    hid_device* device;
};
// USB strings are short; anything outside printable ASCII becomes '?'.
std::string narrowText(const wchar_t* text)
{
    std::string narrow;
    if (text == nullptr)
        return narrow;
    constexpr size_t limit = 256;
    for (size_t i = 0; text[i] != L'\0' && i < limit; ++i)
        narrow.push_back(text[i] >= 0x20 && text[i] < 0x7F ? char(text[i]) : '?');
    return narrow;
}
} // namespace

HidApiBackend::HidApiBackend()
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { hid_init(); });
}

std::vector<HidDeviceEntry> HidApiBackend::enumerate()
{
    std::vector<HidDeviceEntry> entries;
    hid_device_info* first = hid_enumerate(0, 0);
    for (const hid_device_info* info = first; info != nullptr; info = info->next)
        entries.push_back({info->path != nullptr ? info->path : "", info->vendor_id, info->product_id,
                           {narrowText(info->product_string), narrowText(info->serial_number)}});
    hid_free_enumeration(first);
    return entries;
}

std::unique_ptr<IHidHandle> HidApiBackend::open(const std::string& path)
{
    hid_device* device = hid_open_path(path.c_str());
    if (device == nullptr)
        return nullptr;
    return std::make_unique<HidApiHandle>(device);
}

IHidBackend& defaultHidBackend()
{
    static HidApiBackend backend;
    return backend;
}
} // namespace Velorix

#include "HidApiBackend.h"

#include "ClaimedHidHandle.h"
#include "DeviceClaim.h"
#include "Logging.h"

#include <hidapi.h>

#include <cwchar>
#include <mutex>

#ifndef _WIN32
#include <sys/stat.h>
#endif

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

// Whether the path names a device node that can carry this program's claim
// (hidraw on Linux). Windows paths are no files to lock, and a stand-in
// for hidapi serving a virtual unit claims the unit itself.
bool isDeviceNode(const std::string& path)
{
#ifdef _WIN32
    static_cast<void>(path);
    return false;
#else
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
#endif
}

// A refusal the library reports for the open that just failed on this
// thread (a stand-in serving a unit that another program holds); empty for
// any other failure.
std::string refusalOfLastOpen()
{
    const std::string text = narrowText(hid_error(nullptr));
    return DeviceClaim::isRefusal(text) ? text : std::string();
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

HidOpening HidApiBackend::openClaimed(const std::string& path)
{
    if (!isDeviceNode(path))
    {
        HidOpening opening;
        opening.handle = open(path);
        if (!opening.handle)
            opening.refusal = refusalOfLastOpen();
        return opening;
    }
    // Claimed before it is opened, so a refused program never reads a
    // report meant for the program that holds the unit.
    auto attempt = DeviceClaim::take(path, false);
    if (!attempt.refusal.empty())
        return {nullptr, attempt.refusal};
    auto handle = open(path);
    if (!handle)
        return {};
    if (!attempt.claim)
        log(Warning, "The unit at %s cannot be claimed; another program may open it as well", path.c_str());
    return {std::make_unique<ClaimedHidHandle>(std::move(handle), std::move(attempt.claim)), {}};
}

IHidBackend& defaultHidBackend()
{
    static HidApiBackend backend;
    return backend;
}
} // namespace Velorix

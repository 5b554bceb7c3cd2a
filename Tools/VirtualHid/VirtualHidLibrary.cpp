// A stand-in for the hidapi library that serves one virtual unit in-process.
// Loaded in place of hidapi (LD_PRELOAD), it gives the program a unit whose
// contents live in the folder named by VELORIX_VIRTUAL_UNIT (created with
// the factory contents when missing); without that variable the bus is empty.
// The unit is controlled through the socket "control" in that folder.

#include "VirtualUnitControlServer.h"
#include "VirtualUnitHost.h"

#include <hidapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

struct hid_device_
{
    std::unique_ptr<Velorix::IHidHandle> handle;
};

namespace
{
struct StandIn
{
    Velorix::VirtualUnitHost host;
    std::unique_ptr<Velorix::VirtualUnitControlServer> control;

    explicit StandIn(const std::string& folder) : host(folder)
    {
        if (!folder.empty())
            control = std::make_unique<Velorix::VirtualUnitControlServer>(
                host, Velorix::VirtualUnitControlServer::socketPathIn(folder));
    }
};

std::string stateFolderFromEnvironment()
{
    const char* folder = std::getenv("VELORIX_VIRTUAL_UNIT");
    if (folder == nullptr || *folder == '\0')
    {
        std::fprintf(stderr, "virtual unit: VELORIX_VIRTUAL_UNIT is not set; no unit on the bus\n");
        return {};
    }
    if (!Velorix::VirtualUnitHost::prepareStateFolder(folder))
    {
        std::fprintf(stderr, "virtual unit: cannot create the state folder %s\n", folder);
        return {};
    }
    std::fprintf(stderr, "virtual unit: serving the unit kept in %s\n", folder);
    return folder;
}

// Made on first use and kept until the process ends: the program may call
// into hidapi from any of its threads until then.
StandIn& standIn()
{
    static StandIn* instance = new StandIn(stateFolderFromEnvironment());
    return *instance;
}

// hidapi's strings are wide; the identity is plain ASCII.
wchar_t* copyWideText(const std::string& text)
{
    auto* copy = static_cast<wchar_t*>(std::calloc(text.size() + 1, sizeof(wchar_t)));
    if (copy != nullptr)
        for (size_t i = 0; i < text.size(); ++i)
            copy[i] = wchar_t(static_cast<unsigned char>(text[i]));
    return copy;
}

std::wstring wideText(const std::string& text)
{
    std::wstring wide;
    for (const char c : text)
        wide.push_back(wchar_t(static_cast<unsigned char>(c)));
    return wide;
}

std::wstring& lastOpenError()
{
    thread_local std::wstring text;
    return text;
}

char* copyText(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}
} // namespace

extern "C"
{
int hid_init(void)
{
    standIn();
    return 0;
}

int hid_exit(void)
{
    return 0;
}

hid_device_info* hid_enumerate(unsigned short vendorId, unsigned short productId)
{
    hid_device_info* first = nullptr;
    hid_device_info** next = &first;
    for (const auto& entry : standIn().host.backend().enumerate())
    {
        if ((vendorId != 0 && entry.vendorId != vendorId) || (productId != 0 && entry.productId != productId))
            continue;
        auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
        if (info == nullptr)
            break;
        info->path = copyText(entry.path);
        info->vendor_id = entry.vendorId;
        info->product_id = entry.productId;
        info->product_string = copyWideText(entry.identity.product);
        info->serial_number = copyWideText(entry.identity.serialNumber);
        info->bus_type = HID_API_BUS_USB;
        *next = info;
        next = &info->next;
    }
    return first;
}

void hid_free_enumeration(hid_device_info* devices)
{
    while (devices != nullptr)
    {
        hid_device_info* next = devices->next;
        std::free(devices->path);
        std::free(devices->product_string);
        std::free(devices->serial_number);
        std::free(devices);
        devices = next;
    }
}

hid_device* hid_open_path(const char* path)
{
    if (path == nullptr)
        return nullptr;
    auto opening = standIn().host.backend().openClaimed(path);
    lastOpenError() = wideText(opening.refusal);
    if (!opening.handle)
        return nullptr;
    return new hid_device_{std::move(opening.handle)};
}

hid_device* hid_open(unsigned short vendorId, unsigned short productId, const wchar_t*)
{
    hid_device_info* devices = hid_enumerate(vendorId, productId);
    hid_device* device = devices != nullptr ? hid_open_path(devices->path) : nullptr;
    hid_free_enumeration(devices);
    return device;
}

int hid_write(hid_device* device, const unsigned char* data, size_t length)
{
    return device != nullptr ? device->handle->write(data, length) : -1;
}

int hid_read_timeout(hid_device* device, unsigned char* data, size_t length, int milliseconds)
{
    return device != nullptr ? device->handle->read(data, length, milliseconds) : -1;
}

int hid_read(hid_device* device, unsigned char* data, size_t length)
{
    return hid_read_timeout(device, data, length, -1);
}

int hid_set_nonblocking(hid_device*, int)
{
    return 0;
}

void hid_close(hid_device* device)
{
    if (device == nullptr)
        return;
    device->handle->close();
    delete device;
}

const wchar_t* hid_error(hid_device* device)
{
    // As hidapi: without a device, why the last open on this thread failed
    // (who holds the unit, when another program does).
    if (device == nullptr && !lastOpenError().empty())
        return lastOpenError().c_str();
    return L"virtual unit";
}
}

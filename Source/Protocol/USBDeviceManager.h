#pragma once

#include "HidApiBackend.h"
#include "HidBackend.h"
#include "IUSBHIDDevice.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Velorix
{
// Finds the unit on USB by polling: each scan enumerates the HID devices,
// opens every device of a known identity that is not already held open, and
// tells the handler what arrived and what disappeared. The manager owns the
// devices it opened; a vanished device stays held until its user closes it.
class USBDeviceManager
{
public:
    struct Identity
    {
        uint16_t vendorId = 0;
        uint16_t productId = 0;
    };

    // Called on the thread that runs scan() (the message thread). A handler
    // may close the device from inside these calls.
    class Handler
    {
    public:
        virtual ~Handler() = default;
        virtual void deviceArrived(IUSBHIDDevice& device) = 0;
        // Called once per device object, however many scans pass before it is closed.
        virtual void deviceRemoved(IUSBHIDDevice& device) = 0;
    };

    // One opened HID device. read() takes no lock, so the reading thread must
    // stop before close(); write() and close() may come from any thread.
    class HIDDevice : public IUSBHIDDevice
    {
    public:
        HIDDevice(std::unique_ptr<IHidHandle> openedHandle, std::string devicePath, uint16_t vendor, uint16_t product,
                  UnitIdentity deviceIdentity = {});
        ~HIDDevice() override;

        HIDDevice(const HIDDevice&) = delete;
        HIDDevice& operator=(const HIDDevice&) = delete;

        int read(uint8_t* buffer, size_t length, int timeoutMs) override;
        int write(const uint8_t* data, size_t length) override;
        void close() override;
        uint16_t getVendorID() const override { return vendorId; }
        uint16_t getProductID() const override { return productId; }
        UnitIdentity getIdentity() const override { return identity; }

        const std::string& getPath() const { return path; }
        bool isOpen();
        // Whether a read or write through the handle has failed (the device
        // is gone, or at least unusable).
        bool hasFailed() const { return failed; }
        // Sets the removal mark; true only for the first call.
        bool markRemoved();

    private:
        std::unique_ptr<IHidHandle> handle; // null once closed
        const std::string path;
        const UnitIdentity identity;
        bool removedNotified = false;
        std::atomic<bool> failed{false};
        std::mutex lock; // guards handle, writes and removedNotified
        const uint16_t vendorId;
        const uint16_t productId;
    };

    // `handler` is not owned and may be null.
    USBDeviceManager(Handler* handler, std::vector<Identity> identities, IHidBackend& backend = defaultHidBackend());
    // Destroys (and so closes) every held device without telling the handler.
    ~USBDeviceManager();

    USBDeviceManager(const USBDeviceManager&) = delete;
    USBDeviceManager& operator=(const USBDeviceManager&) = delete;

    // One poll. Message thread only. All arrivals of a poll are reported
    // before its removals.
    void scan();

    size_t getHeldDeviceCount() const { return devices.size(); }

    // When the last scan found a unit that another program holds: "The unit
    // is in use by <program> (process <id>)"; empty otherwise. The unit is
    // tried again at every scan and taken once it is free. Any thread.
    std::string getRefusal() const;

private:
    bool isKnownIdentity(const HidDeviceEntry& entry) const;
    static bool isSameDevice(HIDDevice& held, const HidDeviceEntry& entry);
    static HIDDevice* findOpenDevice(const std::vector<std::unique_ptr<HIDDevice>>& list, const std::string& path);
    void reportArrivals(std::vector<std::unique_ptr<HIDDevice>>& arrived);
    void reportRemovals(const std::vector<HIDDevice*>& unseen);
    void recordRefusal(const std::string& text);

    Handler* const handler;
    const std::vector<Identity> identities;
    IHidBackend& backend;
    std::vector<std::unique_ptr<HIDDevice>> devices; // in order of arrival
    mutable std::mutex refusalLock;                  // guards refusal
    std::string refusal;
};
} // namespace Velorix

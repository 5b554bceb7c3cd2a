/*
 * Checks how a device manager turns repeated scans of the HID bus into arrivals and removals. In
 * most tests a fake backend plays the bus: they plug and unplug paths, call scan, then read the
 * events that a recording handler collected. The manager holds a device from its arrival until a
 * scan finds it closed; reporting its removal does not release it. Events identify a device by its
 * address, and the fake's handles record closes and writes, which shows what reached the bus. The
 * last test runs against the default backend instead.
 */
#include "USBDeviceManager.h"

#include "FakeHidBackend.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Velorix;
using VelorixTest::FakeHidBackend;

namespace
{
constexpr uint16_t vendor = 0x04D8;
constexpr uint16_t normalMode = 0x003F;
constexpr uint16_t bootloaderMode = 0x003C;

struct Event
{
    bool arrived;
    IUSBHIDDevice* device;
    bool operator==(const Event& other) const { return arrived == other.arrived && device == other.device; }
};

// Keeps the events in the order they came. A removal is recorded before onRemoved runs, so a
// test's callback may close the device without changing what was seen.
class RecordingHandler : public USBDeviceManager::Handler
{
public:
    void deviceArrived(IUSBHIDDevice& device) override { events.push_back({true, &device}); }
    void deviceRemoved(IUSBHIDDevice& device) override
    {
        events.push_back({false, &device});
        if (onRemoved)
            onRemoved(device);
    }

    // Hands over the events and leaves the list empty, so the next call shows just what later
    // scans reported.
    std::vector<Event> takeEvents() { return std::exchange(events, {}); }

    std::function<void(IUSBHIDDevice&)> onRemoved;
    std::vector<Event> events;
};

class USBDeviceManagerTest : public testing::Test
{
protected:
    FakeHidBackend backend;
    RecordingHandler handler;
    // Declared last so that it is destroyed first: the manager refers to the handler and the
    // backend for as long as it exists.
    USBDeviceManager manager{&handler, {{vendor, normalMode}, {vendor, bootloaderMode}}, backend};

    IUSBHIDDevice& scanForOneArrival()
    {
        manager.scan();
        auto events = handler.takeEvents();
        EXPECT_EQ(events.size(), 1u);
        EXPECT_TRUE(!events.empty() && events[0].arrived);
        // at(0) throws when no event came, so a failed scan ends the test instead of giving a
        // reference to nothing. The reference stays usable while the manager holds the device.
        return *events.at(0).device;
    }
};
} // namespace

TEST_F(USBDeviceManagerTest, OpensEveryKnownIdentityInEnumerationOrderAndIgnoresOthers)
{
    backend.plug("/dev/hidraw0", vendor, normalMode);
    // This is an unlisted product of a known vendor, and the next entry pairs a listed product
    // with an unknown vendor: both halves of an identity must match.
    backend.plug("/dev/hidraw1", vendor, 0x0040);
    backend.plug("/dev/hidraw2", 0x1234, normalMode);
    backend.plug("/dev/hidraw3", vendor, normalMode);
    backend.plug("/dev/hidraw4", vendor, bootloaderMode);

    manager.scan();

    auto events = handler.takeEvents();
    ASSERT_EQ(events.size(), 3u);
    const uint16_t expectedProducts[] = {normalMode, normalMode, bootloaderMode};
    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_TRUE(events[i].arrived);
        EXPECT_EQ(events[i].device->getVendorID(), vendor);
        EXPECT_EQ(events[i].device->getProductID(), expectedProducts[i]);
    }
    EXPECT_NE(events[0].device, events[1].device);
    const auto handles = backend.openedHandles();
    ASSERT_EQ(handles.size(), 3u);
    EXPECT_EQ(handles[0]->path, "/dev/hidraw0");
    EXPECT_EQ(handles[1]->path, "/dev/hidraw3");
    EXPECT_EQ(handles[2]->path, "/dev/hidraw4");

    // Held devices are neither reopened nor reported again.
    manager.scan();
    EXPECT_TRUE(handler.takeEvents().empty());
    EXPECT_EQ(backend.openedHandles().size(), 3u);
}

TEST_F(USBDeviceManagerTest, EntriesSharingAPathOpenTheDeviceOnce)
{
    backend.plug("/dev/hidraw0", vendor, normalMode);
    backend.plug("/dev/hidraw0", vendor, normalMode);

    manager.scan();

    EXPECT_EQ(handler.takeEvents().size(), 1u);
    EXPECT_EQ(backend.openedHandles().size(), 1u);
}

TEST_F(USBDeviceManagerTest, DeviceThatCannotBeOpenedIsRetriedEveryPoll)
{
    backend.plug("/dev/hidraw0", vendor, normalMode);
    backend.setOpenFails("/dev/hidraw0", true);
    manager.scan();
    manager.scan();
    // A failed open reports nothing and holds nothing, so it leaves no trace that would stop a
    // later scan from trying the path again.
    EXPECT_TRUE(handler.takeEvents().empty());
    EXPECT_EQ(manager.getHeldDeviceCount(), 0u);

    backend.setOpenFails("/dev/hidraw0", false);
    scanForOneArrival();
    EXPECT_EQ(manager.getHeldDeviceCount(), 1u);
}

TEST_F(USBDeviceManagerTest, VanishedDeviceIsReportedOnceAndHeldUntilClosed)
{
    backend.plug("/dev/hidraw0", vendor, normalMode);
    IUSBHIDDevice& device = scanForOneArrival();

    backend.unplug("/dev/hidraw0");
    for (int poll = 0; poll < 3; ++poll)
        manager.scan();

    // Three scans without the path must give one event, not three. The device stays held until its
    // user closes it, so the reference remains good.
    EXPECT_EQ(handler.takeEvents(), (std::vector<Event>{{false, &device}}));
    EXPECT_EQ(manager.getHeldDeviceCount(), 1u);

    device.close();
    manager.scan();
    EXPECT_EQ(manager.getHeldDeviceCount(), 0u);
    EXPECT_TRUE(handler.takeEvents().empty());
    EXPECT_EQ(backend.openedHandles()[0]->closeCount, 1);
}

TEST_F(USBDeviceManagerTest, HandlerMayCloseTheDeviceWhenToldOfItsRemoval)
{
    backend.plug("/dev/hidraw0", vendor, normalMode);
    scanForOneArrival();
    // The close happens inside the scan that reports the removal, and that same scan then drops
    // the device: the count is 0 without another scan.
    handler.onRemoved = [](IUSBHIDDevice& device) { device.close(); };

    backend.unplug("/dev/hidraw0");
    manager.scan();

    EXPECT_EQ(handler.takeEvents().size(), 1u);
    EXPECT_EQ(manager.getHeldDeviceCount(), 0u);
}

TEST_F(USBDeviceManagerTest, ClosedDeviceStillPluggedInArrivesAfreshBeforeTheOldOneIsRemoved)
{
    backend.plug("/dev/hidraw0", vendor, normalMode);
    IUSBHIDDevice& old = scanForOneArrival();

    old.close();
    manager.scan();

    auto events = handler.takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].arrived);
    // The new device is created while the old one is still held, so their addresses differ. After
    // the scan old is no longer held and serves just as an address to compare.
    EXPECT_NE(events[0].device, &old);
    EXPECT_EQ(events[1], (Event{false, &old}));
    EXPECT_EQ(manager.getHeldDeviceCount(), 1u);
    EXPECT_EQ(backend.openedHandles().size(), 2u);
}

// A unit that restarts between two polls can come back at its old path: a
// failed handle, or another product at the path, means the held device is
// gone and a new one has arrived. A healthy device at its path stays put.
TEST_F(USBDeviceManagerTest, RestartBetweenPollsAtTheSamePathIsARemovalAndAnArrival)
{
    struct Case
    {
        const char* name;
        bool handleFails;
        uint16_t productAfter;
        bool restarted;
    };
    const Case cases[] = {{"nothing happened", false, normalMode, false},
                          {"handle failed", true, normalMode, true},
                          {"back in the bootloader", false, bootloaderMode, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeHidBackend bus;
        RecordingHandler seen;
        // Closing on removal lets the same scan drop the old device, so the held count of 1 below
        // is the new one.
        seen.onRemoved = [](IUSBHIDDevice& device) { device.close(); };
        USBDeviceManager devices{&seen, {{vendor, normalMode}, {vendor, bootloaderMode}}, bus};
        bus.plug("/dev/hidraw0", vendor, normalMode);
        devices.scan();
        IUSBHIDDevice& old = *seen.takeEvents().at(0).device;
        uint8_t buffer[64];
        if (c.handleFails)
        {
            // The failed read has to go through the device, as that is what makes the failure
            // known to the next scan. Path and product are the same after the replug in this case,
            // so nothing else would show the restart.
            bus.openedHandles()[0]->readResult = -1;
            EXPECT_EQ(old.read(buffer, sizeof(buffer), 10), -1);
        }
        bus.unplug("/dev/hidraw0");
        bus.plug("/dev/hidraw0", vendor, c.productAfter);
        devices.scan();

        const auto events = seen.takeEvents();
        if (!c.restarted)
        {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 2u);
        EXPECT_TRUE(events[0].arrived);
        EXPECT_EQ(events[0].device->getProductID(), c.productAfter);
        EXPECT_EQ(events[1], (Event{false, &old}));
        EXPECT_EQ(devices.getHeldDeviceCount(), 1u);
        devices.scan();
        EXPECT_TRUE(seen.takeEvents().empty());
    }
}

TEST_F(USBDeviceManagerTest, DeviceForwardsToItsHandleUntilClosed)
{
    backend.plug("/dev/hidraw0", vendor, normalMode);
    IUSBHIDDevice& device = scanForOneArrival();
    auto handle = backend.openedHandles()[0];
    const uint8_t report[] = {0x00, 0x11, 0x22};
    uint8_t buffer[64];

    handle->readResult = -5;
    EXPECT_EQ(device.read(buffer, sizeof(buffer), 10), -5);
    handle->readResult = 7;
    EXPECT_EQ(device.read(buffer, sizeof(buffer), 10), 7);

    struct WriteCase
    {
        int handleResult;
        int expected;
    };
    // A short write is passed on as complete; any negative result is -1.
    for (const WriteCase& writeCase : {WriteCase{0, 3}, WriteCase{2, 3}, WriteCase{-7, -1}})
    {
        // With a report of 3 bytes, handle results of 0 and 2 both come out as 3, and -7 comes out
        // as -1.
        handle->writeResult = writeCase.handleResult;
        EXPECT_EQ(device.write(report, sizeof(report)), writeCase.expected) << writeCase.handleResult;
    }
    EXPECT_EQ(handle->writes.back(), (std::vector<uint8_t>{0x00, 0x11, 0x22}));

    device.close();
    device.close();
    EXPECT_EQ(handle->closeCount, 1);
    EXPECT_EQ(device.write(report, sizeof(report)), -1);
    EXPECT_LT(device.read(buffer, sizeof(buffer), 10), 0);
    // Still the three writes of the loop: the one after the close did not reach the handle.
    EXPECT_EQ(handle->writes.size(), 3u);
}

TEST(USBDeviceManager, DestructionClosesHeldDevicesWithoutTellingTheHandler)
{
    FakeHidBackend backend;
    RecordingHandler handler;
    backend.plug("/dev/hidraw0", vendor, normalMode);
    backend.plug("/dev/hidraw1", vendor, bootloaderMode);
    {
        USBDeviceManager manager(&handler, {{vendor, normalMode}, {vendor, bootloaderMode}}, backend);
        manager.scan();
        // Drops the two arrivals, so an event found after the scope would come from the manager's
        // destruction.
        handler.takeEvents();
    }
    EXPECT_TRUE(handler.events.empty());
    for (const auto& handle : backend.openedHandles())
        EXPECT_EQ(handle->closeCount, 1);
}

TEST(USBDeviceManager, WorksWithoutAHandler)
{
    FakeHidBackend backend;
    USBDeviceManager manager(nullptr, {{vendor, normalMode}}, backend);
    backend.plug("/dev/hidraw0", vendor, normalMode);
    manager.scan();
    EXPECT_EQ(manager.getHeldDeviceCount(), 1u);
    backend.unplug("/dev/hidraw0");
    manager.scan();
    EXPECT_EQ(manager.getHeldDeviceCount(), 1u); // still open, so still held
}

TEST(HidApiBackend, OpeningAPathWithNoDeviceFails)
{
    IHidBackend& backend = defaultHidBackend();
    // What is connected to the machine decides how often this loop runs, which may be not at all.
    for (const HidDeviceEntry& entry : backend.enumerate())
        EXPECT_FALSE(entry.path.empty());
    EXPECT_EQ(backend.open("/dev/no-such-hidraw"), nullptr);
}

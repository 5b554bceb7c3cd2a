// The whole system-firmware update against the virtual unit in its bootloader.
#include "BackupArchive.h"
#include "LogCapture.h"
#include "VelorixBootloader.h"
#include "VelorixProtocol.h"
#include "VelorixUSBPacketIO.h"
#include "VirtualUnit.h"
#include "VirtualUnitFirmware.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Velorix;
using Bytes = std::vector<uint8_t>;

namespace
{
constexpr FirmwareVersion oldSystem{3, 3, 0, 0};
constexpr FirmwareVersion newSystem{3, 4, 1, 0};
// The first value is the reply limit in milliseconds: against a 300 ms erase, SlowEraseTest passes
// with 2000 and fails with 100. Here 500 keeps the tests with a dropped reply short.
constexpr BootloaderTiming fastTiming{500, 0};
constexpr uint8_t queryCommand = 0x02;
constexpr uint8_t eraseCommand = 0x04;
constexpr uint8_t programCommand = 0x05;
constexpr uint8_t resetCommand = 0x08;

// The unit starts at the old system version, so an update that took effect can be told from one
// that did not. The 20 ms restart keeps the waits for the bus short.
VirtualUnitConfig bootloaderUnit(uint8_t family)
{
    VirtualUnitConfig config;
    config.mode = VirtualUnitMode::Bootloader;
    config.bootloaderFamily = family;
    config.versions.system = oldSystem;
    config.controllerRestartMs = 20;
    return config;
}

// Builds the content of a firmware file. The program is placed at the start of the family's first
// default region, and the text is copied into bytes because updateSystemFirmware takes raw file
// content.
Bytes hexFor(const Bytes& program, uint8_t family)
{
    const auto text =
        VirtualUnitFirmware::systemHex(program, VirtualUnitFirmware::defaultRegions(family).front().start, family);
    return Bytes(text.begin(), text.end());
}

// Polls about once a millisecond for up to 2000 rounds, then gives false. The check after the loop
// also catches a unit that returned during the final sleep.
bool waitUntilOnBus(VirtualUnit& unit)
{
    for (int i = 0; i < 2000 && !unit.isOnBus(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return unit.isOnBus();
}

size_t countCommands(const VirtualUnit& unit, uint8_t command)
{
    size_t count = 0;
    for (const auto& message : unit.hostMessages())
        count += !message.empty() && message[0] == command;
    return count;
}

// The parameter is the bootloader family. Member order matters: the device is opened from the unit
// and the bootloader refers to the device, so they are built in that order and destroyed in
// reverse. oldMemory is captured before a test sends anything.
struct SystemFirmwareUpdateTest : ::testing::TestWithParam<uint8_t>
{
    uint8_t family() const { return GetParam(); }

    VelorixTest::LogCapture logs;
    std::shared_ptr<VirtualUnit> unit = std::make_shared<VirtualUnit>(bootloaderUnit(GetParam()));
    std::unique_ptr<IUSBHIDDevice> hid = unit->open();
    BootloaderDevice bootloader{*hid, fastTiming};
    Bytes program = VirtualUnitFirmware::systemProgram(newSystem);
    Bytes oldMemory = unit->programMemory();
};
} // namespace

TEST_P(SystemFirmwareUpdateTest, UnitComesBackInNormalModeAtTheImagesVersion)
{
    ASSERT_NE(hid, nullptr);
    EXPECT_EQ(hid->getProductID(), bootloaderModeProductId);
    std::vector<double> progress;
    const auto result = updateSystemFirmware(bootloader, hexFor(program, family()),
                                             [&](double fraction) { progress.push_back(fraction); });
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(progress, (std::vector<double>{0.0, 0.0, 2.0 / 3.0, 1.0}));

    const auto memory = VirtualUnitFirmware::fromMemory(unit->programMemory(), family());
    ASSERT_GE(memory.size(), program.size());
    EXPECT_TRUE(std::equal(program.begin(), program.end(), memory.begin()));
    EXPECT_TRUE(std::all_of(memory.begin() + long(program.size()), memory.end(), [](uint8_t b) { return b == 0xFF; }));
    // The blank rest of the memory was skipped, not sent.
    const size_t packetBytes = 56;
    const size_t programmedBytes = VirtualUnitFirmware::toMemory(program, family()).size();
    // Rounds up to whole packets: 113 bytes give (113 + 55) / 56 = 3, the last packet carrying a
    // single byte. The memory form is measured, not the program, as that is what is sent.
    EXPECT_EQ(countCommands(*unit, programCommand), (programmedBytes + packetBytes - 1) / packetBytes);
    EXPECT_EQ(countCommands(*unit, eraseCommand), 1u);

    // A successful update ends in a reset, which takes the unit off the bus, so a new device has
    // to be opened once it is back.
    ASSERT_TRUE(waitUntilOnBus(*unit));
    EXPECT_EQ(unit->mode(), VirtualUnitMode::Normal);
    auto device = unit->open();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getProductID(), normalModeProductId);
    VersionInfo versions;
    {
        VelorixUSBPacketIO io(*device, 50);
        VelorixProtocol protocol(io);
        for (int i = 0; i < 2000 && protocol.getState() != LinkState::Open; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(protocol.getVersion(versions).ok);
    }
    EXPECT_EQ(versions.system, newSystem);
}

TEST_P(SystemFirmwareUpdateTest, QueryThatNeverAnswersLeavesTheUnitUntouched)
{
    unit->dropQueryNth(1);
    const auto result = updateSystemFirmware(bootloader, hexFor(program, family()));
    EXPECT_FALSE(result.ok);
    EXPECT_STREQ(result.message, "PIC update failed!");
    EXPECT_EQ(countCommands(*unit, eraseCommand), 0u);
    EXPECT_EQ(unit->programMemory(), oldMemory);
    EXPECT_EQ(unit->mode(), VirtualUnitMode::Bootloader);
}

TEST_P(SystemFirmwareUpdateTest, QueryAfterEraseThatNeverAnswersFails)
{
    // The second query follows the erase and serves as the wait for it. Without its answer the
    // update must stop with no packet programmed and no reset sent.
    unit->dropQueryNth(2);
    EXPECT_FALSE(updateSystemFirmware(bootloader, hexFor(program, family())).ok);
    EXPECT_EQ(countCommands(*unit, programCommand), 0u);
    EXPECT_EQ(countCommands(*unit, resetCommand), 0u);
}

TEST_P(SystemFirmwareUpdateTest, ReadBackMismatchFailsWithoutReset)
{
    // The third read-back returns altered data, though the programming itself went through.
    // Withholding the reset keeps the unit in its bootloader instead of starting a doubtful
    // program.
    unit->corruptGetDataNth(3);
    const auto result = updateSystemFirmware(bootloader, hexFor(program, family()));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(logs.contains("Failed verify at address"));
    EXPECT_EQ(countCommands(*unit, resetCommand), 0u);
    EXPECT_TRUE(unit->isOnBus());
    EXPECT_EQ(unit->mode(), VirtualUnitMode::Bootloader);
}

TEST_P(SystemFirmwareUpdateTest, ResetIntoBootloaderAgainBringsBackTheBootloader)
{
    unit->resetIntoBootloaderAgain();
    // The update still counts as successful: its result covers the work up to the reset, not the
    // mode in which the unit comes back.
    ASSERT_TRUE(updateSystemFirmware(bootloader, hexFor(program, family())).ok);
    ASSERT_TRUE(waitUntilOnBus(*unit));
    EXPECT_EQ(unit->mode(), VirtualUnitMode::Bootloader);
    auto device = unit->open();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getProductID(), bootloaderModeProductId);
    EXPECT_EQ(unit->versions().system, oldSystem);
}

TEST_P(SystemFirmwareUpdateTest, ImageWithoutAVersionKeepsTheUnitInItsBootloader)
{
    // These bytes carry no version for the unit to find. Writing and verifying them succeeds, so
    // it is the mode after the restart that shows the image was not started.
    Bytes foreign(4096, 0x42);
    ASSERT_TRUE(updateSystemFirmware(bootloader, hexFor(foreign, family())).ok);
    ASSERT_TRUE(waitUntilOnBus(*unit));
    EXPECT_EQ(unit->mode(), VirtualUnitMode::Bootloader);
}

TEST_P(SystemFirmwareUpdateTest, UnitVanishingMidwayFails)
{
    unit->vanishAfter(20);
    EXPECT_FALSE(updateSystemFirmware(bootloader, hexFor(program, family())).ok);
}

INSTANTIATE_TEST_SUITE_P(Family, SystemFirmwareUpdateTest, ::testing::Values(uint8_t(1), uint8_t(2)),
                         [](const auto& testCase) { return "Family" + std::to_string(int(testCase.param)); });

TEST(VirtualUnitBootloaderTest, UserCanRestartTheUnitIntoItsBootloader)
{
    VirtualUnitConfig config;
    config.controllerRestartMs = 20;
    VirtualUnit unit(config);
    EXPECT_EQ(unit.productId(), normalModeProductId);
    auto normal = unit.open();
    unit.restartIntoBootloader();
    // A device opened before the restart is dead afterwards, even though the unit object is the
    // same, so a new one has to be opened.
    EXPECT_LT(normal->write(Bytes(65, 0).data(), 65), 0);
    ASSERT_TRUE(waitUntilOnBus(unit));
    auto device = unit.open();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getProductID(), bootloaderModeProductId);

    // It answers the query with its family and regions.
    Bytes query(65, 0);
    // Byte 0 of a write is the report number, so the command goes into byte 1 and the whole is 65
    // bytes. The reply has no such byte: its 64 bytes start with the command.
    query[1] = queryCommand;
    ASSERT_EQ(device->write(query.data(), query.size()), 65);
    Bytes reply(64, 0);
    ASSERT_GT(device->read(reply.data(), reply.size(), 1000), 0);
    EXPECT_EQ(reply[0], queryCommand);
    EXPECT_EQ(reply[1], 56);
    EXPECT_EQ(reply[2], 1);
    EXPECT_EQ(reply[3], 1); // program memory at 0x1000, 0x7000 addresses
    // Both numbers are four bytes with the low byte first: 00 10 00 00 is 0x1000 and 00 70 00 00
    // is 0x7000.
    EXPECT_EQ(Bytes(reply.begin() + 4, reply.begin() + 12), (Bytes{0x00, 0x10, 0, 0, 0x00, 0x70, 0, 0}));
}

TEST(BuiltInReleaseTest, SystemFirmwareOfTheBuiltInArchiveUpdatesTheVirtualUnit)
{
    VelorixTest::LogCapture logs;
    VelorixData::Archive archive;
    ASSERT_TRUE(readBuiltInArchive(archive).ok);
    ASSERT_TRUE(archive.systemFirmware.has_value());
    VirtualUnit unit(bootloaderUnit(1));
    auto hid = unit.open();
    BootloaderDevice bootloader(*hid, fastTiming);
    ASSERT_TRUE(updateSystemFirmware(bootloader, *archive.systemFirmware).ok);
    ASSERT_TRUE(waitUntilOnBus(unit));
    EXPECT_EQ(unit.mode(), VirtualUnitMode::Normal);
    EXPECT_EQ(unit.versions().system, archive.versions->system);
}

// One erase of 300 ms is tried against two reply limits. With 2000 the query is answered late but
// in time, and the elapsed time shows that the erase was waited for. With 100 the update gives up
// before programming.
TEST(SlowEraseTest, QueryAfterTheEraseWaitsForItWithinTheReplyLimit)
{
    VelorixTest::LogCapture logs;
    auto config = bootloaderUnit(1);
    config.bootloaderEraseMs = 300;
    const auto hex = hexFor(VirtualUnitFirmware::systemProgram(newSystem), 1);
    {
        VirtualUnit unit(config);
        auto hid = unit.open();
        BootloaderDevice bootloader(*hid, {2000, 0});
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(updateSystemFirmware(bootloader, hex).ok);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    }
    VirtualUnit unit(config);
    auto hid = unit.open();
    BootloaderDevice impatient(*hid, {100, 0});
    EXPECT_FALSE(updateSystemFirmware(impatient, hex).ok);
    EXPECT_EQ(countCommands(unit, programCommand), 0u);
}

// One program per unit: the file locks behind a claim, who holds them, and
// the device manager's refusal while another program holds the unit.
#include "DeviceClaim.h"
#include "ExclusiveFileLock.h"
#include "HidApiBackend.h"
#include "USBDeviceManager.h"
#include "VirtualHidBackend.h"
#include "VirtualUnit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifdef __linux__
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace Velorix;

namespace
{
class DeviceClaimTest : public testing::Test
{
protected:
    DeviceClaimTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("velorix-claim-" + std::to_string(ExclusiveFileLock::thisProcessId()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~DeviceClaimTest() override { std::filesystem::remove_all(folder); }

    std::string file(const char* name) const { return (folder / name).string(); }

    // Another program's claim, as far as this process's claims can tell:
    // a lock of its own on the file, outside the shared claims.
    static std::unique_ptr<ExclusiveFileLock> holdElsewhere(const std::string& path)
    {
        ExclusiveFileLock::Options options;
        options.create = true;
        options.writeOwner = true;
        auto outcome = ExclusiveFileLock::Outcome::Unavailable;
        auto lock = ExclusiveFileLock::tryLock(path, options, outcome);
        EXPECT_EQ(outcome, ExclusiveFileLock::Outcome::Locked);
        return lock;
    }

    static ExclusiveFileLock::Outcome lockOutcome(const std::string& path, bool create = false)
    {
        ExclusiveFileLock::Options options;
        options.create = create;
        auto outcome = ExclusiveFileLock::Outcome::Unavailable;
        ExclusiveFileLock::tryLock(path, options, outcome);
        return outcome;
    }

    static std::string thisProgram()
    {
        const long id = ExclusiveFileLock::thisProcessId();
        return ExclusiveFileLock::programNameOf(id) + " (process " + std::to_string(id) + ")";
    }

    std::filesystem::path folder;
};
} // namespace

TEST_F(DeviceClaimTest, ASecondLockOnAFileIsRefusedUntilTheFirstEnds)
{
    const auto path = file("unit.lock");
    auto first = holdElsewhere(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(lockOutcome(path), ExclusiveFileLock::Outcome::HeldElsewhere) << "a second descriptor, same process";
    EXPECT_EQ(ExclusiveFileLock::holderOf(path), thisProgram());
    first.reset();
    EXPECT_EQ(lockOutcome(path), ExclusiveFileLock::Outcome::Locked);
    EXPECT_EQ(lockOutcome(file("missing")), ExclusiveFileLock::Outcome::Unavailable) << "nothing made without create";
    EXPECT_FALSE(std::filesystem::exists(file("missing")));
}

TEST_F(DeviceClaimTest, HolderComesFromTheRecordWhenTheSystemCannotTell)
{
    // A record left by a holder the system does not list (another
    // machine's process table, or a system without one).
    std::ofstream(file("unit.lock")) << "VelorixEditor 4321\n";
    EXPECT_EQ(ExclusiveFileLock::holderOf(file("unit.lock")), "VelorixEditor (process 4321)");
    std::ofstream(file("damaged.lock")) << "VelorixEditor\n";
    EXPECT_EQ(ExclusiveFileLock::holderOf(file("damaged.lock")), "");
    EXPECT_EQ(DeviceClaim::refusalFor(""), "The unit is in use by another program");
}

#ifdef __linux__
TEST_F(DeviceClaimTest, TheHolderOfANodeWithoutARecordIsFoundInTheSystemsLockTable)
{
    // A device node holds no record: only the kernel's table names the holder.
    std::ofstream(file("hidraw")).flush();
    auto claim = DeviceClaim::take(file("hidraw"), false);
    ASSERT_NE(claim.claim, nullptr);
    EXPECT_EQ(std::filesystem::file_size(file("hidraw")), 0u) << "no record is written into a device";
    EXPECT_EQ(ExclusiveFileLock::holderOf(file("hidraw")), thisProgram());
}

TEST_F(DeviceClaimTest, ANodeMadeAgainAtItsPathIsClaimedAfresh)
{
    // A unit that restarts comes back as a new node, maybe at its old path,
    // while the program still holds the old node's claim.
    const auto node = file("hidraw");
    std::ofstream(node).flush();
    const auto old = DeviceClaim::take(node, false);
    ASSERT_NE(old.claim, nullptr);
    std::filesystem::remove(node);
    std::ofstream(node).flush();
    const auto again = DeviceClaim::take(node, false);
    ASSERT_NE(again.claim, nullptr);
    EXPECT_NE(again.claim, old.claim);
    EXPECT_TRUE(again.fresh);
    EXPECT_EQ(lockOutcome(node), ExclusiveFileLock::Outcome::HeldElsewhere) << "the new node is locked itself";
}

TEST_F(DeviceClaimTest, TheHidApiBackendClaimsADeviceNodeBeforeOpeningIt)
{
    // A node of its own (the null device's numbers, another inode), so no
    // other program's lock on a shared node can meet this one.
    const auto node = file("hidraw0");
    const int probe = ::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0 ? ::open(node.c_str(), O_RDONLY) : -1;
    if (probe < 0)
        GTEST_SKIP() << "no device node can be made and opened here (needs root and a folder without nodev)";
    ::close(probe);

    ExclusiveFileLock::Options options;
    auto outcome = ExclusiveFileLock::Outcome::Unavailable;
    auto other = ExclusiveFileLock::tryLock(node, options, outcome);
    ASSERT_NE(other, nullptr);
    HidApiBackend backend;
    const auto refused = backend.openClaimed(node);
    EXPECT_EQ(refused.handle, nullptr);
    EXPECT_EQ(refused.refusal, "The unit is in use by " + thisProgram());

    // (The free node is not opened here: hidapi's own open of a node that
    // is no HID device crashes inside the library.)
    other.reset();
    EXPECT_EQ(lockOutcome(node), ExclusiveFileLock::Outcome::Locked) << "the refused program keeps no lock";
}

TEST_F(DeviceClaimTest, TheInstanceLockFileIsPrivate)
{
    ExclusiveFileLock::Options options;
    options.create = true;
    options.mode = 0600;
    auto outcome = ExclusiveFileLock::Outcome::Unavailable;
    auto lock = ExclusiveFileLock::tryLock(file("velorix-editor.lock"), options, outcome);
    ASSERT_NE(lock, nullptr);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(file("velorix-editor.lock").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}
#endif

TEST_F(DeviceClaimTest, ClaimsOfOneProcessShareTheLockAndAnotherProgramIsRefused)
{
    const auto path = file("unit.lock");
    auto first = DeviceClaim::take(path, true);
    auto second = DeviceClaim::take(path, true);
    ASSERT_NE(first.claim, nullptr);
    EXPECT_EQ(second.claim, first.claim) << "the program reopening its own unit is not refused";
    EXPECT_EQ(lockOutcome(path), ExclusiveFileLock::Outcome::HeldElsewhere);
    first = {};
    EXPECT_EQ(lockOutcome(path), ExclusiveFileLock::Outcome::HeldElsewhere) << "held while any claim lives";
    second = {};
    auto other = holdElsewhere(path);
    const auto refused = DeviceClaim::take(path, true);
    EXPECT_EQ(refused.claim, nullptr);
    EXPECT_EQ(refused.refusal, "The unit is in use by " + thisProgram());
    EXPECT_TRUE(DeviceClaim::isRefusal(refused.refusal));
    other.reset();
    EXPECT_NE(DeviceClaim::take(path, true).claim, nullptr);
}

TEST_F(DeviceClaimTest, TheDeviceManagerReportsWhoHoldsTheUnitAndTakesItWhenFree)
{
    VirtualUnitConfig config;
    config.stateFolder = folder.string();
    auto unit = std::make_shared<VirtualUnit>(config);
    VirtualHidBackend backend;
    backend.attach(unit);
    backend.claimWith(VirtualHidBackend::claimFileIn(folder.string()));

    auto other = holdElsewhere(VirtualHidBackend::claimFileIn(folder.string()));
    // What the holder does to the unit meanwhile, through the folder.
    auto changed = unit->preset(3);
    changed.name = "Renamed";
    VirtualUnit(config).setPreset(3, changed);
    USBDeviceManager manager(nullptr, {{virtualUnitVendorId, normalModeProductId}}, backend);
    manager.scan();
    EXPECT_EQ(manager.getHeldDeviceCount(), 0u);
    EXPECT_EQ(manager.getRefusal(), "The unit is in use by " + thisProgram());
    manager.scan();
    EXPECT_EQ(manager.getHeldDeviceCount(), 0u) << "tried again and refused again";

    other.reset();
    manager.scan();
    EXPECT_EQ(manager.getHeldDeviceCount(), 1u);
    EXPECT_EQ(manager.getRefusal(), "");
    EXPECT_EQ(unit->preset(3).name, "Renamed") << "the unit taken over holds what the holder left";
    EXPECT_EQ(lockOutcome(VirtualHidBackend::claimFileIn(folder.string())), ExclusiveFileLock::Outcome::HeldElsewhere)
        << "the manager's device holds the claim";
}

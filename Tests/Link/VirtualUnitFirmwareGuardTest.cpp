// Firmware made for the virtual unit reaches the virtual unit only: a unit
// that does not identify itself as the virtual unit is refused before
// anything is sent to it, at the start and before each download.
#include "AttachedUnitRig.h"
#include "SmallFirmwareArchive.h"
#include "VirtualUnitFactory.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Velorix;
using namespace Velorix::Testing;
using State = VelorixEditorService::State;
using Mode = DeviceAttachment::Mode;
using Options = VelorixEditorService::RestoreOptions;
using Bytes = std::vector<uint8_t>;

namespace
{
constexpr FirmwareVersion releaseSystem{3, 4, 1, 0};
constexpr FirmwareVersion newerSystem{3, 5, 0, 0};
constexpr FirmwareVersion releaseDsp{6, 0, 0, 0};
constexpr FirmwareVersion newerDsp{6, 1, 0, 0};
const VersionInfo editorMinimum{releaseSystem, releaseDsp, -1};
const UnitIdentity realUnit{"Velorix", "VX6A012345"};

VirtualUnitConfig unitConfig(VirtualUnitMode mode = VirtualUnitMode::Normal)
{
    VirtualUnitConfig config;
    config.versions = {releaseSystem, releaseDsp, 1};
    config.dspRestartMs = 60;
    config.controllerRestartMs = 60;
    config.bootTimeMs = 20;
    config.mode = mode;
    // Plugged in by the test once the bus shows the identity it wants.
    config.startOnBus = false;
    return config;
}

// A small release for the virtual unit, marked as such.
VelorixData::Archive markedArchive(FirmwareVersion system)
{
    auto archive = smallFirmwareArchive(system, newerDsp);
    archive.presets.push_back({3, VirtualUnitFactory::contents().presets[3]});
    archive.forVirtualUnitOnly = true;
    return archive;
}

struct VirtualUnitFirmwareGuardTest : ::testing::Test
{
    std::unique_ptr<AttachedUnitRig> rig;

    // Puts the unit on the bus as `identity` shows it and waits until the
    // editor is done with it.
    void attach(const UnitIdentity& identity, VirtualUnitMode mode = VirtualUnitMode::Normal)
    {
        rig = std::make_unique<AttachedUnitRig>(unitConfig(mode), editorMinimum);
        rig->backend.setIdentity(identity);
        rig->unit->plugIn();
        ASSERT_TRUE(mode == VirtualUnitMode::Bootloader ? rig->waitSettledIn(State::UpdateRequired)
                                                        : rig->waitUntilMirrored());
        rig->listener.clear();
        rig->unit->clearHostMessages();
    }

    void expectNothingSent(const Bytes& programBefore, const std::vector<Bytes>& imagesBefore)
    {
        EXPECT_TRUE(rig->unit->hostMessages().empty());
        EXPECT_EQ(rig->unit->firmwareImages(), imagesBefore);
        EXPECT_EQ(rig->unit->programMemory(), programBefore);
        EXPECT_EQ(rig->unit->versions().system, releaseSystem);
        EXPECT_EQ(rig->unit->versions().dsp, releaseDsp);
    }
};
} // namespace

// In normal mode and in the bootloader: refused at the start with the
// message for the user, the state as it was, nothing queued, nothing sent.
TEST_F(VirtualUnitFirmwareGuardTest, MarkedArchiveIsRefusedForAUnitThatIsNotVirtual)
{
    for (const auto mode : {VirtualUnitMode::Normal, VirtualUnitMode::Bootloader})
    {
        SCOPED_TRACE(mode == VirtualUnitMode::Normal ? "normal mode" : "bootloader");
        attach(realUnit, mode);
        const auto stateBefore = rig->service.getState();
        const auto programBefore = rig->unit->programMemory();
        const auto imagesBefore = rig->unit->firmwareImages();
        for (const auto system : {releaseSystem, newerSystem})
        {
            const auto archive = markedArchive(system);
            const auto checked = rig->service.checkFirmwareTarget(archive);
            ASSERT_FALSE(checked.ok);
            EXPECT_STREQ(checked.message, VelorixEditorService::virtualUnitFirmwareRefused);

            const auto started = rig->service.beginFirmwareUpdate(archive, {true, true, true, true}, {}, {});
            ASSERT_FALSE(started.ok);
            EXPECT_STREQ(started.message, VelorixEditorService::virtualUnitFirmwareRefused);
        }
        EXPECT_FALSE(rig->service.isBusy());
        EXPECT_EQ(rig->service.getState(), stateBefore);
        // A notice of the attachment may still arrive late; the refusal
        // itself moves the service into no other state.
        for (const auto state : rig->listener.stateHistory())
            EXPECT_EQ(state, stateBefore);
        expectNothingSent(programBefore, imagesBefore);

        // The same firmware without the mark is a packager's: it starts.
        auto unmarked = markedArchive(releaseSystem);
        unmarked.forVirtualUnitOnly = false;
        EXPECT_TRUE(rig->service.checkFirmwareTarget(unmarked).ok);
        rig.reset();
    }
}

TEST_F(VirtualUnitFirmwareGuardTest, MarkedArchiveUpdatesTheVirtualUnit)
{
    attach(UnitIdentity::virtualUnit());
    const auto archive = markedArchive(releaseSystem);
    ASSERT_TRUE(rig->service.checkFirmwareTarget(archive).ok);
    DoneFlag done;
    const auto started = rig->service.beginFirmwareUpdate(archive, {true, false, false, false}, {}, done.callback());
    ASSERT_TRUE(started.ok) << started.message;
    ASSERT_TRUE(done.wait());
    ASSERT_TRUE(rig->waitSettledIn(State::Ready));
    EXPECT_EQ(rig->unit->versions().dsp, newerDsp);
    EXPECT_EQ(rig->unit->preset(3).name, archive.presets[0].preset.name);
}

// The update starts on the virtual unit and waits for its bootloader; a
// unit that is not virtual shows up in its place and is refused before
// its memory is touched.
TEST_F(VirtualUnitFirmwareGuardTest, UnitSwappedDuringTheBootloaderWaitIsRefusedBeforeProgramming)
{
    attach(UnitIdentity::virtualUnit());
    const auto programBefore = rig->unit->programMemory();
    const auto imagesBefore = rig->unit->firmwareImages();
    DoneFlag done;
    ASSERT_TRUE(rig->service.beginFirmwareUpdate(markedArchive(newerSystem), {}, {}, done.callback()).ok);
    ASSERT_TRUE(rig->waitForState(State::WaitingForBootloader));
    rig->backend.setIdentity(realUnit);
    rig->unit->restartIntoBootloader();
    ASSERT_TRUE(done.wait());
    ASSERT_TRUE(rig->waitIdle());

    EXPECT_EQ(rig->service.getState(), State::Error);
    EXPECT_EQ(rig->service.getErrorMessage(), VelorixEditorService::virtualUnitFirmwareRefused);
    EXPECT_EQ(rig->attachedMode(), Mode::Bootloader);
    EXPECT_EQ(rig->unit->programMemory(), programBefore);
    EXPECT_EQ(rig->unit->firmwareImages(), imagesBefore);
}

// The system firmware goes to the virtual unit's bootloader; the unit that
// comes back in normal mode is not the virtual unit, and gets no DSP image.
TEST_F(VirtualUnitFirmwareGuardTest, UnitSwappedAfterTheSystemUpdateGetsNoDspFirmware)
{
    attach(UnitIdentity::virtualUnit(), VirtualUnitMode::Bootloader);
    const auto imagesBefore = rig->unit->firmwareImages();
    const auto archive = markedArchive(newerSystem);
    DoneFlag done;
    ASSERT_TRUE(rig->service.beginFirmwareUpdate(archive, {}, {}, done.callback()).ok);
    // The bootloader restarts the unit once it is programmed; it is off the
    // bus for a while before it comes back.
    ASSERT_TRUE(eventually([this] { return rig->unit->versions().system == newerSystem; }));
    ASSERT_TRUE(rig->waitForMode(Mode::None));
    rig->backend.setIdentity(realUnit);
    ASSERT_TRUE(done.wait());
    ASSERT_TRUE(rig->waitIdle());

    EXPECT_EQ(rig->service.getState(), State::Error);
    EXPECT_EQ(rig->service.getErrorMessage(), VelorixEditorService::virtualUnitFirmwareRefused);
    EXPECT_EQ(rig->attachedMode(), Mode::Normal);
    EXPECT_EQ(rig->unit->firmwareImages(), imagesBefore);
    EXPECT_EQ(rig->unit->versions().dsp, releaseDsp);
}

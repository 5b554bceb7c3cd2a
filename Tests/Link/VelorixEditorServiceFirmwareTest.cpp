// Firmware update of the editor service against the virtual unit, attached
// as the editor attaches it: the unit leaves the bus after each download,
// may come back in its bootloader, and the update carries on across that.
#include "AttachedUnitRig.h"
#include "LogCapture.h"
#include "MessageType.h"
#include "SmallFirmwareArchive.h"
#include "VirtualUnitFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Velorix;
using namespace Velorix::Testing;
using State = VelorixEditorService::State;
using Mode = DeviceAttachment::Mode;
using Options = VelorixEditorService::RestoreOptions;
using Bytes = std::vector<uint8_t>;

namespace
{
constexpr FirmwareVersion oldSystem{3, 3, 0, 0};
constexpr FirmwareVersion releaseSystem{3, 4, 1, 0};
constexpr FirmwareVersion newerSystem{3, 5, 0, 0};
constexpr FirmwareVersion releaseDsp{6, 0, 0, 0};
constexpr FirmwareVersion newerDsp{6, 1, 0, 0};
const VersionInfo editorMinimum{releaseSystem, releaseDsp, -1};
constexpr Options everything{true, true, true, true};
constexpr Options nothing{};
constexpr uint8_t queryCommand = 0x02;

// Restarts and boots take a few real milliseconds, well inside the limits
// as the rig's fast clock counts them. A restart must last several of the
// rig's polls: one that no poll sees is no restart to the device manager.
VirtualUnitConfig unitConfig(int32_t subtype = 1, uint8_t family = 1)
{
    VirtualUnitConfig config;
    config.versions = {releaseSystem, releaseDsp, subtype};
    config.bootloaderFamily = family;
    config.dspRestartMs = 60;
    config.controllerRestartMs = 60;
    config.bootTimeMs = 20;
    return config;
}

VirtualUnitConfig bootloaderConfig()
{
    auto config = unitConfig();
    config.mode = VirtualUnitMode::Bootloader;
    config.versions.system = oldSystem;
    return config;
}

// A release with small DSP images and a few factory entries, so that the
// restore stays short.
VelorixData::Archive testArchive(FirmwareVersion system, uint8_t family = 1)
{
    auto archive = smallFirmwareArchive(system, newerDsp, family);
    const auto factory = VirtualUnitFactory::contents();
    archive.amps.push_back({0, factory.amps[0]});
    archive.presets.push_back({0, factory.presets[0]});
    archive.presets.push_back({5, factory.presets[5]});
    archive.cabinets.push_back({2, factory.userCabinets[2]});
    archive.globals = factory.globals;
    return archive;
}

// Collects the fractions reported to the caller.
struct ProgressLog
{
    std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<double>> values = std::make_shared<std::vector<double>>();

    VelorixEditorService::Progress callback() const
    {
        auto l = lock;
        auto v = values;
        return [l, v](double fraction)
        {
            std::lock_guard<std::mutex> guard(*l);
            v->push_back(fraction);
        };
    }
    std::vector<double> get() const
    {
        std::lock_guard<std::mutex> guard(*lock);
        return *values;
    }
};

int hostMessagesOfType(const VirtualUnit& unit, uint8_t type)
{
    const auto messages = unit.hostMessages();
    return int(std::count_if(messages.begin(), messages.end(),
                             [type](const Bytes& message) { return !message.empty() && message[0] == type; }));
}

struct VelorixEditorServiceFirmwareTest : ::testing::Test
{
    std::unique_ptr<AttachedUnitRig> rig;

    // Attaches the unit and waits until the editor is done with it.
    void attach(VirtualUnitConfig config)
    {
        const bool bootloader = config.mode == VirtualUnitMode::Bootloader;
        rig = std::make_unique<AttachedUnitRig>(std::move(config), editorMinimum);
        ASSERT_TRUE(bootloader ? rig->waitSettledIn(State::UpdateRequired) : rig->waitUntilMirrored());
        rig->listener.clear();
        rig->unit->clearHostMessages();
    }

    // Starts the update; `whenWaiting` runs once the update waits for the
    // bootloader. Returns when the update task has ended and nothing else
    // runs.
    void update(const VelorixData::Archive& archive, Options options = everything, ProgressLog progress = {},
                std::function<void()> whenWaiting = {})
    {
        DoneFlag done;
        const auto started = rig->service.beginFirmwareUpdate(archive, options, progress.callback(), done.callback());
        ASSERT_TRUE(started.ok) << started.message;
        if (whenWaiting)
        {
            ASSERT_TRUE(rig->waitForState(State::WaitingForBootloader));
            whenWaiting();
        }
        ASSERT_TRUE(done.wait());
        ASSERT_TRUE(rig->waitIdle());
    }

    // After an update that failed with its unit away: the service asks for
    // the unit instead of being in Error with nothing attached, keeps the
    // error's text, and takes the unit in afresh when it is plugged back in.
    void expectDetachedThenTakenInAgain(const char* error)
    {
        EXPECT_EQ(rig->service.getState(), State::Disconnected);
        EXPECT_EQ(rig->service.getErrorMessage(), error);
        EXPECT_EQ(rig->attachedMode(), Mode::None);
        rig->listener.clear();
        rig->unit->plugIn();
        EXPECT_TRUE(rig->waitUntilMirrored());
        EXPECT_TRUE(rig->settled());
    }

    void expectUpdatedTo(const VelorixData::Archive& archive)
    {
        const VersionInfo expected{archive.versions->system, archive.versions->dsp, rig->unit->versions().subtype};
        EXPECT_EQ(rig->service.getState(), State::Ready) << rig->service.getErrorMessage();
        EXPECT_EQ(rig->unit->versions(), expected);
        EXPECT_EQ(rig->service.getUnitVersions(), expected);
        EXPECT_EQ(rig->attachedMode(), Mode::Normal);
    }

    void restartIntoBootloader() { rig->unit->restartIntoBootloader(); }
};

// The refresh queued by the update ran after it.
void expectEndsReadyThenRefreshed(const std::vector<State>& history)
{
    ASSERT_GE(history.size(), 3u);
    EXPECT_EQ(std::vector<State>(history.end() - 3, history.end()),
              (std::vector<State>{State::Ready, State::Refreshing, State::Ready}));
}
} // namespace

TEST_F(VelorixEditorServiceFirmwareTest, SameSystemVersionUpdatesDspThenRestoresFactoryContents)
{
    VelorixTest::LogCapture logs;
    attach(unitConfig());
    auto changed = rig->unit->preset(5);
    changed.name = "Mine";
    changed.params[2] = 0.125f;
    rig->unit->setPreset(5, changed);
    auto cabinet = rig->unit->userCabinet(2);
    cabinet.name = "My cab";
    rig->unit->setUserCabinet(2, cabinet);
    const auto archive = testArchive(releaseSystem);

    ProgressLog progress;
    update(archive, everything, progress);

    expectUpdatedTo(archive);
    EXPECT_EQ(rig->unit->firmwareImages(), (std::vector<Bytes>{*archive.dspFirmwareVX6, *archive.dspFirmware2}));
    EXPECT_EQ(rig->unit->preset(5).name, archive.presets[1].preset.name);
    EXPECT_EQ(rig->unit->preset(5).params, archive.presets[1].preset.params);
    EXPECT_EQ(rig->unit->userCabinet(2), archive.cabinets[0].cabinet);
    EXPECT_EQ(rig->unit->globals(), *archive.globals);
    EXPECT_TRUE(logs.contains("WARNING: Skipping system firmware update"));
    EXPECT_EQ(hostMessagesOfType(*rig->unit, queryCommand), 0);

    const auto history = rig->listener.stateHistory();
    EXPECT_EQ(history.front(), State::UpdatingFirmware);
    EXPECT_EQ(std::count(history.begin(), history.end(), State::WaitingForBootloader), 0);
    expectEndsReadyThenRefreshed(history);
    VelorixEditorService::SlotEntry entry;
    ASSERT_TRUE(rig->service.getPresetEntry(5, entry).ok);
    EXPECT_EQ(entry.name, VelorixEditorService::sanitizeName(archive.presets[1].preset.name, 16));
    EXPECT_EQ(entry.state, VelorixEditorService::EntryState::Valid);

    // Two phases: the DSP download fills the first half, the restore the second.
    const auto fractions = progress.get();
    ASSERT_FALSE(fractions.empty());
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_GE(fractions.front(), 0.0);
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
    const auto firstRestore = std::find_if(fractions.begin(), fractions.end(), [](double f) { return f > 0.5; });
    ASSERT_NE(firstRestore, fractions.begin());
    EXPECT_DOUBLE_EQ(*(firstRestore - 1), 0.5);
    // One report per restored entry: 1 amp model, 2 presets, 1 cabinet, the globals.
    EXPECT_EQ(fractions.end() - firstRestore, 5);
}

struct AcrossTheBootloader : VelorixEditorServiceFirmwareTest, ::testing::WithParamInterface<uint8_t>
{
};

TEST_P(AcrossTheBootloader, WaitsForTheBootloaderThenUpdatesBothFirmwares)
{
    attach(unitConfig(1, GetParam()));
    const auto archive = testArchive(newerSystem, GetParam());
    ProgressLog progress;
    update(archive, nothing, progress, [this] { restartIntoBootloader(); });

    expectUpdatedTo(archive);
    const auto history = rig->listener.stateHistory();
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(history[0], State::WaitingForBootloader);
    EXPECT_EQ(history[1], State::UpdatingFirmware);
    expectEndsReadyThenRefreshed(history);
    // Three phases: the bootloader's 0, 0, 2/3, 1 come as a third of the whole.
    const auto fractions = progress.get();
    ASSERT_GE(fractions.size(), 4u);
    EXPECT_EQ(std::vector<double>(fractions.begin(), fractions.begin() + 4),
              (std::vector<double>{0.0, 0.0, 2.0 / 9.0, 1.0 / 3.0}));
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_DOUBLE_EQ(fractions.back(), 2.0 / 3.0); // nothing to restore
}

INSTANTIATE_TEST_SUITE_P(VelorixEditorServiceFirmware, AcrossTheBootloader, ::testing::Values(uint8_t(1), uint8_t(2)));

// On a real bus the handle of a restarting unit can fail some time before
// the unit leaves the device list. Meanwhile the device manager may open the
// listed path again and attach a unit that is already going; the update
// must not take that for the unit coming back, nor let its removal detach
// the service, and must end with the unit that really comes back.
struct HandleFailsBeforeTheUnitLeaves : VelorixEditorServiceFirmwareTest, ::testing::WithParamInterface<int>
{
};

TEST_P(HandleFailsBeforeTheUnitLeaves, DspUpdateFollowsTheUnitAcrossItsRestart)
{
    attach(unitConfig());
    rig->unit->failHandlesBeforeLeaving(GetParam());
    const auto archive = testArchive(releaseSystem);
    for (int run = 1; run <= 3; ++run)
    {
        SCOPED_TRACE("update " + std::to_string(run));
        auto changed = rig->unit->preset(5);
        changed.name = "Mine " + std::to_string(run);
        rig->unit->setPreset(5, changed);
        rig->unit->setGlobals({{1, float(run)}});
        rig->listener.clear();

        update(archive, everything);
        expectUpdatedTo(archive);
        EXPECT_EQ(rig->unit->preset(5).name, archive.presets[1].preset.name);
        EXPECT_EQ(rig->unit->globals(), *archive.globals);
        const auto history = rig->listener.stateHistory();
        EXPECT_EQ(std::count(history.begin(), history.end(), State::Disconnected), 0);
        expectEndsReadyThenRefreshed(history);
    }
}

INSTANTIATE_TEST_SUITE_P(VelorixEditorServiceFirmware, HandleFailsBeforeTheUnitLeaves, ::testing::Values(0, 40, 100),
                         [](const auto& param) { return "Lead" + std::to_string(param.param) + "ms"; });

TEST_F(VelorixEditorServiceFirmwareTest, StartsFromUpdateRequiredWithOnlyTheBootloaderAttached)
{
    attach(bootloaderConfig());
    ASSERT_EQ(rig->attachedMode(), Mode::Bootloader);
    const auto archive = testArchive(releaseSystem);
    update(archive, Options{true, false, false, false});

    expectUpdatedTo(archive);
    EXPECT_EQ(rig->unit->preset(0).name, archive.presets[0].preset.name);
    const auto history = rig->listener.stateHistory();
    EXPECT_EQ(std::count(history.begin(), history.end(), State::WaitingForBootloader), 0);
    expectEndsReadyThenRefreshed(history);
}

// ---------------------------------------------------------------------------
// Failures: each ends in Error with the service settled; some can be retried
// from Error and then succeed.

struct FaultCase
{
    const char* name;
    bool startInBootloader;
    FirmwareVersion archiveSystem;
    // Armed once the unit is attached, before the update starts.
    std::function<void(VirtualUnit&)> arm;
    // What the test does when the update waits for the bootloader.
    std::function<void(AttachedUnitRig&)> whenWaiting;
    const char* error;
    // Nothing of the DSP firmware was sent.
    bool dspUntouched;
    bool retrySucceeds;
    // The unit leaves the bus for good: when its removal comes before the
    // failure, or after one that awaits no return, the service ends
    // detached instead of in Error.
    bool unitLeaves = false;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

struct Faults : VelorixEditorServiceFirmwareTest, ::testing::WithParamInterface<FaultCase>
{
};

TEST_P(Faults, EndsInErrorAndSettles)
{
    const auto& c = GetParam();
    attach(c.startInBootloader ? bootloaderConfig() : unitConfig());
    if (c.arm)
        c.arm(*rig->unit);
    const auto archive = testArchive(c.archiveSystem);
    std::function<void()> whenWaiting;
    if (c.whenWaiting)
        whenWaiting = [this, &c] { c.whenWaiting(*rig); };
    update(archive, everything, {}, whenWaiting);

    // A unit that leaves for good can be detached between two reads of the
    // state, so it is read once.
    const auto state = rig->service.getState();
    if (!(c.unitLeaves && state == State::Disconnected))
    {
        EXPECT_EQ(state, State::Error);
        EXPECT_EQ(rig->service.getErrorMessage(), c.error);
    }
    if (c.dspUntouched)
    {
        EXPECT_EQ(hostMessagesOfType(*rig->unit, FIRMWARE_START), 0);
        EXPECT_EQ(rig->unit->versions().dsp, releaseDsp);
    }
    if (c.retrySucceeds)
    {
        rig->unit->clearFaults();
        update(archive);
        expectUpdatedTo(archive);
    }
    EXPECT_TRUE(rig->settled());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    VelorixEditorServiceFirmware, Faults,
    ::testing::Values(
        FaultCase{"DspDownloadRefused", false, releaseSystem, [](VirtualUnit& u) { u.nackNth(FIRMWARE_DATA, 3); },
                  {}, "Could not update DSP firmware", false, true},
        FaultCase{"CancelledWhileWaitingForBootloader", false, newerSystem, {},
                  [](AttachedUnitRig& r) { r.service.cancelAll(); }, "Could not reconnect to the device (1)", true,
                  false},
        FaultCase{"BackInTheBootloaderAfterTheSystemUpdate", false, newerSystem,
                  [](VirtualUnit& u) { u.resetIntoBootloaderAgain(); },
                  [](AttachedUnitRig& r) { r.unit->restartIntoBootloader(); }, "Could not reconnect to the device (3)",
                  true, true},
        FaultCase{"BootloaderQueryUnanswered", true, releaseSystem, [](VirtualUnit& u) { u.dropQueryNth(1); }, {},
                  "Could not update system firmware", true, true},
        FaultCase{"BootloaderReadBackCorrupted", true, releaseSystem,
                  [](VirtualUnit& u) { u.corruptGetDataNth(3); }, {}, "Could not update system firmware", true, true},
        FaultCase{"RestoreRefused", false, releaseSystem, [](VirtualUnit& u) { u.nackNth(TRANSFER_START, 1); },
                  {}, "Could not restore assets", false, false},
        // The unit is pulled out in the middle of a download: the download
        // fails and the update ends before the attachment is torn down.
        FaultCase{"UnpluggedDuringTheDspDownload", false, releaseSystem, [](VirtualUnit& u) { u.vanishAfter(12); },
                  {}, "Could not update DSP firmware", false, false, true},
        FaultCase{"UnpluggedWhileTheBootloaderPrograms", true, releaseSystem,
                  [](VirtualUnit& u) { u.vanishAfter(6); }, {}, "Could not update system firmware", true, false, true}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });
// clang-format on

// An update that fails after its unit has left ends Disconnected, asking
// for the unit, not in Error with nothing attached; the unit is taken in
// afresh when it is back.
TEST_F(VelorixEditorServiceFirmwareTest, UnitNotBackAfterTheDspDownloadEndsTheWaitDisconnected)
{
    auto config = unitConfig();
    config.dspRestartMs = 600000;
    attach(config);
    const auto sleptBefore = rig->clock.sleptMs.load();
    update(testArchive(releaseSystem));

    // 61 polls of 500 ms: the wait gives up once more than 30 s have passed.
    EXPECT_EQ(rig->clock.sleptMs.load() - sleptBefore, 30500);
    const auto refused = rig->service.beginFirmwareUpdate(testArchive(releaseSystem), everything, {}, {});
    EXPECT_FALSE(refused.ok);
    EXPECT_STREQ(refused.message, "Cannot start task while busy");
    expectDetachedThenTakenInAgain("Could not reconnect to the device (4)");
}

TEST_F(VelorixEditorServiceFirmwareTest, UnpluggedWhileWaitingForTheBootloaderThenCancelledEndsDisconnected)
{
    attach(unitConfig());
    update(testArchive(newerSystem), everything, {},
           [this]
           {
               rig->unit->unplug();
               ASSERT_TRUE(rig->waitForMode(Mode::None));
               rig->service.cancelAll();
           });

    EXPECT_EQ(rig->unit->versions().system, releaseSystem);
    expectDetachedThenTakenInAgain("Could not reconnect to the device (1)");
}

TEST_F(VelorixEditorServiceFirmwareTest, RefusedWhileRefreshing)
{
    attach(unitConfig());
    const auto archive = testArchive(releaseSystem);
    DoneFlag done;
    std::optional<Result> refused;
    // Tried from inside the refresh, when it reads the first preset name.
    rig->listener.setOnPresetEntry(
        [&](int)
        {
            if (!refused)
                refused = rig->service.beginFirmwareUpdate(archive, everything, {}, done.callback());
        });
    ASSERT_TRUE(rig->service.beginRefreshAll(nullptr).ok);
    ASSERT_TRUE(rig->waitSettledIn(State::Ready));
    rig->listener.setOnPresetEntry({});
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->ok);
    EXPECT_STREQ(refused->message, "Cannot start task while busy");
    EXPECT_FALSE(done.isSet());
    EXPECT_EQ(hostMessagesOfType(*rig->unit, FIRMWARE_START), 0);
}

// ---------------------------------------------------------------------------
// Which DSP images a unit gets, and archives refused before anything reaches
// the unit.

enum class Image
{
    VX3,
    VX6,
    Refused, // at the start, nothing sent
    NotFound // after the start, before any download
};

struct ImageCase
{
    const char* name;
    int32_t subtype; // -1: the unit reports none
    bool startInBootloader;
    FirmwareVersion archiveSystem;
    std::function<void(VelorixData::Archive&)> edit;
    Image expected;
    const char* error;
};

void PrintTo(const ImageCase& c, std::ostream* os)
{
    *os << c.name;
}

struct ImageChoice : VelorixEditorServiceFirmwareTest, ::testing::WithParamInterface<ImageCase>
{
};

TEST_P(ImageChoice, PicksTheImagesOrRefusesBeforeTouchingTheUnit)
{
    const auto& c = GetParam();
    auto config = c.startInBootloader ? bootloaderConfig() : unitConfig(std::max(c.subtype, 0));
    config.reportSubtype = c.subtype != -1;
    attach(config);
    auto archive = testArchive(c.archiveSystem);
    if (c.edit)
        c.edit(archive);
    const auto versionsBefore = rig->unit->versions();
    const auto memoryBefore = rig->unit->programMemory();

    if (c.expected == Image::Refused)
    {
        // Refused before anything is queued: the service stays as it was.
        DoneFlag done;
        const auto stateBefore = rig->service.getState();
        EXPECT_STREQ(rig->service.checkFirmwareArchive(archive).message, c.error);
        const auto refused = rig->service.beginFirmwareUpdate(archive, everything, {}, done.callback());
        EXPECT_FALSE(refused.ok);
        EXPECT_STREQ(refused.message, c.error);
        EXPECT_EQ(rig->service.getState(), stateBefore);
        EXPECT_EQ(rig->service.getErrorMessage(), "");
        EXPECT_FALSE(rig->service.isBusy());
        EXPECT_FALSE(done.isSet());
        EXPECT_TRUE(rig->unit->hostMessages().empty());
        EXPECT_EQ(rig->unit->versions(), versionsBefore);
        EXPECT_EQ(rig->unit->programMemory(), memoryBefore);
        EXPECT_TRUE(rig->settled());
        return;
    }

    update(archive, nothing);
    if (c.expected == Image::NotFound)
    {
        EXPECT_EQ(rig->service.getState(), State::Error);
        EXPECT_EQ(rig->service.getErrorMessage(), c.error);
        EXPECT_EQ(hostMessagesOfType(*rig->unit, FIRMWARE_START), 0);
        EXPECT_EQ(rig->unit->versions(), versionsBefore);
        EXPECT_TRUE(rig->settled());
        return;
    }
    EXPECT_EQ(rig->service.getState(), State::Ready) << rig->service.getErrorMessage();
    const auto& first = c.expected == Image::VX6 ? archive.dspFirmwareVX6 : archive.dspFirmwareVX3;
    EXPECT_EQ(rig->unit->firmwareImages(), (std::vector<Bytes>{*first, *archive.dspFirmware2}));
    EXPECT_EQ(rig->unit->versions().system, versionsBefore.system);
}

void dropVX3(VelorixData::Archive& a)
{
    a.dspFirmwareVX3.reset();
}
void dropVX6(VelorixData::Archive& a)
{
    a.dspFirmwareVX6.reset();
}
void dropSecond(VelorixData::Archive& a)
{
    a.dspFirmware2.reset();
}
void dropVersionText(VelorixData::Archive& a)
{
    a.versions.reset();
}
// What a backup archive holds: contents, no firmware.
void backupOnly(VelorixData::Archive& a)
{
    a.systemFirmware.reset();
    a.dspFirmwareVX3.reset();
    a.dspFirmwareVX6.reset();
    a.dspFirmware2.reset();
    a.versions.reset();
    a.presets.push_back({0, VelorixData::Preset{}});
}
// A record with a wrong checksum.
void breakHex(VelorixData::Archive& a)
{
    (*a.systemFirmware)[12] = (*a.systemFirmware)[12] == '0' ? '1' : '0';
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    VelorixEditorServiceFirmware, ImageChoice,
    ::testing::Values(
        ImageCase{"Subtype1TakesVX6", 1, false, releaseSystem, {}, Image::VX6, nullptr},
        ImageCase{"Subtype2WithoutVX6TakesVX3", 2, false, releaseSystem, dropVX6, Image::VX3, nullptr},
        ImageCase{"Subtype0TakesVX3", 0, false, releaseSystem, {}, Image::VX3, nullptr},
        ImageCase{"NoVersionTextNeverUpdatesTheSystem", 1, false, newerSystem, dropVersionText, Image::VX6, nullptr},
        ImageCase{"BrokenHexUnusedAtTheSameSystemVersion", 1, false, releaseSystem, breakHex, Image::VX6, nullptr},
        ImageCase{"Subtype2WithoutSecondImage", 2, false, releaseSystem, dropSecond, Image::Refused,
                  "DSP firmware not found"},
        ImageCase{"Subtype0WithoutVX3", 0, false, releaseSystem, dropVX3, Image::Refused, "DSP firmware not found"},
        ImageCase{"BootloaderWithoutSecondImage", -1, true, releaseSystem, dropSecond, Image::Refused,
                  "DSP firmware not found"},
        ImageCase{"BrokenHexForANewSystem", 1, false, newerSystem, breakHex, Image::Refused,
                  "The system firmware in the file is damaged"},
        ImageCase{"BrokenHexWithOnlyTheBootloader", -1, true, releaseSystem, breakHex, Image::Refused,
                  "The system firmware in the file is damaged"},
        ImageCase{"BackupOfferedAsFirmware", 1, false, releaseSystem, backupOnly, Image::Refused,
                  VelorixEditorService::notFirmware},
        // An unknown subtype passes the start with either first image; it
        // is then told apart only by the unit's answer.
        ImageCase{"UnknownSubtypeWithOnlyVX6", -1, false, releaseSystem, dropVX3, Image::NotFound,
                  "DSP firmware not found"}),
    [](const ::testing::TestParamInfo<ImageCase>& param) { return std::string(param.param.name); });
// clang-format on

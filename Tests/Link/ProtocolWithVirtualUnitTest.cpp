// The protocol end to end: real transport and reader thread, virtual unit.
#include "VirtualUnitHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

using namespace Velorix;
using namespace Velorix::Testing;

namespace
{
// These tests call VelorixProtocol against a VirtualUnit and check both what the calls return and
// what the unit then holds. LinkFixture gives each test a fresh, open link; tests that need other
// settings build their own harness. Faults are armed on the unit before the call they should hit,
// and a failed link refuses further calls until clearError. The helper here turns a null message
// into an empty string, so that errors compare by their text.
std::string text(const Result& result)
{
    return result.message != nullptr ? result.message : "";
}

struct LinkFixture : ::testing::Test
{
    // Declared first because members are initialised in order of declaration, and the two
    // references below bind to what the harness owns.
    VirtualUnitHarness link { VirtualUnitConfig {}, ProtocolTimeouts { 200, 300 } };
    VelorixProtocol& protocol = *link.protocol;
    VirtualUnit& unit = *link.unit;

    // A fatal failure here keeps the test body from running on a link that never opened.
    void SetUp() override { ASSERT_TRUE(link.waitUntilOpen()); }
};

// Sample i is (i - 1024) / 4096, which a float holds exactly, so results can be compared with ==.
// For example, sample 4 is -0.2490234375. No two samples are equal, so a lost or shifted piece of
// a transfer shows.
VelorixData::Cabinet rampCabinet(const char* name)
{
    VelorixData::Cabinet cabinet;
    for (size_t i = 0; i < cabinet.samples.size(); ++i)
        cabinet.samples[i] = float(i) / 4096.0f - 0.25f;
    cabinet.name = name;
    return cabinet;
}
} // namespace

TEST_F(LinkFixture, VersionAndProgramRequests)
{
    VersionInfo info;
    ASSERT_TRUE(protocol.getVersion(info).ok);
    EXPECT_EQ(info, unit.versions());

    ASSERT_TRUE(protocol.programChange(17).ok);
    // Starts at a value no program has, so a request that leaves it unset is noticed.
    int program = -1;
    ASSERT_TRUE(protocol.requestProgram(program).ok);
    EXPECT_EQ(program, 17);
    // Slot 128 is the working copy that the program change fills from slot 17.
    EXPECT_EQ(unit.preset(128).params, unit.preset(17).params) << "a program change loads the working copy";
}

// Everything is written before anything is read back, so a block that overwrites another one shows
// as well. The values are exact in binary, which makes comparison with == sound.
TEST_F(LinkFixture, EveryBlockTypeRoundTripsThroughTheUnit)
{
    VelorixData::Preset preset;
    preset.params = { { 0, 1.0f }, { 12, 0.5f }, { 300, -3.25f } };
    ASSERT_TRUE(protocol.writePresetData(9, preset).ok);
    // Exactly sixteen characters, which must come back without the last one cut off.
    ASSERT_TRUE(protocol.writePresetName(9, "Round Trip 16chr").ok);
    const auto cabinet = rampCabinet("Ramp 1x12");
    ASSERT_TRUE(protocol.writePresetCabinetData(9, cabinet.samples).ok);
    ASSERT_TRUE(protocol.writePresetCabinetName(9, cabinet.name).ok);
    ASSERT_TRUE(protocol.writeUserCabinetData(31, cabinet.samples).ok);
    ASSERT_TRUE(protocol.writeUserCabinetName(31, cabinet.name).ok);
    ParameterSet globals { { 1, 0.75f }, { 127, 2.0f } };
    ASSERT_TRUE(protocol.writeGlobals(globals).ok);
    ASSERT_TRUE(protocol.writeAmpModelInfo(200, { 77, "Plexi Clone" }).ok);
    ASSERT_TRUE(protocol.writeCurrentCabinetData(cabinet.samples).ok);
    ASSERT_TRUE(protocol.writeCurrentCabinetName(cabinet.name).ok);

    VelorixData::Preset readBack;
    ByteString name;
    std::array<float, cabinetSampleCount> samples {};
    ASSERT_TRUE(protocol.readPresetData(9, readBack).ok);
    EXPECT_EQ(readBack.params, preset.params);
    ASSERT_TRUE(protocol.readPresetName(9, name).ok);
    EXPECT_EQ(name, "Round Trip 16chr");
    ASSERT_TRUE(protocol.readPresetCabinetData(9, samples).ok);
    EXPECT_EQ(samples, cabinet.samples);
    ASSERT_TRUE(protocol.readPresetCabinetName(9, name).ok);
    EXPECT_EQ(name, cabinet.name);
    ASSERT_TRUE(protocol.readUserCabinetData(31, samples).ok);
    EXPECT_EQ(samples, cabinet.samples);
    ASSERT_TRUE(protocol.readUserCabinetName(31, name).ok);
    EXPECT_EQ(name, cabinet.name);
    ParameterSet globalsBack;
    ASSERT_TRUE(protocol.readGlobals(globalsBack).ok);
    EXPECT_EQ(globalsBack, globals);
    AmpInfo info;
    ASSERT_TRUE(protocol.readAmpModelInfo(200, info).ok);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(info, (AmpInfo { 77, "Plexi Clone" }));
    ASSERT_TRUE(protocol.readCurrentCabinetData(samples).ok);
    EXPECT_EQ(samples, cabinet.samples);
    ASSERT_TRUE(protocol.readCurrentCabinetName(name).ok);
    EXPECT_EQ(name, cabinet.name);

    // Looks at the unit's own copy, so a mistake mirrored in writing and reading cannot hide.
    EXPECT_EQ(unit.userCabinet(31), cabinet);
}

// The model is checked on the unit, not read back through the protocol. The two sample arrays
// repeat with different periods, 7 and 5, so mixing them up would show; small whole numbers are
// exact as floats.
TEST_F(LinkFixture, AmpModelBlocksAreStoredOnTheUnit)
{
    AmpModel model;
    model.primary.params = { { 3, 0.5f } };
    model.primary.circuitA = "R1 100k C1 22n";
    model.primary.circuitB = "V1 12AX7";
    for (size_t i = 0; i < model.cabinetSamples.size(); ++i)
        model.cabinetSamples[i] = float(i % 7);
    for (size_t i = 0; i < model.impulse.size(); ++i)
        model.impulse[i] = float(i % 5);
    model.info = { 12, "Tweed Deluxe" };
    ASSERT_TRUE(protocol.beginAmpModelRestore().ok);
    ASSERT_TRUE(protocol.writeAmpModelInfo(4, model.info).ok);
    // Carries both circuit texts along with the parameters, as the comparison of the whole model
    // below requires.
    ASSERT_TRUE(protocol.writeAmpModelParams(4, model.primary).ok);
    ASSERT_TRUE(protocol.writeAmpModelData2048(4, model.cabinetSamples).ok);
    ASSERT_TRUE(protocol.writeAmpModelData1024(4, model.impulse).ok);
    EXPECT_EQ(unit.ampModel(4), model);
    EXPECT_EQ(unit.ampModelRestoreCount(), 1);
}

TEST_F(LinkFixture, DeferredStoresKeepWritesPendingUntilTheFlush)
{
    const auto cabinet = rampCabinet("Deferred");
    protocol.beginDeferredStores();
    ASSERT_TRUE(protocol.writeUserCabinetData(2, cabinet.samples).ok);
    ASSERT_TRUE(protocol.writeUserCabinetName(2, cabinet.name).ok);
    // Both writes have reported success, yet the unit still shows the old cabinet: until the
    // flush, ok does not mean stored.
    EXPECT_NE(unit.userCabinet(2), cabinet);
    // Flushed while deferral is still on; endDeferredStores comes only after the flush has
    // succeeded.
    ASSERT_TRUE(protocol.flushDeferredStores().ok);
    protocol.endDeferredStores();
    EXPECT_EQ(unit.userCabinet(2), cabinet);
}

TEST_F(LinkFixture, FaultsInTheMiddleOfTransfers)
{
    struct Case
    {
        const char* name;
        std::function<void(VirtualUnit&)> inject;
        const char* error;
    };
    // A malformed report marks the protocol failed without waking the waiter:
    // it ends with "Timeout", or, when the report beat the sender to its wait,
    // with "Disconnect/error while waiting".
    const char* malformed = "malformed";
    // Each case fails one write in its own way. The last two share the malformed pointer as a
    // marker, since their message depends on timing.
    const Case cases[] = {
        { "NACK of a data chunk", [](VirtualUnit& u) { u.nackNth(TRANSFER_DATA, 40); },
          "Got NACK during write transfer" },
        { "NACK of the end", [](VirtualUnit& u) { u.nackNth(TRANSFER_END, 1); }, "Got NACK during write transfer" },
        { "dropped reply", [](VirtualUnit& u) { u.dropReplyNth(TRANSFER_DATA, 10); }, "Timeout" },
        { "short report", [](VirtualUnit& u) { u.shortReplyNth(TRANSFER_DATA, 5); }, malformed },
        { "length mismatch", [](VirtualUnit& u) { u.mismatchedReplyNth(TRANSFER_DATA, 5); }, malformed },
    };
    const auto cabinet = rampCabinet("Faulty");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so the check below compares with what the slot held just
        // before this write.
        const auto before = unit.userCabinet(6);
        c.inject(unit);
        const auto error = text(protocol.writeUserCabinetData(6, cabinet.samples));
        // Compares pointers, not text: only the cases that were given the marker variable match.
        if (c.error == malformed)
            EXPECT_TRUE(error == "Timeout" || error == "Disconnect/error while waiting") << error;
        else
            EXPECT_EQ(error, c.error);
        EXPECT_EQ(protocol.getState(), LinkState::Failed);
        EXPECT_EQ(unit.userCabinet(6), before) << "an incomplete write is never kept";
        // Order matters for the next case: the faults go first, then the failed state, and then a
        // ping proves that the link works again. Without clearError the following calls would be
        // refused.
        unit.clearFaults();
        protocol.clearError();
        bool acknowledged = false;
        ASSERT_TRUE(protocol.ping(acknowledged).ok);
        // Checked apart from ok, because a ping without an acknowledgement also counts as a
        // successful call.
        ASSERT_TRUE(acknowledged);
    }
}

TEST_F(LinkFixture, UnitVanishingDuringAReadEndsTheWaitAndTheReader)
{
    unit.vanishAfter(20);
    VelorixData::Preset preset;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(text(protocol.readPresetData(3, preset)), "Disconnect/error while waiting");
    // The wait must end because the unit is gone, not by running out, which would give "Timeout"
    // instead.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_EQ(protocol.getState(), LinkState::Failed);
    bool acknowledged = false;
    // No clearError here: the link stays failed and the ping is refused.
    EXPECT_EQ(text(protocol.ping(acknowledged)), "Invalid state");
}

// Covers a booting unit that refuses the ping and one that stays silent. Both give ok with
// acknowledged false, and neither fails the link: the second ping works without clearError.
TEST(LinkBoot, PingIsRefusedOrUnansweredWhileTheUnitBoots)
{
    for (bool silent : { false, true })
    {
        VirtualUnitConfig config;
        config.bootTimeMs = 150;
        config.silentWhileBooting = silent;
        VirtualUnitHarness link(config, ProtocolTimeouts { 30, 300 });
        ASSERT_TRUE(link.waitUntilOpen());
        // Starts as true, so the ping itself has to set it to false.
        bool acknowledged = true;
        ASSERT_TRUE(link.protocol->ping(acknowledged).ok);
        EXPECT_FALSE(acknowledged);
        // 200 ms outlasts the 150 ms boot time.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_TRUE(link.protocol->ping(acknowledged).ok);
        EXPECT_TRUE(acknowledged);
    }
}

TEST(LinkFirmware, DspDownloadRestartsTheUnitWithTheImagesVersion)
{
    VirtualUnitConfig config;
    config.dspRestartMs = 100;
    VirtualUnitHarness link(config, ProtocolTimeouts { 200, 500 });
    ASSERT_TRUE(link.waitUntilOpen());

    // After the five letters come the version numbers 6, 1, 2 that the unit reports after its
    // restart. The resize keeps these eight bytes and appends 992 of 0x5A.
    std::vector<uint8_t> image0 { 'V', 'X', 'D', 'S', 'P', 6, 1, 2 };
    image0.resize(1000, 0x5A);
    // Parentheses give 300 bytes of 0xA5; braces would mean a list of two elements.
    const std::vector<uint8_t> image1(300, 0xA5);
    double lastProgress = 0.0;
    // Progress may repeat a value but never go back, and its last report must be exactly 1.
    ASSERT_TRUE(link.protocol->updateDspFirmware(image0, image1, [&](double p) {
        EXPECT_GE(p, lastProgress);
        lastProgress = p;
    }).ok);
    EXPECT_DOUBLE_EQ(lastProgress, 1.0);
    EXPECT_EQ(link.unit->firmwareImages(), (std::vector<std::vector<uint8_t>> { image0, image1 }));

    // The unit leaves the bus: the reader fails; a new handle reaches it once back.
    for (int i = 0; i < 100 && link.protocol->getState() != LinkState::Failed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(link.protocol->getState(), LinkState::Failed);
    // Asked only once the old link has failed, since a unit that has not left yet would also count
    // as on the bus. The loop allows about half a second for a restart of 100 ms.
    for (int i = 0; i < 100 && !link.unit->isOnBus(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(link.unit->isOnBus());

    // The objects build on each other, device, then io, then protocol, and are destroyed in
    // reverse, so none outlives what it uses.
    auto device = link.unit->open();
    ASSERT_NE(device, nullptr);
    VelorixUSBPacketIO io(*device, 100);
    VelorixProtocol protocol(io, { 200, 500 });
    for (int i = 0; i < 100 && protocol.getState() != LinkState::Open; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    VersionInfo info;
    ASSERT_TRUE(protocol.getVersion(info).ok);
    // The image names three numbers; the fourth reads as 0.
    EXPECT_EQ(info.dsp, (FirmwareVersion { 6, 1, 2, 0 }));
}

TEST_F(LinkFixture, SamplesThatAreNotFiniteNumbersAreReadAsSilence)
{
    auto cabinet = rampCabinet("Damaged");
    cabinet.samples[3] = std::numeric_limits<float>::quiet_NaN();
    cabinet.samples[700] = -std::numeric_limits<float>::infinity();
    // Set directly on the unit, so the bad samples do not depend on the write path and only
    // reading is tested.
    unit.setUserCabinet(2, cabinet);
    unit.setCurrentCabinet(cabinet);

    std::array<float, cabinetSampleCount> user {};
    std::array<float, cabinetSampleCount> current {};
    ASSERT_TRUE(protocol.readUserCabinetData(2, user).ok);
    ASSERT_TRUE(protocol.readCurrentCabinetData(current).ok);
    for (const auto* samples : {&user, &current})
    {
        EXPECT_EQ((*samples)[3], 0.0f);
        EXPECT_EQ((*samples)[700], 0.0f);
        // A good sample right beside a bad one keeps its value.
        EXPECT_EQ((*samples)[4], cabinet.samples[4]);
        EXPECT_TRUE(std::all_of(samples->begin(), samples->end(), [](float s) { return std::isfinite(s); }));
    }
}

// The firmware archive the program carries: complete, and holding exactly
// what a fresh virtual unit holds.
#include "BackupArchive.h"
#include "VelorixBootloader.h"
#include "VirtualUnit.h"
#include "VirtualUnitResponder.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Velorix;

namespace
{
// The archive is read once and shared by all tests of the suite, so a test must not change it. The
// virtual unit is an ordinary member, and since the framework builds a new fixture for each test,
// every test compares against a fresh one.
struct BuiltInArchiveTest : ::testing::Test
{
    static void SetUpTestSuite()
    {
        archive = new VelorixData::Archive;
        readResult = readBuiltInArchive(*archive);
    }
    static void TearDownTestSuite()
    {
        delete archive;
        archive = nullptr;
    }

    static VelorixData::Archive* archive;
    // Kept so that each test can first assert that reading worked; after a failure the archive's
    // contents mean nothing.
    static Result readResult;
    VirtualUnit unit;
};

VelorixData::Archive* BuiltInArchiveTest::archive = nullptr;
Result BuiltInArchiveTest::readResult;

// Sum of squares, added up in double so that many small samples are not lost to float rounding.
double energy(const float* samples, size_t count)
{
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return sum;
}
} // namespace

TEST_F(BuiltInArchiveTest, ReadsCompletelyWithTheReleasesVersionsAndFirmware)
{
    ASSERT_TRUE(readResult.ok) << readResult.message;
    ASSERT_TRUE(archive->versions.has_value());
    EXPECT_EQ(archive->versions->system, (FirmwareVersion{3, 4, 1, 0}));
    EXPECT_EQ(archive->versions->dsp, (FirmwareVersion{6, 0, 0, 0}));
    ASSERT_TRUE(archive->systemFirmware.has_value());
    EXPECT_TRUE(checkSystemFirmware(*archive->systemFirmware).ok);
    // The loop holds pointers to the optionals, which avoids copying whole images. All three must
    // be present and name the same version as the archive.
    for (const auto* image : {&archive->dspFirmwareVX3, &archive->dspFirmwareVX6, &archive->dspFirmware2})
    {
        ASSERT_TRUE(image->has_value());
        FirmwareVersion version;
        EXPECT_TRUE(VirtualUnitResponder::readDspHeader(**image, version));
        EXPECT_EQ(version, archive->versions->dsp);
    }
}

TEST_F(BuiltInArchiveTest, FactoryContentsEqualAFreshVirtualUnits)
{
    ASSERT_TRUE(readResult.ok);
    ASSERT_EQ(archive->presets.size(), size_t(presetCount));
    // Each record is looked up by its own index and not by its position, so this comparison does
    // not depend on the order of the entries.
    for (const auto& entry : archive->presets)
        EXPECT_EQ(entry.preset, unit.preset(entry.index)) << "preset " << entry.index;
    ASSERT_EQ(archive->cabinets.size(), size_t(userCabinetCount));
    for (const auto& entry : archive->cabinets)
        EXPECT_EQ(entry.cabinet, unit.userCabinet(entry.index)) << "cabinet " << entry.index;
    ASSERT_TRUE(archive->globals.has_value());
    EXPECT_EQ(*archive->globals, unit.globals());
    size_t models = 0;
    // Empty model slots have no record in the archive, so only filled slots are counted.
    for (int i = 0; i < ampModelSlotCount; ++i)
        models += unit.ampModel(i).info.isEmpty() ? 0 : 1;
    EXPECT_EQ(archive->amps.size(), models);
    for (const auto& entry : archive->amps)
        EXPECT_EQ(entry.ampModel, unit.ampModel(entry.index)) << "amp model " << entry.index;
}

TEST_F(BuiltInArchiveTest, ContentsAreNamedAndCabinetsSoundLikeCabinets)
{
    ASSERT_TRUE(readResult.ok);
    for (const auto& entry : archive->presets)
        EXPECT_FALSE(entry.preset.name.empty());
    for (const auto& entry : archive->amps)
        EXPECT_FALSE(entry.ampModel.info.name.empty());
    for (const auto& entry : archive->cabinets)
    {
        const auto& samples = entry.cabinet.samples;
        EXPECT_FALSE(entry.cabinet.name.empty());
        // Each channel decays: far more energy early than late.
        for (size_t channel = 0; channel < 2; ++channel)
        {
            // The channels lie one after the other, so channel 1 starts at half the sample count.
            const float* first = samples.data() + channel * cabinetSampleCount / 2;
            const double early = energy(first, 256);
            // Takes samples 768 to 1023 of the channel, so a channel must hold at least 1024.
            const double late = energy(first + 768, 256);
            // Rules out a nearly silent channel, which the ratio below could let through.
            EXPECT_GT(early, 0.01);
            EXPECT_GT(early, 100 * late) << entry.cabinet.name;
        }
        // Band-limited: neighbouring samples are correlated, not white noise.
        double product = 0;
        for (size_t i = 1; i < 256; ++i)
            product += double(samples[i]) * samples[i - 1];
        // Correlation of each sample with the one before: near 1 for a smooth signal and near 0
        // for white noise. A decay of 1, 0.5, 0.25 gives 0.625 / 1.3125, about 0.48. Only the
        // first channel is examined.
        EXPECT_GT(product / energy(samples.data(), 256), 0.3) << entry.cabinet.name;
    }
}

// The archive the program carries in this build is the virtual unit's
// release and says so; written and read again, the mark stays.
TEST(BuiltInArchiveMarkTest, VirtualUnitReleaseKeepsItsMarkThroughAFile)
{
    VelorixData::Archive builtIn;
    ASSERT_TRUE(readBuiltInArchive(builtIn).ok);
    EXPECT_TRUE(builtIn.forVirtualUnitOnly);

    juce::TemporaryFile file(".vxu");
    ASSERT_TRUE(writeArchiveFile(builtIn, file.getFile()).ok);
    VelorixData::Archive reread;
    ASSERT_TRUE(readArchiveFile(file.getFile(), reread).ok);
    EXPECT_TRUE(reread.forVirtualUnitOnly);

    // The same contents are written again with the mark cleared, which shows that the mark follows
    // the flag and is not derived from the firmware. Each read fills a new archive, so an earlier
    // value cannot linger.
    builtIn.forVirtualUnitOnly = false;
    ASSERT_TRUE(writeArchiveFile(builtIn, file.getFile()).ok);
    VelorixData::Archive unmarked;
    ASSERT_TRUE(readArchiveFile(file.getFile(), unmarked).ok);
    EXPECT_FALSE(unmarked.forVirtualUnitOnly);
}

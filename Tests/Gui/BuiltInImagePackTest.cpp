#include "ImageIds.h"
#include "ImagePack.h"
#include "ImagePackResource.h"
#include "ImageRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace Velorix;

namespace
{
struct ExpectedSize
{
    int firstId;
    int lastId;
    int width;
    int height;
};

// Pixel sizes the layouts call for: twice the places the pages give the
// images (the knob films hold 99 frames of the knob's place).
const ExpectedSize expectedSizes[] = {
    {1, 6, 2104, 1354},      // page backgrounds
    {7, 8, 324, 48},         // preset list rows
    {9, 9, 166, 166 * 99},   // amplifier dial, 83 x 83
    {10, 10, 146, 156 * 99}, // effect dial, 73 x 78
    {11, 24, 262, 52},       // page and File buttons, 131 x 26
    {25, 30, 36, 36},        // window buttons, 18 x 18
    {31, 32, 136, 52},       // SAVE / SAVE AS, 68 x 26
    {33, 34, 80, 80},        // signal-chain blocks, 40 x 40
    {35, 35, 366, 60},       // readout, 183 x 30
    {36, 39, 20, 26},        // readout arrows, 10 x 13
    {40, 40, 244, 60},       // short readout, 122 x 30
    {41, 43, 32, 32},        // footswitch cells, 16 x 16
    {44, 47, 20, 20},        // MIDI CC minus and plus, 10 x 10
    {48, 49, 124, 40},       // cabinet load buttons, 62 x 20
    {54, 57, 24, 30},        // preset arrows, 12 x 15
    {58, 59, 136, 52},       // the SAVE images once more
    {60, 60, 2104, 1354},    // the library page's background
    {61, 62, 262, 52},       // the library page's button
};

uint32_t wordAt(const std::vector<uint8_t>& blob, size_t at)
{
    return uint32_t(blob[at]) | uint32_t(blob[at + 1]) << 8 | uint32_t(blob[at + 2]) << 16 |
           uint32_t(blob[at + 3]) << 24;
}

void putWord(std::vector<uint8_t>& blob, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        blob.push_back(uint8_t(value >> (8 * i)));
}
} // namespace

// The ids find their images by name: each id's name is an image of the
// pack, and every image of the pack is named by an id.
TEST(BuiltInImagePackTest, EveryIdNamesAnImageOfThePackAndEveryImageHasAnId)
{
    ImagePack pack(builtInImagePackReader());
    ASSERT_TRUE(pack.loadIndex());
    std::set<std::string> named;
    for (const ImagePackName& entry : imagePackNames)
    {
        EXPECT_TRUE(pack.contains(entry.packName)) << entry.id << " " << entry.packName;
        named.insert(entry.packName);
    }
    EXPECT_EQ(named.size(), pack.size());
}

TEST(BuiltInImagePackTest, EveryIdDecodesAtItsLayoutSize)
{
    ImageRegistry registry(builtInImagePackReader());
    ASSERT_TRUE(registry.isLoaded());
    for (const auto& expected : expectedSizes)
        for (int id = expected.firstId; id <= expected.lastId; ++id)
        {
            const auto image = registry.getImage(id);
            ASSERT_TRUE(image.isValid()) << id;
            EXPECT_EQ(image.getWidth(), expected.width) << id;
            EXPECT_EQ(image.getHeight(), expected.height) << id;
        }
    for (int id : {50, 51, 52, 53}) // backup and restore: their own size, off and on alike
    {
        ASSERT_TRUE(registry.getImage(id).isValid()) << id;
        EXPECT_EQ(registry.getImage(id).getBounds(), registry.getImage(50).getBounds()) << id;
    }
    EXPECT_FALSE(registry.getImage(63).isValid());
}

TEST(BuiltInImagePackTest, PackIsWellFormed)
{
    // Header, 4-byte alignment of every blob and name, index last.
    const auto bytes = imagePackData();
    ASSERT_GT(bytes.size, 8u);
    const auto* data = static_cast<const uint8_t*>(bytes.data);
    const std::vector<uint8_t> blob(data, data + bytes.size);
    const uint32_t indexOffset = wordAt(blob, 0), count = wordAt(blob, 4);
    EXPECT_EQ(count, 60u);
    EXPECT_EQ(size_t(indexOffset) + 16 * count, blob.size());
    for (uint32_t i = 0; i < count; ++i)
    {
        const size_t entry = indexOffset + 16 * i;
        const uint32_t nameOffset = wordAt(blob, entry), dataOffset = wordAt(blob, entry + 8);
        EXPECT_EQ(nameOffset % 4, 0u);
        EXPECT_EQ(dataOffset % 4, 0u);
        EXPECT_EQ(std::memcmp(blob.data() + dataOffset, "\x89PNG", 4), 0) << i;
    }
}

TEST(ImagePackTest, DamagedLengthIsRefusedBeforeReadingIt)
{
    // One entry "a" whose data length claims 2 GiB.
    std::vector<uint8_t> blob;
    putWord(blob, 16);
    putWord(blob, 1);
    blob.insert(blob.end(), {1, 2, 3, 4, 'a', 0, 0, 0});
    putWord(blob, 12);
    putWord(blob, 1);
    putWord(blob, 8);
    putWord(blob, 0x80000000u);

    uint32_t largestRequest = 0;
    const auto memory = ImagePack::memoryReader(blob.data(), blob.size());
    ImagePack pack([&](uint32_t offset, uint32_t length, void* destination) {
        largestRequest = std::max(largestRequest, length);
        return memory(offset, length, destination);
    });
    ASSERT_TRUE(pack.loadIndex());
    std::vector<uint8_t> data;
    EXPECT_FALSE(pack.read("a", data));
    EXPECT_LT(largestRequest, 1024u);
    EXPECT_TRUE(data.empty());
}

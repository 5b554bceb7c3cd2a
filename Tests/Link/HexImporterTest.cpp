// The Intel HEX reader and the memory image it fills, against hostile text.
#include "HexImporter.h"
#include "MemoryImage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Velorix::PICLoader;

namespace
{
// The first half feeds HEX texts to HexImporter::import, collects the bytes it hands out in a map,
// and compares the outcome and, for a good import, the map with a table row. The second half
// encodes memory regions as a device's query reply, lets DeviceData::fromQueryReply decode it,
// allocates a MemoryImage from the result and checks which addresses store accepts and where each
// byte lands. The last test joins the two: store becomes the importer's callback, so its false
// results decide the outcome.
struct HexCase
{
    const char* name;
    std::string text;
    HexImporter::Outcome outcome;
    std::map<uint64_t, uint8_t> bytes; // every byte handed out, when the text imports
};

// The checksum makes the low byte of the record's sum zero: 0x1FE + 0x02 = 0x200. 255 is the
// largest count that two hex digits can hold.
std::string longRecord()
{
    // 255 data bytes 0x01 at address 0: sum = 0xFF + 255 = 0x1FE, checksum 0x02.
    std::string line = ":FF000000";
    for (int i = 0; i < 255; ++i)
        line += "01";
    return line + "02\n";
}

std::map<uint64_t, uint8_t> longRecordBytes()
{
    std::map<uint64_t, uint8_t> bytes;
    for (uint64_t i = 0; i < 255; ++i)
        bytes[i] = 1;
    return bytes;
}

// A record is a colon, count, 16-bit address, type, data and checksum. For :0100100011DE the bytes
// before the checksum add up to 0x22, and 0x100 - 0x22 = 0xDE. The extended rows reach 0x10010 in
// two ways: linear 0x0001 << 16, or segment 0x1000 * 16, each plus 0x10. HighestAddressDoesNotWrap
// steps from 0xFFFFFFFF to 0x100000000, which is why addresses are 64-bit. NulBytes passes its
// length of 14, since a string built from the bare literal would end at the first NUL.
const HexCase hexCases[] = {
    {"DataThenEndOfFile",
     ":0400100001020304E2\n:00000001FF\n",
     HexImporter::Imported,
     {{0x10, 1}, {0x11, 2}, {0x12, 3}, {0x13, 4}}},
    {"CrLfLineEnds",
     ":0400100001020304E2\r\n:00000001FF\r\n",
     HexImporter::Imported,
     {{0x10, 1}, {0x11, 2}, {0x12, 3}, {0x13, 4}}},
    {"LowerCaseDigits", ":02001000abcd76\n", HexImporter::Imported, {{0x10, 0xAB}, {0x11, 0xCD}}},
    {"LastDataLineWithoutLineFeed",
     ":0100100011DE\n:0100110022CC",
     HexImporter::Imported,
     {{0x10, 0x11}, {0x11, 0x22}}},
    {"EndOfFileWithoutLineFeed", ":0100100011DE\n:00000001FF", HexImporter::Imported, {{0x10, 0x11}}},
    {"NoEndOfFileRecord", ":0100100011DE\n", HexImporter::Imported, {{0x10, 0x11}}},
    {"EverythingAfterEndOfFileIgnored",
     ":0100100011DE\n:00000001FF\ngarbage\n:0100200099??\n",
     HexImporter::Imported,
     {{0x10, 0x11}}},
    {"ExtendedLinearAddress", ":020000040001F9\n:0100100011DE\n", HexImporter::Imported, {{0x10010, 0x11}}},
    {"ExtendedSegmentAddress", ":020000021000EC\n:0100100011DE\n", HexImporter::Imported, {{0x10010, 0x11}}},
    {"HighestAddressDoesNotWrap",
     ":02000004FFFFFC\n:02FFFF001122CD\n",
     HexImporter::Imported,
     {{0xFFFFFFFFull, 0x11}, {0x100000000ull, 0x22}}},
    {"OtherRecordTypesSkipped", ":0400000500001000E7\n:0100100011DE\n", HexImporter::Imported, {{0x10, 0x11}}},
    {"LongestRecord", longRecord(), HexImporter::Imported, longRecordBytes()},
    {"OnlyEndOfFile", ":00000001FF\n", HexImporter::NothingStored, {}},
    {"EmptyText", "", HexImporter::NothingStored, {}},
    {"WrongChecksum", ":0100100011DF\n:00000001FF\n", HexImporter::FormatError, {}},
    {"LineTooShortForItsCount", ":0400100001020304\n", HexImporter::FormatError, {}},
    {"HugeCountShortLine", ":FF00100011DE\n", HexImporter::FormatError, {}},
    {"OddLength", ":0100100011D\n", HexImporter::FormatError, {}},
    {"TenCharacters", ":00000001F\n", HexImporter::FormatError, {}},
    {"NoColon", "0100100011DE0\n", HexImporter::FormatError, {}},
    {"NonHexInCount", ":G100100011DE\n", HexImporter::FormatError, {}},
    {"NonHexInData", ":01001000X1DE\n", HexImporter::FormatError, {}},
    {"NonHexInChecksum", ":0100100011DZ\n", HexImporter::FormatError, {}},
    {"BlankLineInTheMiddle", ":0100100011DE\n\n:00000001FF\n", HexImporter::FormatError, {}},
    {"AddressRecordWithoutAddress", ":00000004FC\n:0100100011DE\n", HexImporter::FormatError, {}},
    {"NulBytes", std::string(":01001000\0\0DE\n", 14), HexImporter::FormatError, {}},
};

class HexImporterCases : public ::testing::TestWithParam<HexCase>
{
};

TEST_P(HexImporterCases, ImportsOrRejects)
{
    const auto& c = GetParam();
    std::map<uint64_t, uint8_t> bytes;
    // Copied by iterator range, so embedded NUL characters reach the importer too.
    const std::vector<uint8_t> text(c.text.begin(), c.text.end());
    const auto outcome = HexImporter::import(text,
                                             [&](uint64_t address, uint8_t value)
                                             {
                                                 // Returning true reports the byte as stored; if no
                                                 // byte is taken, the outcome is NothingStored.
                                                 bytes[address] = value;
                                                 return true;
                                             });
    EXPECT_EQ(outcome, c.outcome);
    // For other outcomes the map is not compared, so the table promises nothing about bytes handed
    // out before a bad line was met.
    if (c.outcome == HexImporter::Imported)
    {
        EXPECT_EQ(bytes, c.bytes);
    }
}

// The row's name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Text, HexImporterCases, ::testing::ValuesIn(hexCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Region i takes nine bytes from offset 3 + 9 * i: type, start, then length, both little-endian.
// 0x400 to 0x500 becomes 00 04 00 00 and 00 01 00 00. The regions and the end mark must fit in the
// reply, as the indexing is unchecked.
DeviceData layout(uint8_t family, std::vector<MemoryRegion> regions)
{
    std::array<uint8_t, DeviceData::queryReplySize> reply{};
    reply[0] = 0x02;
    reply[1] = 56;
    reply[2] = family;
    size_t at = 3;
    for (const auto& region : regions)
    {
        reply[at] = region.type;
        for (int i = 0; i < 4; ++i)
        {
            reply[at + 1 + size_t(i)] = uint8_t(region.start >> (8 * i));
            // The length is sent rather than the end, so end is the first address past the region.
            reply[at + 5 + size_t(i)] = uint8_t((region.end - region.start) >> (8 * i));
        }
        at += 9;
    }
    // Ends the region list.
    reply[at] = 0xFF;
    return DeviceData::fromQueryReply(reply);
}

MemoryImage imageOf(const DeviceData& device)
{
    MemoryImage image;
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(image.allocate(device));
    return image;
}
} // namespace

TEST(MemoryImageTest, QueryReplyGivesTheLayoutOfEachFamily)
{
    const auto family2 = layout(2, {{1, 0x400, 0x500, 0}, {3, 0xF80000, 0xF80018, 0}});
    EXPECT_EQ(family2.bytesPerAddressFlash, 2u);
    EXPECT_EQ(family2.bytesPerWordFlash, 4u);
    ASSERT_EQ(family2.regions.size(), 2u);
    // Sizes in bytes are the address span times the bytes per address: 0x100 * 2 here, 0x18 * 2
    // for the next region.
    EXPECT_EQ(family2.regions[0].byteSize, 0x200u);
    EXPECT_EQ(family2.regions[1].byteSize, 0x30u);

    const auto family1 = layout(1, {{1, 0x1000, 0x2000, 0}, {2, 0xF00000, 0xF00100, 0}, {3, 0x300000, 0x30000E, 0}});
    EXPECT_EQ(family1.bytesPerAddressFlash, 1u);
    EXPECT_EQ(family1.bytesPerWordFlash, 2u);
    EXPECT_EQ(family1.regions.size(), 3u);
    EXPECT_EQ(family1.regions[0].byteSize, 0x1000u);
}

TEST(MemoryImageTest, HugeRegionIsCutAndRefusedRatherThanAllocated)
{
    std::array<uint8_t, DeviceData::queryReplySize> reply{};
    reply[0] = 0x02;
    reply[1] = 56;
    reply[2] = 2;
    reply[3] = 1;
    reply[4] = 0x00, reply[5] = 0x10; // start 0x1000
    // A length of 0xFFFFFFFF, which is cut to 0x0FFFFFFF when the reply is decoded.
    reply[8] = 0xFF, reply[9] = 0xFF, reply[10] = 0xFF, reply[11] = 0xFF;
    reply[12] = 0xFF;
    const auto device = DeviceData::fromQueryReply(reply);
    ASSERT_EQ(device.regions.size(), 1u);
    EXPECT_EQ(device.regions[0].end - device.regions[0].start, 0x0FFFFFFFu);
    MemoryImage image;
    EXPECT_FALSE(image.allocate(device));
}

TEST(MemoryImageTest, BytesLandWhereTheirFamilyPutsThem)
{
    auto image = imageOf(layout(2, {{1, 0x400, 0x500, 0}}));
    // HEX address 0x801 is device address 0x400, second byte.
    EXPECT_TRUE(image.store(0x801, 0xAB));
    // The region starts at HEX address 0x400 * 2 = 0x800, so 0x806 is offset 6.
    EXPECT_TRUE(image.store(0x806, 0xCD));
    EXPECT_EQ(image.bytes(0)[1], 0xAB);
    EXPECT_EQ(image.bytes(0)[6], 0xCD);
    // Bytes that were never stored read as 0xFF.
    EXPECT_EQ(image.bytes(0)[0], 0xFF);
    // Below, above and far above the region: dropped.
    EXPECT_FALSE(image.store(0x7FF, 1));
    // The region's 0x200 bytes end at 0x9FF, so 0xA00 is the first address past it.
    EXPECT_FALSE(image.store(0xA00, 1));
    // Cut to 32 bits this would be 0x801, a valid address, so the comparison must use all 64 bits.
    EXPECT_FALSE(image.store(0x100000801ull, 1));
}

TEST(MemoryImageTest, RegionAtAddressZeroTakesNothing)
{
    auto image = imageOf(layout(1, {{1, 0, 0x100, 0}, {3, 0x300000, 0x30000E, 0}}));
    EXPECT_FALSE(image.store(0x10, 1));
    EXPECT_TRUE(image.store(0x300001, 7));
    // The region at zero still counts in the numbering: the second region keeps index 1.
    EXPECT_EQ(image.bytes(1)[1], 7);
}

TEST(MemoryImageTest, TextWhoseBytesMissEveryRegionStoresNothing)
{
    auto image = imageOf(layout(1, {{1, 0x1000, 0x2000, 0}}));
    const std::string text = ":0100100011DE\n:00000001FF\n"; // address 0x10
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(HexImporter::import(bytes, [&](uint64_t h, uint8_t v) { return image.store(h, v); }),
              HexImporter::NothingStored);
}

// The bootloader's packet layer on a scripted device: the exact reports it
// writes and how it takes replies apart.
#include "Comm.h"
#include "LogCapture.h"
#include "PICLoaderHIDDevice.h"
#include "ScriptedHidDevice.h"
#include "VelorixBootloader.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace Velorix;
using namespace Velorix::PICLoader;
using VelorixTest::ScriptedHidDevice;
using Bytes = std::vector<uint8_t>;

namespace
{
// Also expected back in hid.lastReadTimeoutMs, which shows that the timeout given to Comm reaches
// the read itself.
constexpr int shortTimeoutMs = 50;

// The 65-byte report for `command` at `address` with `payload` right-aligned.
Bytes report(uint8_t command, uint32_t address = 0, const Bytes& payload = {}, int count = -1)
{
    // Byte 0 stays 0 as the HID report ID, so command, address and count sit one place later here
    // than in the 64-byte replies.
    Bytes bytes(65, 0);
    bytes[1] = command;
    // The address goes out lowest byte first: 0x1038 becomes 38 10 00 00 in bytes 2 to 5.
    for (int i = 0; i < 4; ++i)
        bytes[2 + size_t(i)] = uint8_t(address >> (8 * i));
    // The count can differ from the payload's length. A GET_DATA request asks for 56 bytes with no
    // payload, and the report that skips a blank packet carries 56 bytes with a count of 0.
    bytes[6] = uint8_t(count < 0 ? int(payload.size()) : count);
    // A payload of 4 bytes lands in bytes 61 to 64. With more than 58 bytes it would run over the
    // count and the address.
    std::copy(payload.begin(), payload.end(), bytes.end() - long(payload.size()));
    return bytes;
}

// Up to 256 bytes all differ, so a chunk taken from the wrong offset shows up in a comparison.
// Beyond that the values wrap round.
Bytes counting(size_t count, uint8_t first = 0)
{
    Bytes bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// Built without a report ID, so the command is byte 0 and the count byte 5. The data is
// right-aligned and may be at most 58 bytes long before it reaches the header.
Bytes getDataReply(uint32_t address, const Bytes& data)
{
    Bytes bytes(64, 0);
    bytes[0] = GET_DATA;
    for (int i = 0; i < 4; ++i)
        bytes[1 + size_t(i)] = uint8_t(address >> (8 * i));
    bytes[5] = uint8_t(data.size());
    std::copy(data.begin(), data.end(), bytes.end() - long(data.size()));
    return bytes;
}

struct BootloaderCommTest : ::testing::Test
{
    // The order of the members is the order of construction: pipe is built on hid and comm on
    // pipe, so neither may move up.
    VelorixTest::LogCapture logs;
    ScriptedHidDevice hid;
    PICLoaderHIDDevice pipe{hid};
    Comm comm{pipe, shortTimeoutMs};
};
} // namespace

TEST_F(BootloaderCommTest, QuerySendsTheCommandAndReadsThirtyEightBytes)
{
    Bytes reply(64, 0);
    reply[0] = QUERY_DEVICE;
    reply[1] = 56;
    reply[2] = 1;
    reply[40] = 0x77; // beyond the part the host reads
    hid.pushReport(reply);
    Comm::QueryReply received{};
    EXPECT_EQ(comm.query(received), CommResult::Success);
    EXPECT_EQ(hid.writtenReports(), std::vector<Bytes>{report(QUERY_DEVICE)});
    EXPECT_EQ(hid.lastReadLength, 38u);
    EXPECT_EQ(hid.lastReadTimeoutMs, shortTimeoutMs);
    // The command echo stays in the received reply at index 0, so the packet size is found at
    // index 1, as it was sent.
    EXPECT_EQ(received[1], 56);
}

TEST_F(BootloaderCommTest, QueryResultsFollowTheReplyAndTheDevice)
{
    Comm::QueryReply received{};
    hid.pushReport(Bytes(64, 0x07));
    EXPECT_EQ(comm.query(received), CommResult::IncorrectCommand);
    EXPECT_EQ(comm.query(received), CommResult::IncorrectCommand); // nothing came: the cleared reply has no echo
    // A negative write result is reported as Fail, while a write of 0 bytes is reported as
    // Timeout.
    hid.setWriteResult(-1);
    EXPECT_EQ(comm.query(received), CommResult::Fail);
    hid.setWriteResult(0);
    EXPECT_EQ(comm.query(received), CommResult::Timeout);
    EXPECT_TRUE(logs.contains("Comm Error 4, origin at Comm.cpp:"));
}

TEST_F(BootloaderCommTest, FullPacketThenShortPacketThenProgramComplete)
{
    const auto data = counting(60, 1);
    // After data and size come bytes per packet, bytes per address, bytes per word and the family.
    // The end address is exclusive, so 60 bytes split into 56 at 0x1000 and 4 at 0x1000 + 56 =
    // 0x1038.
    EXPECT_EQ(comm.program(0x1000, 0x1000 + 60, data.data(), data.size(), 56, 1, 2, 1), CommResult::Success);
    const std::vector<Bytes> expected = {
        report(PROGRAM_DEVICE, 0x1000, Bytes(data.begin(), data.begin() + 56)),
        report(PROGRAM_DEVICE, 0x1038, Bytes(data.begin() + 56, data.end())),
        report(PROGRAM_COMPLETE),
    };
    EXPECT_EQ(hid.writtenReports(), expected);
}

TEST_F(BootloaderCommTest, ShortPacketIsPaddedToWholeWordsAfterTheData)
{
    const Bytes data = {0x11, 0x22, 0x33};
    EXPECT_EQ(comm.program(0x200, 0x203, data.data(), data.size(), 56, 1, 2, 1), CommResult::Success);
    const auto written = hid.writtenReports();
    ASSERT_EQ(written.size(), 2u);
    // Three bytes do not fill two 2-byte words, so one 0xFF is added behind them and the count
    // becomes 4. Padding in front would shift the data to wrong addresses.
    EXPECT_EQ(written[0], report(PROGRAM_DEVICE, 0x200, {0x11, 0x22, 0x33, 0xFF}));
}

TEST_F(BootloaderCommTest, PacketSizeShrinksToWholeWords)
{
    // Family 2: 4-byte words, 2 bytes per address; 58 shrinks to 56 bytes, 28 addresses.
    const auto data = counting(112);
    EXPECT_EQ(comm.program(0x400, 0x400 + 56, data.data(), data.size(), 58, 2, 4, 2), CommResult::Success);
    const auto written = hid.writtenReports();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], report(PROGRAM_DEVICE, 0x400, Bytes(data.begin(), data.begin() + 56)));
    // Data and address move at different speeds here: 56 bytes further in the buffer are 28
    // addresses, so 0x400 + 0x1C = 0x41C.
    EXPECT_EQ(written[1], report(PROGRAM_DEVICE, 0x41C, Bytes(data.begin() + 56, data.end())));
}

TEST_F(BootloaderCommTest, BlankRegionSendsOnlyProgramComplete)
{
    const Bytes data(240, 0xFF);
    EXPECT_EQ(comm.program(0x1000, 0x1000 + 240, data.data(), data.size(), 56, 1, 2, 1), CommResult::Success);
    // A packet of nothing but 0xFF counts as blank and is left out. The closing PROGRAM_COMPLETE
    // is sent all the same.
    EXPECT_EQ(hid.writtenReports(), std::vector<Bytes>{report(PROGRAM_COMPLETE)});
}

TEST_F(BootloaderCommTest, RunOfBlankPacketsCostsOneProgramComplete)
{
    Bytes data(56 * 4, 0xFF);
    data[0] = 0x10;      // packet 0
    data[56 * 3] = 0x20; // packet 3; packets 1 and 2 blank
    EXPECT_EQ(comm.program(0x1000, 0x1000 + 56 * 4, data.data(), data.size(), 56, 1, 2, 1), CommResult::Success);
    const auto written = hid.writtenReports();
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0][1], PROGRAM_DEVICE);
    // Skips packet 1: its report with command and count changed.
    EXPECT_EQ(written[1], report(PROGRAM_COMPLETE, 0x1038, Bytes(56, 0xFF), 0));
    // Packet 2 adds no report of its own, because the run was already announced at packet 1.
    // Packet 3 names its own address, 0x1000 + 3 * 56 = 0x10A8.
    EXPECT_EQ(written[2], report(PROGRAM_DEVICE, 0x10A8, Bytes(data.begin() + 56 * 3, data.end())));
    EXPECT_EQ(written[3], report(PROGRAM_COMPLETE));
}

TEST_F(BootloaderCommTest, PhantomBytesDoNotMakeAFamilyTwoPacketNonBlank)
{
    Bytes data(56, 0xFF);
    // Bytes 3, 7, 11 and so on are the last of each 4-byte word. The blank check for family 2
    // passes over them, so zeros there do not make the packet worth sending.
    for (size_t i = 3; i < data.size(); i += 4)
        data[i] = 0x00;
    EXPECT_EQ(comm.program(0x400, 0x400 + 28, data.data(), data.size(), 56, 2, 4, 2), CommResult::Success);
    EXPECT_EQ(hid.writtenReports(), std::vector<Bytes>{report(PROGRAM_COMPLETE)});
}

TEST_F(BootloaderCommTest, ProgramRefusesImpossibleArguments)
{
    const Bytes data(8, 0);
    EXPECT_EQ(comm.program(0x10, 0x14, nullptr, 0, 56, 1, 2, 1), CommResult::Fail);
    EXPECT_EQ(comm.program(0x14, 0x10, data.data(), data.size(), 56, 1, 2, 1), CommResult::Fail);
    // With zero bytes per address there is no way to turn a packet's length into a step in
    // addresses.
    EXPECT_EQ(comm.program(0x10, 0x14, data.data(), data.size(), 56, 0, 2, 1), CommResult::Fail);
    EXPECT_EQ(comm.program(0x10, 0x14, data.data(), data.size(), 3, 1, 4, 1), CommResult::Fail); // no whole word fits
    // An empty range is a success that sends nothing, not even PROGRAM_COMPLETE, as the check
    // below shows.
    EXPECT_EQ(comm.program(0x10, 0x10, data.data(), data.size(), 56, 1, 2, 1), CommResult::Success);
    EXPECT_TRUE(hid.writtenReports().empty());
}

TEST_F(BootloaderCommTest, ProgramNeverReadsPastTheData)
{
    // 0x30 addresses of two bytes each need 96 bytes; the buffer has 48.
    const auto data = counting(48, 1);
    EXPECT_EQ(comm.program(0x10, 0x40, data.data(), data.size(), 56, 2, 4, 2), CommResult::Fail);
    // 0x10 to 0x41 is 49 addresses of one byte each, one more than the buffer holds.
    EXPECT_EQ(comm.program(0x10, 0x41, data.data(), data.size(), 56, 1, 2, 1), CommResult::Fail);
    // A packet that is no whole number of addresses would let data and addresses drift apart.
    EXPECT_EQ(comm.program(0x10, 0x18, data.data(), data.size(), 6, 4, 2, 1), CommResult::Fail);
    EXPECT_TRUE(hid.writtenReports().empty());
    // 0x30 addresses of one byte use exactly 48 bytes, so a buffer that just fits is accepted.
    EXPECT_EQ(comm.program(0x10, 0x40, data.data(), data.size(), 56, 1, 2, 1), CommResult::Success);
}

TEST_F(BootloaderCommTest, FailedSendEndsProgramming)
{
    hid.setWriteResult(-1);
    const auto data = counting(60, 1);
    EXPECT_EQ(comm.program(0x1000, 0x1000 + 60, data.data(), data.size(), 56, 1, 2, 1), CommResult::Fail);
    // The device notes the report although the write fails. Neither the second packet nor
    // PROGRAM_COMPLETE follows it.
    EXPECT_EQ(hid.writtenReports().size(), 1u);
    EXPECT_TRUE(logs.contains("Error during program sending packet with address: 0x1000"));
}

TEST_F(BootloaderCommTest, GetDataAsksPacketByPacketAndTakesRightAlignedData)
{
    const auto first = counting(56, 0);
    const auto second = counting(4, 100);
    // getData runs to its end in one call, so both replies have to be queued beforehand, in the
    // order they will be asked for.
    hid.pushReport(getDataReply(0x1000, first));
    hid.pushReport(getDataReply(0x1038, second));
    Bytes buffer(60, 0);
    EXPECT_EQ(comm.getData(0x1000, 0x1000 + 60, 56, 1, buffer.data(), buffer.size()), CommResult::Success);
    // Each request asks for a full packet or for what is left, whichever is less: 56 of the 60
    // bytes, then 4.
    const std::vector<Bytes> expected = {report(GET_DATA, 0x1000, {}, 56), report(GET_DATA, 0x1038, {}, 4)};
    EXPECT_EQ(hid.writtenReports(), expected);
    // The data sits at the end of the report, so a short read like the 38 bytes of a query would
    // cut it off.
    EXPECT_EQ(hid.lastReadLength, 65u);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), buffer.begin()));
    EXPECT_TRUE(std::equal(second.begin(), second.end(), buffer.begin() + 56));
}

TEST_F(BootloaderCommTest, GetDataRefusesRepliesThatWouldNotAdvanceOrWouldOverflow)
{
    Bytes buffer(8, 0);
    hid.pushReport(getDataReply(0x1000, {})); // count 0: would ask for ever
    EXPECT_NE(comm.getData(0x1000, 0x1008, 56, 1, buffer.data(), buffer.size()), CommResult::Success);
    hid.pushReport(getDataReply(0x1000, counting(40))); // more than asked for
    EXPECT_NE(comm.getData(0x1000, 0x1008, 56, 1, buffer.data(), buffer.size()), CommResult::Success);
    // No reply is queued now. Unlike query, which reports a missing reply as IncorrectCommand,
    // getData reports it as Timeout.
    EXPECT_EQ(comm.getData(0x1000, 0x1008, 56, 1, buffer.data(), buffer.size()), CommResult::Timeout);
    EXPECT_TRUE(logs.contains("Comm::GetData: Error reading packet with address: 0x1000"));
}

TEST(BootloaderUpdateTest, QueryReplyWithoutEchoFailsTheUpdateAfterTheQueryAlone)
{
    VelorixTest::LogCapture logs;
    ScriptedHidDevice hid;
    hid.pushReport(Bytes(64, 0x01));
    BootloaderDevice device(hid, {shortTimeoutMs, 0});
    // An Intel HEX record with one byte, 0x11, for address 0x0010. The checksum makes all bytes
    // add up to zero: 01 + 00 + 10 + 00 + 11 is 0x22, and 0x22 + 0xDE is 0x100. The second line is
    // the end-of-file record.
    const std::string hex = ":0100100011DE\n:00000001FF\n";
    const auto result = updateSystemFirmware(device, Bytes(hex.begin(), hex.end()));
    EXPECT_FALSE(result.ok);
    EXPECT_STREQ(result.message, "PIC update failed!");
    EXPECT_EQ(hid.writtenReports(), std::vector<Bytes>{report(QUERY_DEVICE)});
}

TEST(BootloaderUpdateTest, InvalidHexFailsBeforeAnythingIsSent)
{
    VelorixTest::LogCapture logs;
    ScriptedHidDevice hid;
    BootloaderDevice device(hid, {shortTimeoutMs, 0});
    // The first text is the valid record with its checksum one too high, and the second has an end
    // record but no data.
    for (const std::string hex : {":0100100011DF\n:00000001FF\n", ":00000001FF\n", "", "not hex at all"})
    {
        const Bytes text(hex.begin(), hex.end());
        EXPECT_FALSE(updateSystemFirmware(device, text).ok) << hex;
        EXPECT_STREQ(checkSystemFirmware(text).message, "PIC update failed!") << hex;
    }
    EXPECT_TRUE(hid.writtenReports().empty());
    // A data record is accepted without an end-of-file record after it.
    const std::string good = ":0100100011DE";
    EXPECT_TRUE(checkSystemFirmware(Bytes(good.begin(), good.end())).ok);
}

namespace
{
// A query reply describing one program-memory region.
Bytes queryReply(uint8_t family, uint32_t start, uint32_t size, uint8_t bytesPerPacket = 56)
{
    Bytes bytes(64, 0);
    bytes[0] = QUERY_DEVICE;
    bytes[1] = bytesPerPacket;
    bytes[2] = family;
    bytes[3] = ProgramMemory;
    for (int i = 0; i < 4; ++i)
    {
        bytes[4 + size_t(i)] = uint8_t(start >> (8 * i));
        bytes[8 + size_t(i)] = uint8_t(size >> (8 * i));
    }
    // Closes the list after one region, so the zeros that follow are not part of it.
    bytes[12] = EndOfRegions;
    return bytes;
}

struct LayoutChange
{
    const char* name;
    Bytes afterErase;
};
} // namespace

// The image is laid out from the first query reply; a device that answers
// the query after the erase with another layout is not programmed at all.
TEST(BootloaderUpdateTest, LayoutChangedByTheEraseFailsBeforeProgramming)
{
    // Each entry differs in a single value from the first reply of family 0, start 0x10, size 0x30
    // and 56 bytes per packet. A comparison that left out one of them would let its entry through.
    const std::vector<LayoutChange> changes = {
        {"two bytes per address", queryReply(2, 0x10, 0x30)},
        {"larger region", queryReply(0, 0x10, 0x60)},
        {"moved region", queryReply(0, 0x20, 0x30)},
        {"larger packets", queryReply(0, 0x10, 0x30, 58)},
    };
    const std::string hex = ":0100100011DE\n:00000001FF\n";
    for (const auto& change : changes)
    {
        VelorixTest::LogCapture logs;
        ScriptedHidDevice hid;
        // The first reply answers the query before the erase and the second the one after it. The
        // erase itself takes no reply from the queue.
        hid.pushReport(queryReply(0, 0x10, 0x30));
        hid.pushReport(change.afterErase);
        BootloaderDevice device(hid, {shortTimeoutMs, 0});
        const auto result = updateSystemFirmware(device, Bytes(hex.begin(), hex.end()));
        EXPECT_FALSE(result.ok) << change.name;
        EXPECT_STREQ(result.message, "PIC update failed!") << change.name;
        const std::vector<Bytes> expected = {report(QUERY_DEVICE), report(ERASE_DEVICE), report(QUERY_DEVICE)};
        EXPECT_EQ(hid.writtenReports(), expected) << change.name;
        EXPECT_TRUE(logs.contains("Device memory layout changed after the erase")) << change.name;
    }
}

TEST(BootloaderUpdateTest, SameLayoutAfterTheEraseIsProgrammed)
{
    VelorixTest::LogCapture logs;
    ScriptedHidDevice hid;
    hid.pushReport(queryReply(0, 0x10, 0x30));
    hid.pushReport(queryReply(0, 0x10, 0x30));
    BootloaderDevice device(hid, {shortTimeoutMs, 0});
    const std::string hex = ":0100100011DE\n:00000001FF\n";
    EXPECT_FALSE(updateSystemFirmware(device, Bytes(hex.begin(), hex.end())).ok); // nothing answers the verify
    const auto written = hid.writtenReports();
    // Reports 0 to 2 are query, erase and query, so programming starts at index 3. The verify may
    // add requests at the end, hence at least five.
    ASSERT_GE(written.size(), 5u);
    // The region of 0x30 bytes fits into one 56-byte packet. It starts at 0x10, so the record's
    // byte for that address is first, and bytes the file does not mention stay 0xFF.
    Bytes payload(48, 0xFF);
    payload[0] = 0x11;
    EXPECT_EQ(written[3], report(PROGRAM_DEVICE, 0x10, payload));
    EXPECT_EQ(written[4], report(PROGRAM_COMPLETE));
}

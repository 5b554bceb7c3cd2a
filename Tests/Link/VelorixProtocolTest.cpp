/*
 * Drives a VelorixProtocol against a scripted transport and checks the messages it sends, the
 * results it returns and whether it ends up Open or Failed. The fixture links three parts: the
 * protocol sends through ScriptedPacketIO, which passes the message to the current responder and
 * feeds the replies back. By default that responder is a MiniUnit that behaves well. Tests swap it
 * to provoke a refusal, silence or an odd reply, then inspect the log of sent messages. A Failed
 * protocol turns down later exchanges, so tests that go on after a failure call clearError()
 * first.
 */
#include "BsdChecksum.h"
#include "DataPacking.h"
#include "ScriptedPacketIO.h"
#include "VelorixProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

using namespace Velorix;
using namespace Velorix::Testing;
using Bytes = std::vector<uint8_t>;

namespace
{
// Keeps the tests that depend on silence quick. The unanswered ping test also uses pingMs as its
// lower bound.
constexpr ProtocolTimeouts fastTimeouts { 50, 100 };

// A minimal unit for exact-wire tests: answers block reads with `readData`
// (in 62-byte chunks), acknowledges everything a write or store sends.
struct MiniUnit
{
    Bytes readData;
    // Next byte of readData to send. A READ_REQUEST sets it back to 0, so one unit can serve
    // several reads.
    size_t readOffset = 0;
    // True from a READ_REQUEST until TRANSFER_END is sent. It separates an ACK that asks for the
    // next chunk from one that gets no reply.
    bool reading = false;

    // Returns the replies to one sent message. A read advances by the caller's ACKs: with 68 bytes
    // in readData, the ACK of TRANSFER_START brings 62 bytes, the second ACK brings 6 and the
    // third brings TRANSFER_END. With readData empty, the first ACK already ends the transfer.
    std::vector<Bytes> operator()(const Bytes& m)
    {
        switch (m[0])
        {
            case READ_REQUEST:
                reading = true;
                readOffset = 0;
                return { message(TRANSFER_START) };
            case ACK:
                if (!reading)
                    return {};
                if (readOffset < readData.size())
                {
                    // 62 is a 64-byte report less its type and length bytes; the last chunk may be
                    // shorter.
                    const size_t chunk = std::min<size_t>(62, readData.size() - readOffset);
                    Bytes payload(readData.begin() + long(readOffset), readData.begin() + long(readOffset + chunk));
                    readOffset += chunk;
                    return { message(TRANSFER_DATA, payload) };
                }
                reading = false;
                return { message(TRANSFER_END) };
            // Silence here is deliberate: a firmware download has to succeed without an answer to
            // FIRMWARE_END.
            case SET_PARAMETER:
            case FIRMWARE_END:
                return {};
            default:
                return { message(ACK) };
        }
    }
};

// Member order matters: the responder inside io calls unit, and protocol is built on io. They are
// constructed in this order and destroyed in reverse, so nothing outlives what it uses.
struct ProtocolFixture : ::testing::Test
{
    MiniUnit unit;
    ScriptedPacketIO io { [this](const Bytes& m) { return unit(m); } };
    VelorixProtocol protocol { io, fastTimeouts };

    // The responder stays in force until replaced, so one that captures locals by reference must
    // not be called after they go out of scope.
    void respondWith(ScriptedPacketIO::Responder responder) { io.setResponder(std::move(responder)); }
    // Checks both values, because a ping returns ok even when the unit refuses it or stays silent.
    bool usable()
    {
        bool acknowledged = false;
        return protocol.ping(acknowledged).ok && acknowledged;
    }
};

// Maps a null message to "", since building a std::string from a null pointer is undefined.
std::string text(const Result& result)
{
    return result.message != nullptr ? result.message : "";
}
} // namespace

TEST_F(ProtocolFixture, PingReportsAckNackAndSilenceWithoutFailing)
{
    struct Case
    {
        std::vector<Bytes> replies;
        bool acknowledged;
    };
    for (const Case& c : { Case { { message(ACK) }, true }, Case { { message(NACK) }, false }, Case { {}, false } })
    {
        respondWith([&](const Bytes&) { return c.replies; });
        // Starts at the opposite of the expected value, so a ping that leaves its output untouched
        // fails the test.
        bool acknowledged = !c.acknowledged;
        auto result = protocol.ping(acknowledged);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(acknowledged, c.acknowledged);
        EXPECT_EQ(protocol.getState(), LinkState::Open);
    }
    EXPECT_EQ(io.sentOfType(PING).front(), message(PING));
}

// Checks a lower bound only, so a slow machine cannot break it. It proves that the protocol waits
// for a late reply instead of giving up early.
TEST_F(ProtocolFixture, UnansweredPingWaitsForThePingTimeout)
{
    respondWith([](const Bytes&) { return std::vector<Bytes> {}; });
    bool acknowledged = true;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(protocol.ping(acknowledged).ok);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(fastTimeouts.pingMs));
    EXPECT_FALSE(acknowledged);
}

TEST_F(ProtocolFixture, VersionReplyDecoding)
{
    struct Case
    {
        Bytes payload;
        // Null when the reply has to decode; the subtype is compared only in that case.
        const char* error;
        int subtype;
    };
    const Case cases[] = {
        { { 0xB5, 3, 4, 1, 6, 0, 0 }, nullptr, -1 },
        { { 0xB5, 3, 4, 1, 6, 0, 0, 5 }, nullptr, -1 },
        { { 0xB5, 3, 4, 1, 6, 0, 0, 2 }, nullptr, 2 },
        { { 0xB5, 3, 4, 1, 6, 0, 0, 0 }, nullptr, 0 },
        { { 0xB5, 3, 4, 1, 6, 0 }, "Malformed version response", -1 },
        { { 0xB4, 3, 4, 1, 6, 0, 0 }, "Malformed version response", -1 },
    };
    for (const auto& c : cases)
    {
        respondWith([&](const Bytes&) { return std::vector<Bytes> { message(ACK, c.payload) }; });
        VersionInfo info;
        auto result = protocol.getVersion(info);
        if (c.error != nullptr)
        {
            EXPECT_EQ(text(result), c.error);
            continue;
        }
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(info.system, (FirmwareVersion { 3, 4, 1, 0 }));
        EXPECT_EQ(info.dsp, (FirmwareVersion { 6, 0, 0, 0 }));
        EXPECT_EQ(info.subtype, c.subtype);
    }
    respondWith([](const Bytes&) { return std::vector<Bytes> { message(NACK) }; });
    VersionInfo info;
    EXPECT_EQ(text(protocol.getVersion(info)), "Got NACK for version request");
    EXPECT_EQ(protocol.getState(), LinkState::Open) << "version failures never mark the protocol failed";
}

TEST_F(ProtocolFixture, RefusedProgramChangeFailsEveryLaterExchangeUntilCleared)
{
    respondWith([](const Bytes&) { return std::vector<Bytes> { message(NACK) }; });
    EXPECT_EQ(text(protocol.programChange(5)), "Got NACK for program change");
    EXPECT_EQ(io.sentOfType(PROGRAM_CHANGE).front(), message(PROGRAM_CHANGE, { 5 }));
    EXPECT_EQ(protocol.getState(), LinkState::Failed);
    // Entering the failed state also resets the transport.
    EXPECT_GE(io.resets, 1);

    // The unit answers normally again, so the "Invalid state" below comes from the protocol's own
    // Failed state, which lasts until clearError().
    respondWith([this](const Bytes& m) { return unit(m); });
    bool acknowledged = false;
    EXPECT_EQ(text(protocol.ping(acknowledged)), "Invalid state");
    protocol.clearError();
    EXPECT_TRUE(usable());
}

TEST_F(ProtocolFixture, ProgramRequestAndTimeouts)
{
    // The second payload byte is ignored: the program number is the first byte alone.
    respondWith([](const Bytes&) { return std::vector<Bytes> { message(PROGRAM, { 42, 9 }) }; });
    int program = -1;
    ASSERT_TRUE(protocol.requestProgram(program).ok);
    EXPECT_EQ(program, 42);

    respondWith([](const Bytes&) { return std::vector<Bytes> { message(NACK) }; });
    EXPECT_EQ(text(protocol.requestProgram(program)), "Got NACK for program request");
    // A protocol left Failed would answer "Invalid state" at once and hide the timeout tested
    // next.
    protocol.clearError();

    // A reply of a type the request does not expect is never given to it.
    respondWith([](const Bytes&) { return std::vector<Bytes> { message(ACK) }; });
    EXPECT_EQ(text(protocol.requestProgram(program)), "Timeout");
    EXPECT_EQ(protocol.getState(), LinkState::Failed);
}

TEST_F(ProtocolFixture, SetParameterSendsIdAndFloatWithoutWaitingEvenWhenFailed)
{
    respondWith([](const Bytes&) { return std::vector<Bytes> { message(NACK) }; });
    // The refusal is only a means to reach Failed, where a ping would be turned down.
    protocol.programChange(1);
    ASSERT_EQ(protocol.getState(), LinkState::Failed);

    ASSERT_TRUE(protocol.setParameter(0x1234, 1.5f).ok);
    uint8_t floatBytes[4];
    const float value = 1.5f;
    std::memcpy(floatBytes, &value, 4);
    // The id goes out as four bytes, lowest first, so 0x1234 becomes 34 12 00 00. The expected
    // float bytes are copied from memory and therefore follow the byte order of the host.
    EXPECT_EQ(io.sentOfType(SET_PARAMETER).back(),
              message(SET_PARAMETER, { 0x34, 0x12, 0, 0, floatBytes[0], floatBytes[1], floatBytes[2], floatBytes[3] }));
    EXPECT_EQ(protocol.getState(), LinkState::Failed);
}

namespace
{
// The fields are atomic because a callback can come from another thread, as when the unplug thread
// below reports a lost link.
struct RecordingHandler : VelorixProtocol::Handler
{
    std::atomic<int> notifications { 0 };
    // -1 means that no state has been reported yet.
    std::atomic<int> lastState { -1 };
    std::atomic<size_t> longest { 0 };
    void linkStateChanged(LinkState state) override { lastState = int(state); }
    // Counts only lengths of 3, the payload size sent below. A notification passed on with its
    // type and length bytes would have length 5 and not count.
    void notificationReceived(const uint8_t*, size_t length) override
    {
        if (length == 3)
            ++notifications;
        longest = std::max<size_t>(longest, length);
    }
};
} // namespace

TEST_F(ProtocolFixture, ReceivedReportLengthChecks)
{
    Bytes full(64, 0);
    full[0] = NOTIFICATION;
    // The largest payload that fits: 2 header bytes + 62 = 64.
    full[1] = 62;
    io.deliverReport(full, false);
    EXPECT_EQ(protocol.getState(), LinkState::Open);

    // 63 announces one byte more than the report holds, which fails the protocol rather than being
    // cut short.
    full[1] = 63;
    io.deliverReport(full, false);
    EXPECT_EQ(protocol.getState(), LinkState::Failed);

    protocol.clearError();
    // A single byte has a type but no length byte, so it cannot be parsed.
    io.deliverReport({ ACK }, false);
    EXPECT_EQ(protocol.getState(), LinkState::Failed);

    // A transport that hands over more than a report: a message announced
    // longer than 64 bytes is malformed and goes no further.
    RecordingHandler handler;
    protocol.setHandler(&handler);
    protocol.clearError();
    Bytes oversized(70, 0x43);
    oversized[0] = NOTIFICATION;
    // 67 + 2 = 69 fits inside the 70 bytes delivered, so a check against the delivered size alone
    // would let it through. It takes the 64-byte limit to reject it.
    oversized[1] = 67;
    io.deliverReport(oversized, false);
    EXPECT_EQ(protocol.getState(), LinkState::Failed);
    EXPECT_EQ(handler.longest, 0u);
    // The handler is a local and is destroyed before the fixture's protocol, so it has to be
    // detached first.
    protocol.setHandler(nullptr);
}


TEST_F(ProtocolFixture, NotificationDuringAWaitIsForwardedAndDoesNotEndIt)
{
    RecordingHandler handler;
    protocol.setHandler(&handler);
    // Both messages answer the same request, with the notification first. The wait has to pass it
    // to the handler and carry on until PROGRAM arrives.
    respondWith([](const Bytes&) {
        return std::vector<Bytes> { message(NOTIFICATION, { 1, 2, 3 }), message(PROGRAM, { 7 }) };
    });
    int program = -1;
    ASSERT_TRUE(protocol.requestProgram(program).ok);
    EXPECT_EQ(program, 7);
    EXPECT_EQ(handler.notifications, 1);
    protocol.setHandler(nullptr);
}

TEST_F(ProtocolFixture, LinkLostWhileWaitingEndsTheExchange)
{
    RecordingHandler handler;
    protocol.setHandler(&handler);
    respondWith([](const Bytes&) { return std::vector<Bytes> {}; });
    std::thread unplug([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        io.reportState(LinkState::Failed);
    });
    // Waits of 5 seconds make the cause clear: an end within 2 seconds can only come from the
    // reported link loss, not from a timeout.
    VelorixProtocol slow(io, { 5000, 5000 });
    slow.setHandler(&handler);
    int program = -1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(text(slow.requestProgram(program)), "Disconnect/error while waiting");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    unplug.join();
    EXPECT_EQ(handler.lastState, int(LinkState::Failed));
    slow.setHandler(nullptr);
    protocol.setHandler(nullptr);
}

TEST(BsdChecksum, MatchesKnownValuesAndCoreutilsSum)
{
    const uint8_t abc[] = { 'a', 'b', 'c' };
    // The 16-bit sum is rotated right by one bit before each byte is added: 0x0061, then 0x8030 +
    // 0x62 = 0x8092, then 0x4049 + 0x63 = 0x40AC.
    EXPECT_EQ(bsdChecksum(abc, 3), 0x40AC);
    EXPECT_EQ(bsdChecksum(abc + 1, 2, bsdChecksum(abc, 1)), 0x40AC) << "checksums continue across chunks";

#ifndef _WIN32
    // `sum -r` (coreutils, so not on Windows) prints the same 16-bit
    // checksum in decimal.
    Bytes data(8192);
    // The fixed seed gives the same data on every run. Bytes come from bits 16 to 23, because the
    // low bits of such a generator repeat after short periods.
    uint32_t x = 12345;
    for (auto& b : data)
    {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    // Must be a writable array: mkstemp replaces the X characters in place, and the resulting name
    // is used below.
    char path[] = "/tmp/velorix-sum-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, data.data(), data.size()), ssize_t(data.size()));
    ::close(fd);
    FILE* pipe = popen((std::string("sum -r ") + path).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    unsigned expected = 0;
    // The command prints the checksum first and a block count after it; only the first number is
    // read.
    ASSERT_EQ(std::fscanf(pipe, "%u", &expected), 1);
    pclose(pipe);
    std::remove(path);
    EXPECT_EQ(bsdChecksum(data.data(), data.size()), expected);
#endif
}

// The 64-byte name block does not fit one message, so it goes out as 62 + 2 bytes between
// TRANSFER_START and TRANSFER_END, followed by a STORE.
TEST_F(ProtocolFixture, WriteOf64BytesSendsTwoChunksThenEndWithSizeInWords)
{
    ASSERT_TRUE(protocol.writeUserCabinetName(3, "Greenback 4x12").ok);
    auto sent = io.sentMessages();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0], message(TRANSFER_START));
    EXPECT_EQ(sent[1][0], TRANSFER_DATA);
    EXPECT_EQ(sent[1][1], 62);
    EXPECT_EQ(sent[2][1], 2);

    uint8_t block[64] = {};
    DataPacking::packCabinetNameBlock("Greenback 4x12", block);
    const uint16_t sum = bsdChecksum(block, 64);
    // After type 9 come three 16-bit values, low byte first: the index 3, the size as 64 / 4 = 16
    // words, and the checksum of the whole block rather than of the last chunk.
    EXPECT_EQ(sent[3], message(TRANSFER_END, { 9, 3, 0, 16, 0, uint8_t(sum), uint8_t(sum >> 8) }));
    EXPECT_EQ(sent[4], message(STORE, { 9, 3, 0 }));
}

TEST_F(ProtocolFixture, ReadKeepsCapacityAndWireFormat)
{
    // The unit sends 3 × 62 bytes for a 68-byte block: the first 68 are kept.
    unit.readData.assign(186, 'A');
    ByteString name;
    ASSERT_TRUE(protocol.readPresetName(130, name).ok);
    EXPECT_EQ(name, std::string(16, 'A')) << "a 16-character name from the first 64 bytes";
    EXPECT_EQ(io.sentMessages().front(), message(READ_REQUEST, { 2, 130, 0, 0, 0 }));
    EXPECT_EQ(io.sentOfType(ACK).size(), 4u) << "one ACK for the start and each data message";

    uint8_t block[68] = {};
    DataPacking::packPresetNameBlock("Clean Machine", block);
    // Arrives as 62 + 6 bytes, so the block has to be joined from two messages.
    unit.readData.assign(block, block + 68);
    ASSERT_TRUE(protocol.readPresetName(0, name).ok);
    EXPECT_EQ(name, "Clean Machine");
}

TEST_F(ProtocolFixture, ShortReadLeavesTheRestEmpty)
{
    ParameterSet params { { 1, 0.5f }, { 7, 2.0f } };
    // 512 slots of 8 bytes each, a 4-byte id and a 4-byte float.
    Bytes block(4096);
    ASSERT_TRUE(DataPacking::packParameters(params, 512, block.data()).ok);
    unit.readData.assign(block.begin(), block.begin() + 16);  // two slots and no terminator
    VelorixData::Preset preset;
    // An entry the unit does not send. It has to be gone afterwards, which shows that a read
    // replaces the set instead of merging into it.
    preset.params[99] = 1.0f;
    ASSERT_TRUE(protocol.readPresetData(4, preset).ok);
    EXPECT_EQ(preset.params, params);
}

TEST_F(ProtocolFixture, RefusalsAndWhichOfThemMarkTheProtocolFailed)
{
    struct Case
    {
        const char* name;
        // Type of the sent message that gets a NACK; the others go to the MiniUnit.
        uint8_t refusedType;
        std::function<Result(VelorixProtocol&)> operation;
        const char* error;
        // A refused write start is the one case here that leaves the protocol Open; a refusal at
        // the other steps marks it Failed.
        bool marksFailed;
    };
    ParameterSet globals { { 1, 1.0f } };
    std::array<float, cabinetSampleCount> samples {};
    const Case cases[] = {
        { "read start", READ_REQUEST, [](VelorixProtocol& p) { ByteString n; return p.readPresetName(0, n); },
          "Got NACK waiting for TRANSFER_START", true },
        { "read data", ACK, [](VelorixProtocol& p) { ByteString n; return p.readPresetName(0, n); },
          "Got unexpected NACK during read transfer", true },
        { "write start", TRANSFER_START, [&](VelorixProtocol& p) { return p.writeGlobals(globals); },
          "Got NACK waiting for TRANSFER_START", false },
        { "write chunk", TRANSFER_DATA, [&](VelorixProtocol& p) { return p.writeGlobals(globals); },
          "Got NACK during write transfer", true },
        { "write end", TRANSFER_END, [&](VelorixProtocol& p) { return p.writeUserCabinetData(1, samples); },
          "Got NACK during write transfer", true },
        { "store", STORE, [&](VelorixProtocol& p) { return p.writeGlobals(globals); },
          "Got NACK waiting for TRANSFER_START", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The previous case may have left the protocol Failed, which would block this one before
        // it sends anything.
        protocol.clearError();
        unit.readData.assign(68, 1);
        // A refused message never reaches the unit, so after the "read data" case it still counts
        // as reading. A later READ_REQUEST starts it again from offset 0.
        respondWith([&](const Bytes& m) {
            if (m[0] == c.refusedType)
                return std::vector<Bytes> { message(NACK) };
            return unit(m);
        });
        EXPECT_EQ(text(c.operation(protocol)), c.error);
        EXPECT_EQ(protocol.getState(), c.marksFailed ? LinkState::Failed : LinkState::Open);
    }
}

TEST_F(ProtocolFixture, TooManyParamsSendsNothing)
{
    VelorixData::Preset preset;
    // One more than the 512 slots of a preset block. The check has to come before the first
    // message, so that no transfer is left half done.
    for (uint32_t i = 0; i < 513; ++i)
        preset.params[i] = 0.0f;
    EXPECT_EQ(text(protocol.writePresetData(0, preset)), "Too many params");
    EXPECT_TRUE(io.sentMessages().empty());
}

TEST_F(ProtocolFixture, DeferredStoresAreFlushedOncePerTypeInTypeOrder)
{
    VelorixData::Preset preset;
    preset.params[3] = 0.25f;
    protocol.beginDeferredStores();
    ASSERT_TRUE(protocol.writePresetData(1, preset).ok);
    ASSERT_TRUE(protocol.writePresetData(2, preset).ok);
    ASSERT_TRUE(protocol.writePresetName(1, "Lead").ok);
    EXPECT_TRUE(io.sentOfType(STORE).empty());
    ASSERT_TRUE(protocol.flushDeferredStores().ok);
    // Three writes touched two types, so two stores go out, lowest type first. Index 0xFFFF takes
    // the place of the single preset numbers 1 and 2.
    EXPECT_EQ(io.sentOfType(STORE),
              (std::vector<Bytes> { message(STORE, { 2, 0xFF, 0xFF }), message(STORE, { 3, 0xFF, 0xFF }) }));
    ASSERT_TRUE(protocol.flushDeferredStores().ok);
    EXPECT_EQ(io.sentOfType(STORE).size(), 2u) << "a flush clears what it stored";

    protocol.endDeferredStores();
    ASSERT_TRUE(protocol.beginAmpModelRestore().ok);
    // Outside deferred mode this STORE goes out at once, with index 0xFFFE instead of the 0xFFFF
    // used by a flush.
    EXPECT_EQ(io.sentOfType(STORE).back(), message(STORE, { 5, 0xFE, 0xFF }));
}

TEST_F(ProtocolFixture, FailedFlushKeepsTheDirtyTypes)
{
    protocol.beginDeferredStores();
    // Even an empty set marks its type as waiting to be stored.
    ASSERT_TRUE(protocol.writeGlobals({}).ok);
    respondWith([](const Bytes&) { return std::vector<Bytes> { message(NACK) }; });
    EXPECT_FALSE(protocol.flushDeferredStores().ok);
    // Without this the second flush would be turned down because of the first one's failure.
    protocol.clearError();
    respondWith([this](const Bytes& m) { return unit(m); });
    ASSERT_TRUE(protocol.flushDeferredStores().ok);
    EXPECT_EQ(io.sentOfType(STORE).back(), message(STORE, { 1, 0xFF, 0xFF }));
}

TEST_F(ProtocolFixture, CurrentCabinetWritesAreNeverStored)
{
    std::array<float, cabinetSampleCount> samples {};
    samples[0] = 1.0f;
    // The first pass writes directly and the second in deferred mode, so neither path may send a
    // STORE or leave one for the flush.
    for (bool deferred : { false, true })
    {
        if (deferred)
            protocol.beginDeferredStores();
        ASSERT_TRUE(protocol.writeCurrentCabinetData(samples).ok);
        ASSERT_TRUE(protocol.writeCurrentCabinetName("Room").ok);
    }
    ASSERT_TRUE(protocol.flushDeferredStores().ok);
    EXPECT_TRUE(io.sentOfType(STORE).empty());
    // Each of the two passes sends 133 chunks of samples and 2 of name. 133 chunks of up to 62
    // bytes mean a block of 8185 to 8246 bytes.
    EXPECT_EQ(io.sentOfType(TRANSFER_DATA).size(), 2u * (133 + 2));
}

TEST_F(ProtocolFixture, DspDownloadSendsBothImagesThenEnd)
{
    const Bytes image0(100, 0x11), image1(62, 0x22);
    std::vector<double> progress;
    ASSERT_TRUE(protocol.updateDspFirmware(image0, image1, [&](double p) { progress.push_back(p); }).ok);
    auto starts = io.sentOfType(FIRMWARE_START);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], message(FIRMWARE_START, { 0, firmwareGuardBytes[0], firmwareGuardBytes[1],
                                                   firmwareGuardBytes[2], firmwareGuardBytes[3] }));
    // Index 2 is the first payload byte, after type and length: the image number.
    EXPECT_EQ(starts[1][2], 1);
    // The 100-byte image takes 62 + 38 and the 62-byte one a single message.
    EXPECT_EQ(io.sentOfType(FIRMWARE_DATA).size(), 3u);
    EXPECT_EQ(io.sentMessages().back(), message(FIRMWARE_END));
    // Each image counts for half: 62 of 100 bytes gives 0.31, the end of image 0 gives 0.5 and the
    // end of image 1 gives 1.0. The doubles are compared exactly, so reordering the arithmetic may
    // change the last bit.
    EXPECT_EQ(progress, (std::vector<double> { 0.5 * 62 / 100, 0.5, 1.0 }));
}

TEST_F(ProtocolFixture, DspDownloadRefusals)
{
    const Bytes image(70, 1);
    respondWith([this](const Bytes& m) {
        return m[0] == FIRMWARE_START ? std::vector<Bytes> { message(NACK) } : unit(m);
    });
    EXPECT_EQ(text(protocol.updateDspFirmware(image, image)), "Got NACK for firmware start");
    EXPECT_EQ(io.sentOfType(FIRMWARE_START).size(), 1u);
    EXPECT_TRUE(io.sentOfType(FIRMWARE_END).empty());
    // A refused start aborts the download but leaves the protocol Open, unlike the refused chunk
    // below.
    EXPECT_TRUE(usable());

    int chunks = 0;
    respondWith([&](const Bytes& m) {
        // The count goes up only for FIRMWARE_DATA, because && skips the increment for other
        // types. At 70 bytes an image takes two chunks, 62 + 8.
        if (m[0] == FIRMWARE_DATA && ++chunks == 3)  // the first chunk of image 1
            return std::vector<Bytes> { message(NACK) };
        return unit(m);
    });
    EXPECT_EQ(text(protocol.updateDspFirmware(image, image)), "Got NACK during write transfer");
    EXPECT_TRUE(io.sentOfType(FIRMWARE_END).empty());
    EXPECT_EQ(protocol.getState(), LinkState::Failed);
}

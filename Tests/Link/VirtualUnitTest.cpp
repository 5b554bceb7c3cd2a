// The virtual unit driven with raw HID reports, as the host transport sends them.
#include "BsdChecksum.h"
#include "DataPacking.h"
#include "MessageType.h"
#include "VirtualHidBackend.h"
#include "ParameterCatalogue.h"
#include "VirtualUnit.h"
#include "VirtualUnitFactory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

using namespace Velorix;
using namespace Velorix::DataPacking;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

namespace
{
// Lays out a message as type byte, length byte, payload, so an empty payload gives {type, 0}. A
// 64-byte report leaves room for 62 payload bytes, the most a caller may pass on to send().
Bytes message(uint8_t type, const Bytes& payload = {})
{
    Bytes bytes{type, uint8_t(payload.size())};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// The index goes low byte first: 200 becomes C8 00, and 0xFFFF becomes FF FF. READ_REQUEST and
// TRANSFER_END begin with the same three bytes.
Bytes blockAddress(DataBlockType type, int index)
{
    return {uint8_t(type), uint8_t(index), uint8_t(index >> 8)};
}

// The helpers build on each other: send() and receive() make exchange(), which replyType() uses,
// and readBlock() and writeBlock() run whole transfers on top. They all talk through `device`, so
// a test that makes the unit leave the bus has to open a new handle before it uses them again.
struct VirtualUnitTest : ::testing::Test
{
    std::unique_ptr<VirtualUnit> unit;
    std::unique_ptr<IUSBHIDDevice> device;

    // May be called again within a test: the new unit replaces the old one, with its faults, log
    // and unstored writes, and then the handle is replaced too. A failed assertion leaves only
    // this helper, not the test that called it.
    void start(VirtualUnitConfig config = {})
    {
        unit = std::make_unique<VirtualUnit>(std::move(config));
        device = unit->open();
        ASSERT_NE(device, nullptr);
    }

    void send(uint8_t type, const Bytes& payload = {})
    {
        // A written report is 65 bytes: the report number 0, then the 64 bytes of the message and
        // its zero padding. The message is therefore copied to report + 1.
        uint8_t report[65] = {};
        const Bytes bytes = message(type, payload);
        std::copy(bytes.begin(), bytes.end(), report + 1);
        ASSERT_EQ(device->write(report, sizeof(report)), int(sizeof(report)));
    }

    // The next input report as read (empty on time-out).
    Bytes receiveReport(int timeoutMs = 1000)
    {
        // A dead handle gives a negative count and a time-out gives 0. Both come back as an empty
        // result here, so tests that must tell them apart call device->read() themselves.
        uint8_t buffer[64];
        const int n = device->read(buffer, sizeof(buffer), timeoutMs);
        return n > 0 ? Bytes(buffer, buffer + n) : Bytes{};
    }

    // The next reply message, trimmed to its announced length.
    Bytes receive(int timeoutMs = 1000)
    {
        Bytes report = receiveReport(timeoutMs);
        // An ACK without payload arrives as 64 bytes and is cut to 2, which makes it equal to
        // message(ACK). A report shorter than its length byte announces is left as it is, so the
        // first check also keeps report[1] from being read out of bounds.
        if (report.size() >= 2 && report.size() >= size_t(report[1]) + 2)
            report.resize(size_t(report[1]) + 2);
        return report;
    }

    // Expects exactly one reply per message. For a message that has none, such as SET_PARAMETER,
    // it would wait the full second and return an empty result, so those go through send().
    Bytes exchange(uint8_t type, const Bytes& payload = {})
    {
        send(type, payload);
        return receive();
    }

    // Gives 0 when no reply came, so callers need not test for an empty reply first.
    uint8_t replyType(uint8_t type, const Bytes& payload = {})
    {
        const Bytes reply = exchange(type, payload);
        return reply.empty() ? 0 : reply[0];
    }

    // A full read sequence; the block, and the TRANSFER_END payload in `end`.
    Bytes readBlock(DataBlockType type, int index, Bytes* end = nullptr)
    {
        // A refused or unanswered request returns the empty block and leaves `end` untouched.
        Bytes block;
        if (replyType(READ_REQUEST, {uint8_t(type), uint8_t(index), uint8_t(index >> 8), 0, 0}) != TRANSFER_START)
            return block;
        for (;;)
        {
            // Each ACK asks for the next packet. The ACK after the last data packet brings
            // TRANSFER_END instead, which ends the loop, as does a missing reply; the block may
            // then be incomplete, and the caller's comparison has to notice it.
            const Bytes reply = exchange(ACK);
            if (reply.empty() || reply[0] != TRANSFER_DATA)
            {
                if (end != nullptr && !reply.empty())
                    *end = Bytes(reply.begin() + 2, reply.end());
                return block;
            }
            // receive() has already cut off the padding, so everything after the two header bytes
            // is payload. Untrimmed, a partly filled last packet would add stray zeros to the
            // block.
            block.insert(block.end(), reply.begin() + 2, reply.end());
        }
    }

    // A full write sequence with the TRANSFER_END fields given; the reply
    // type of the last step (ACK when the unit took the block).
    uint8_t writeBlock(DataBlockType type, int index, const Bytes& block, int words, uint16_t checksum)
    {
        // The word count and checksum are passed on as given and not compared with the block, so a
        // test can announce wrong ones on purpose.
        if (replyType(TRANSFER_START) != ACK)
            return NACK;
        for (size_t at = 0; at < block.size(); at += maxPayloadSize)
        {
            const auto chunkEnd = block.begin() + long(std::min(block.size(), at + maxPayloadSize));
            const uint8_t reply = replyType(TRANSFER_DATA, Bytes(block.begin() + long(at), chunkEnd));
            // Stops at the first chunk that is not acknowledged, without sending TRANSFER_END. The
            // result is then that reply's type, or 0 if none came.
            if (reply != ACK)
                return reply;
        }
        const uint16_t sum = checksum;
        // Seven bytes: type, index, size in words and checksum, the last three each low byte
        // first. A 68-byte name block is 17 words and is announced as 17, 0.
        return replyType(TRANSFER_END, {uint8_t(type), uint8_t(index), uint8_t(index >> 8), uint8_t(words),
                                        uint8_t(words >> 8), uint8_t(sum), uint8_t(sum >> 8)});
    }

    uint8_t writeBlock(DataBlockType type, int index, const Bytes& block)
    {
        // The unit counts sizes in 4-byte words, so the division is exact only for blocks whose
        // size is a multiple of four, such as 64, 68 or 4096 bytes.
        return writeBlock(type, index, block, int(block.size() / 4), bsdChecksum(block.data(), block.size()));
    }

    // Index 0xFFFF stands for all entries of the type. An ACK does not prove that anything was
    // kept: the unit also acknowledges a store with no write waiting, so tests check the state
    // afterwards.
    uint8_t store(DataBlockType type, int index) { return replyType(STORE, blockAddress(type, index)); }
};

Bytes presetNameBlock(const ByteString& name)
{
    Bytes block(presetNameBlockSize);
    packPresetNameBlock(name, block.data());
    return block;
}

// Energy of samples [from, to) of one cabinet channel.
double energy(const float* samples, int from, int to)
{
    // Summed in double, so that the small squares of a decayed tail are not lost to float
    // rounding.
    double sum = 0;
    for (int i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return sum;
}
} // namespace

TEST_F(VirtualUnitTest, PingIsRefusedOrUnansweredWhileBootingThenAcknowledged)
{
    for (const bool silent : {false, true})
    {
        SCOPED_TRACE(silent ? "silent while booting" : "NACK while booting");
        VirtualUnitConfig config;
        config.bootTimeMs = 150;
        config.silentWhileBooting = silent;
        start(config);
        // Taken after start(), so the unit has already been booting for a moment and 160 ms from
        // here lie past its 150 ms boot time.
        const auto bootStart = Clock::now();
        send(PING);
        // The silent unit uses up this whole wait and the 30 ms of the next one. Together that is
        // 80 ms, well inside the boot time.
        const Bytes reply = receive(50);
        if (silent)
            EXPECT_TRUE(reply.empty());
        else
            EXPECT_EQ(reply, message(NACK));
        send(VERSION_REQUEST);
        const Bytes versionReply = receive(30);
        EXPECT_EQ(versionReply, silent ? Bytes{} : message(NACK)) << "the unit answers nothing else while booting";
        // Sleeps until a fixed moment, not for a fixed time, so it does not matter how much of the
        // boot time the waits above have used.
        std::this_thread::sleep_until(bootStart + std::chrono::milliseconds(160));
        EXPECT_EQ(exchange(PING), message(ACK));
    }
}

TEST_F(VirtualUnitTest, VersionReplyCarriesSubtypeOnlyWhenConfigured)
{
    for (const bool subtype : {true, false})
    {
        VirtualUnitConfig config;
        config.versions = {{3, 4, 2, 0}, {6, 1, 7, 0}, 2};
        config.reportSubtype = subtype;
        start(config);
        Bytes expected{VERSION_REQUEST, 3, 4, 2, 6, 1, 7};
        if (subtype)
            expected.push_back(2);
        EXPECT_EQ(exchange(VERSION_REQUEST), message(ACK, expected));
    }
}

TEST_F(VirtualUnitTest, ProgramChangeLoadsTheWorkingCopyAndSetParameterChangesIt)
{
    start();
    EXPECT_EQ(exchange(PROGRAM_CHANGE, {42}), message(ACK));
    EXPECT_EQ(exchange(PROGRAM_REQUEST), message(PROGRAM, {42}));
    EXPECT_EQ(unit->currentProgram(), 42);
    // Index 128 is the working copy. A program change fills it from the stored preset, and
    // SET_PARAMETER then alters the copy alone.
    EXPECT_EQ(unit->preset(128), unit->preset(42));
    EXPECT_EQ(unit->currentCabinet(), *unit->preset(42).cabinet);
    // 128 can be read as a preset but not selected as a program. The refused change must leave
    // program 42 in use.
    EXPECT_EQ(replyType(PROGRAM_CHANGE, {128}), NACK);
    EXPECT_EQ(unit->currentProgram(), 42);

    // One parameter of each scope, and one the catalogue does not know.
    auto firstOfScope = [](int32_t scope) {
        // Rows without a slot are skipped because the slot is used below as the key to look the
        // value up. If no row fits, the first row of the catalogue is returned, and the scope
        // assertions below catch that.
        for (const auto& row : ParameterCatalogue::rows())
            if (row.scope == scope && row.slot >= 0)
                return row;
        return ParameterCatalogue::rows().front();
    };
    const auto presetRow = firstOfScope(1);
    const auto globalRow = firstOfScope(2);
    ASSERT_EQ(presetRow.scope, 1);
    ASSERT_EQ(globalRow.scope, 2);

    const auto exchangesBefore = unit->exchangeCount();
    // The payload is two 4-byte words, the id and then the bits of the float. It uses send()
    // because no reply follows.
    auto setParameter = [&](uint32_t id, float value) {
        uint8_t parameter[8];
        writeWord(parameter, id);
        writeWord(parameter + 4, floatBits(value));
        send(SET_PARAMETER, Bytes(parameter, parameter + 8));
    };
    // Both snapshots are taken before the first SET_PARAMETER, so the comparisons below show what
    // the three messages changed.
    const auto globalsBefore = unit->globals();
    const auto storedBefore = unit->preset(42);
    setParameter(uint32_t(presetRow.id), 0.75f);
    setParameter(uint32_t(globalRow.id), 0.25f);
    setParameter(9999, 1.0f);
    EXPECT_TRUE(receive(30).empty()) << "SET_PARAMETER has no reply";
    // The counter rises only for messages that get a reply, so three parameter changes leave it
    // where it was.
    EXPECT_EQ(unit->exchangeCount(), exchangesBefore);
    EXPECT_EQ(unit->setParameterLog(), (std::vector<std::pair<uint32_t, float>>{
                                           {uint32_t(presetRow.id), 0.75f},
                                           {uint32_t(globalRow.id), 0.25f},
                                           {9999, 1.0f}}));
    EXPECT_EQ(unit->preset(128).params.at(uint32_t(presetRow.slot)), 0.75f);
    EXPECT_EQ(unit->preset(42), storedBefore) << "the stored preset is untouched";
    // The expected globals are the old ones with a single slot replaced. Comparing whole sets also
    // shows that neither the preset parameter nor the unknown id reached a global.
    auto globals = globalsBefore;
    globals[uint32_t(globalRow.slot)] = 0.25f;
    EXPECT_EQ(unit->globals(), globals);
}

TEST_F(VirtualUnitTest, ReadOfEveryBlockTypeReturnsThePackedState)
{
    start();
    // The block starts out zeroed, so bytes the packer does not write are expected to be zero on
    // the wire too.
    const auto pack = [](size_t size, const std::function<void(uint8_t*)>& packer)
    {
        Bytes block(size);
        packer(block.data());
        return block;
    };
    const VelorixData::Preset preset = unit->preset(5);
    const VelorixData::Cabinet cabinet = unit->userCabinet(3);
    const AmpModel amp = unit->ampModel(2);
    const VelorixData::Cabinet current = unit->currentCabinet();
    const ParameterSet globals = unit->globals();
    // The sizes follow from the entry counts: 128 or 512 parameters at 8 bytes each give 1024 or
    // 4096 bytes, and 1024 or 2048 samples at 4 bytes each give 4096 or 8192.
    const struct
    {
        DataBlockType type;
        int index;
        Bytes expected;
    } cases[] = {
        {DataBlockType::Globals, 0, pack(1024, [&](uint8_t* out) { packParameters(globals, 128, out); })},
        {DataBlockType::PresetName, 5, pack(68, [&](uint8_t* out) { packPresetNameBlock(preset.name, out); })},
        {DataBlockType::PresetData, 5, pack(4096, [&](uint8_t* out) { packParameters(preset.params, 512, out); })},
        {DataBlockType::AmpModelInfo, 2, pack(68, [&](uint8_t* out) { packAmpInfoBlock(amp.info, out); })},
        {DataBlockType::AmpModelParams, 2, pack(4096, [&](uint8_t* out) { packCircuitBlock(amp.primary, out); })},
        {DataBlockType::AmpModelData2048, 2,
         pack(8192, [&](uint8_t* out) { packSamples(amp.cabinetSamples.data(), 2048, out); })},
        {DataBlockType::AmpModelData1024, 2,
         pack(4096, [&](uint8_t* out) { packSamples(amp.impulse.data(), 1024, out); })},
        {DataBlockType::UserCabinetName, 3, pack(64, [&](uint8_t* out) { packCabinetNameBlock(cabinet.name, out); })},
        {DataBlockType::UserCabinetData, 3,
         pack(8192, [&](uint8_t* out) { packSamples(cabinet.samples.data(), 2048, out); })},
        {DataBlockType::PresetCabinetName, 5,
         pack(64, [&](uint8_t* out) { packCabinetNameBlock(preset.cabinet->name, out); })},
        {DataBlockType::PresetCabinetData, 5,
         pack(8192, [&](uint8_t* out) { packSamples(preset.cabinet->samples.data(), 2048, out); })},
        {DataBlockType::CurrentCabinetName, 0,
         pack(64, [&](uint8_t* out) { packCabinetNameBlock(current.name, out); })},
        {DataBlockType::CurrentCabinetData, 0,
         pack(8192, [&](uint8_t* out) { packSamples(current.samples.data(), 2048, out); })},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.type));
        Bytes end;
        EXPECT_EQ(readBlock(c.type, c.index, &end), c.expected);
        const uint16_t words = uint16_t(c.expected.size() / 4);
        const uint16_t sum = bsdChecksum(c.expected.data(), c.expected.size());
        // TRANSFER_END repeats the address and adds size and checksum, low byte first: 8192 bytes
        // are 2048 words, sent as 0, 8. The index's high byte can be a plain 0 because the indices
        // in the table are all below 256.
        EXPECT_EQ(end, (Bytes{uint8_t(c.type), uint8_t(c.index), 0, uint8_t(words), uint8_t(words >> 8), uint8_t(sum),
                              uint8_t(sum >> 8)}));
    }
    EXPECT_EQ(replyType(READ_REQUEST, {4, 0, 0, 0, 0}), NACK) << "type 4 is not used";
    EXPECT_EQ(replyType(READ_REQUEST, {uint8_t(DataBlockType::UserCabinetName), 32, 0, 0, 0}), NACK);
    // An ACK from the host only means "next packet". The last read has ended and the requests
    // since were refused, so there is nothing to continue.
    EXPECT_EQ(replyType(ACK), NACK) << "no read in progress";
}

TEST_F(VirtualUnitTest, WriteIsKeptOnlyAfterItsStore)
{
    start();
    const ByteString before = unit->preset(7).name;
    // The ACK for a write says only that the block arrived intact. The unit holds it aside until
    // the store, and until then both its state and its reads show the old name.
    ASSERT_EQ(writeBlock(DataBlockType::PresetName, 7, presetNameBlock("Stored Later")), ACK);
    EXPECT_EQ(unit->preset(7).name, before);
    EXPECT_EQ(readBlock(DataBlockType::PresetName, 7), presetNameBlock(before)) << "reads return what is stored";
    EXPECT_TRUE(unit->hasUnstoredWrite(DataBlockType::PresetName, 7));
    EXPECT_EQ(store(DataBlockType::PresetName, 7), ACK);
    EXPECT_EQ(unit->preset(7).name, "Stored Later");
    EXPECT_FALSE(unit->hasUnstoredWrite(DataBlockType::PresetName, 7));

    // The cabinet in use takes a write at once, without a store.
    VelorixData::Cabinet cabinet;
    cabinet.samples[0] = 0.5f;
    cabinet.name = "Live Cab";
    Bytes name(64), samples(8192);
    packCabinetNameBlock(cabinet.name, name.data());
    packSamples(cabinet.samples.data(), 2048, samples.data());
    // Name and samples are separate blocks, so it takes two writes to replace the cabinet. The
    // comparison after them covers both.
    ASSERT_EQ(writeBlock(DataBlockType::CurrentCabinetData, 0, samples), ACK);
    ASSERT_EQ(writeBlock(DataBlockType::CurrentCabinetName, 0, name), ACK);
    EXPECT_EQ(unit->currentCabinet(), cabinet);
}

TEST_F(VirtualUnitTest, StoreOfAllEntriesKeepsEveryUnstoredWriteOfItsType)
{
    start();
    ParameterSet params{{2, 0.25f}};
    Bytes data(4096);
    packParameters(params, 512, data.data());
    ASSERT_EQ(writeBlock(DataBlockType::PresetName, 3, presetNameBlock("Three")), ACK);
    ASSERT_EQ(writeBlock(DataBlockType::PresetName, 4, presetNameBlock("Four")), ACK);
    ASSERT_EQ(writeBlock(DataBlockType::PresetData, 3, data), ACK);

    // Both waiting names are kept by one store, while the waiting parameters of preset 3 need a
    // store of their own type.
    EXPECT_EQ(store(DataBlockType::PresetName, 0xFFFF), ACK);
    EXPECT_EQ(unit->preset(3).name, "Three");
    EXPECT_EQ(unit->preset(4).name, "Four");
    EXPECT_NE(unit->preset(3).params, params) << "other types stay unstored";
    EXPECT_EQ(store(DataBlockType::PresetData, 0xFFFF), ACK);
    EXPECT_EQ(unit->preset(3).params, params);

    // For amp models, index 0xFFFE is a restore command and not an entry. The unit acknowledges
    // and counts it.
    EXPECT_EQ(store(DataBlockType::AmpModelInfo, 0xFFFE), ACK);
    EXPECT_EQ(unit->ampModelRestoreCount(), 1);
    EXPECT_EQ(unit->ampModel(0).info.name, "Plexi 1959") << "the restore store changes no amp model";
    // 129 is one past the working copy at 128, so it names no preset.
    EXPECT_EQ(store(DataBlockType::PresetName, 129), NACK);
}

TEST_F(VirtualUnitTest, WriteWithWrongEndFieldsIsRefusedAndNeverKept)
{
    start();
    const Bytes block = presetNameBlock("Bad Write");
    const uint16_t sum = bsdChecksum(block.data(), block.size());
    // Each case spoils one thing and leaves the rest right. The 68-byte block is 17 words, so 16
    // contradicts what was sent; 17 matches what was sent but not the 64-byte cabinet name block;
    // and flipping one bit of the sum always gives a different sum.
    const struct
    {
        const char* what;
        DataBlockType type;
        int index;
        int words;
        uint16_t checksum;
    } cases[] = {
        {"wrong checksum", DataBlockType::PresetName, 9, 17, uint16_t(sum ^ 1)},
        {"size not what was sent", DataBlockType::PresetName, 9, 16, sum},
        {"size not the block's", DataBlockType::UserCabinetName, 9, 17, sum},
        {"index out of range", DataBlockType::PresetName, 200, 17, sum},
    };
    const ByteString before = unit->preset(9).name;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(writeBlock(c.type, c.index, block, c.words, c.checksum), NACK);
        // The reply is ignored on purpose, as a store to index 200 has no valid target. The store
        // is sent so that a refused write the unit had held on to would show up in the name.
        store(c.type, c.index);
        EXPECT_EQ(unit->preset(9).name, before);
    }
    // A refused TRANSFER_END closes the transfer as well, so further data needs a new
    // TRANSFER_START.
    EXPECT_EQ(replyType(TRANSFER_DATA, {1, 2, 3}), NACK) << "data without TRANSFER_START";
    EXPECT_EQ(writeBlock(DataBlockType::PresetName, 9, block), ACK) << "the unit takes the next good write";
}

TEST_F(VirtualUnitTest, DspDownloadChecksTheGuardAndRestartsWithTheImagesVersion)
{
    VirtualUnitConfig config;
    config.dspRestartMs = 80;
    config.fallbackDspVersion = {6, 0, 9, 0};
    start(config);
    // The payload is the image number followed by the four guard bytes.
    Bytes start0{0, firmwareGuardBytes[0], firmwareGuardBytes[1], firmwareGuardBytes[2], firmwareGuardBytes[3]};
    Bytes badGuard = start0;
    // Spoils only the last guard byte, so a check that compared fewer than four bytes would let
    // this start through.
    badGuard[4] ^= 0xFF;
    EXPECT_EQ(replyType(FIRMWARE_START, badGuard), NACK);
    // The refused start must not have opened an image.
    EXPECT_EQ(replyType(FIRMWARE_DATA, {1, 2}), NACK) << "no image started";
    EXPECT_EQ(replyType(FIRMWARE_START, {2, 0x5A, 0xA5, 0x3C, 0xC3}), NACK) << "only images 0 and 1";

    // Both passes use the same unit, so the second also shows that a new download replaces the
    // images of the first.
    for (const bool withHeader : {true, false})
    {
        SCOPED_TRACE(withHeader ? "versioned image" : "image without header");
        // The unit takes its new version from the three bytes after the letters, here 6.2.3. An
        // image without that header makes it report the configured fallback, 6.0.9.
        Bytes image0 = withHeader ? Bytes{'V', 'X', 'D', 'S', 'P', 6, 2, 3} : Bytes{1, 2, 3};
        // 150 bytes take three messages, of 62, 62 and 26 bytes.
        image0.resize(150, 0x55);
        ASSERT_EQ(replyType(FIRMWARE_START, start0), ACK);
        for (size_t at = 0; at < image0.size(); at += 62)
            ASSERT_EQ(replyType(FIRMWARE_DATA, Bytes(image0.begin() + long(at),
                                                     image0.begin() + long(std::min(image0.size(), at + 62)))),
                      ACK);
        // Starting image 1 follows directly on the data of image 0. FIRMWARE_END comes once, after
        // both, and sets off the restart.
        Bytes start1 = start0;
        start1[0] = 1;
        ASSERT_EQ(replyType(FIRMWARE_START, start1), ACK);
        ASSERT_EQ(replyType(FIRMWARE_DATA, {9, 9, 9}), ACK);
        // Sent without waiting for a reply: the unit leaves the bus, and the next read must fail
        // with a negative count instead of timing out with 0.
        send(FIRMWARE_END);
        const auto restartStart = Clock::now();

        uint8_t buffer[64];
        EXPECT_LT(device->read(buffer, sizeof(buffer), 100), 0) << "the unit left the bus";
        EXPECT_EQ(unit->open(), nullptr);
        EXPECT_EQ(unit->firmwareImages(), (std::vector<Bytes>{image0, {9, 9, 9}}));
        // Polls with a limit of two seconds, so a unit that never returns fails the checks below
        // and does not hang the test.
        while (!unit->isOnBus() && Clock::now() - restartStart < std::chrono::seconds(2))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(Clock::now() - restartStart, std::chrono::milliseconds(80));
        const FirmwareVersion expected = withHeader ? FirmwareVersion{6, 2, 3, 0} : FirmwareVersion{6, 0, 9, 0};
        EXPECT_EQ(unit->versions().dsp, expected);
        EXPECT_LT(device->read(buffer, sizeof(buffer), 0), 0) << "an old handle stays dead";
        // The old handle does not recover when the unit returns, so the next pass needs this new
        // one.
        device = unit->open();
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(exchange(PING), message(ACK));
    }
}

TEST_F(VirtualUnitTest, FaultsHitTheNthMessageOfTheirTypeOnly)
{
    const struct
    {
        const char* what;
        std::function<void(VirtualUnit&)> arm;
        Bytes expectedReport; // the second PING's report as read
    } cases[] = {
        {"nack", [](VirtualUnit& u) { u.nackNth(PING, 2); }, message(NACK)},
        {"drop", [](VirtualUnit& u) { u.dropReplyNth(PING, 2); }, {}},
        {"short", [](VirtualUnit& u) { u.shortReplyNth(PING, 2); }, {ACK}},
        {"mismatched", [](VirtualUnit& u) { u.mismatchedReplyNth(PING, 2); },
         []
         {
             // Announces 63 payload bytes where a 64-byte report has room for only 62 after its
             // header.
             Bytes report(64, 0);
             report[0] = ACK;
             report[1] = 63;
             return report;
         }()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        start();
        // Faults belong to a unit, so they are armed after start() has made a new one. The
        // VERSION_REQUEST must not count, which makes the second PING the one that is hit.
        c.arm(*unit);
        EXPECT_EQ(exchange(VERSION_REQUEST)[0], ACK) << "other types do not count";
        EXPECT_EQ(exchange(PING), message(ACK));
        send(PING);
        // Reads the raw report, as receive() would hide differences in length. The short wait is
        // for the dropped reply, which never comes.
        Bytes report = receiveReport(50);
        // Only the NACK case expects two bytes, and its report arrives padded to 64. The minimum
        // matters because resize() would otherwise fill up an empty report with zeros.
        if (c.expectedReport.size() == 2)
            report.resize(std::min<size_t>(report.size(), 2));
        EXPECT_EQ(report, c.expectedReport);
        EXPECT_EQ(exchange(PING), message(ACK)) << "a fault fires once";
    }

    start();
    // The first read gives up after 20 ms, before the reply is due. The second must still get it,
    // so a delayed reply is late but not lost.
    unit->delayReplyNth(PING, 1, 60);
    const auto sent = Clock::now();
    send(PING);
    EXPECT_TRUE(receive(20).empty());
    EXPECT_EQ(receive(500), message(ACK));
    EXPECT_GE(Clock::now() - sent, std::chrono::milliseconds(60));

    // Cleared before the next PING is sent, the fault must not fire.
    unit->nackNth(PING, 1);
    unit->clearFaults();
    EXPECT_EQ(exchange(PING), message(ACK));
}

TEST_F(VirtualUnitTest, UnitVanishingMidTransferFailsTheReaderAndLosesUnstoredWrites)
{
    start();
    ASSERT_EQ(writeBlock(DataBlockType::PresetName, 1, presetNameBlock("Never Stored")), ACK);
    // Leaves a read open, so that the unit disappears in the middle of a transfer.
    ASSERT_EQ(replyType(READ_REQUEST, {uint8_t(DataBlockType::PresetData), 1, 0, 0, 0}), TRANSFER_START);
    // The unit answers two more messages and is gone at the third. The two ACKs below still get
    // data, and the one after them gets nothing.
    unit->vanishAfter(2);
    EXPECT_EQ(exchange(ACK)[0], TRANSFER_DATA);
    EXPECT_EQ(exchange(ACK)[0], TRANSFER_DATA);
    send(ACK);
    uint8_t buffer[64];
    EXPECT_LT(device->read(buffer, sizeof(buffer), 1000), 0);
    EXPECT_FALSE(unit->isOnBus());
    EXPECT_EQ(unit->open(), nullptr);
    uint8_t report[65] = {0, PING, 0};
    EXPECT_LT(device->write(report, sizeof(report)), 0);

    unit->plugIn();
    EXPECT_TRUE(unit->isOnBus());
    EXPECT_LT(device->read(buffer, sizeof(buffer), 0), 0) << "an old handle stays dead";
    device = unit->open();
    // The store is acknowledged although the write was lost with the unit. Only the name shows
    // that nothing was kept.
    EXPECT_EQ(store(DataBlockType::PresetName, 1), ACK);
    EXPECT_NE(unit->preset(1).name, "Never Stored");
}

TEST_F(VirtualUnitTest, RepliesArriveNoEarlierThanTheLatency)
{
    start();
    unit->setLatencyUs(3000);
    const auto sent = Clock::now();
    send(PING);
    uint8_t buffer[64];
    // With no time-out the read returns at once. 0 means that the reply is not due yet, while a
    // dead handle would give a negative count.
    EXPECT_EQ(device->read(buffer, sizeof(buffer), 0), 0);
    EXPECT_EQ(receive(1000), message(ACK));
    // The clock was read before the send, so the measured time includes the whole latency of 3 ms.
    EXPECT_GE(Clock::now() - sent, std::chrono::microseconds(3000));

    unit->setLatencyUs(0);
    send(PING);
    EXPECT_EQ(device->read(buffer, sizeof(buffer), 0), 64) << "no latency: the reply is there at once";

    // A reply read long after it was due counts as that much late.
    const auto lateBefore = unit->deliveryLateness();
    // With no latency the reply is due as soon as the PING is sent, so sleeping 20 ms before
    // reading adds at least that much. The value is a running total, which is why the test
    // compares it with the one from before.
    send(PING);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(receive(1000), message(ACK));
    EXPECT_GE(unit->deliveryLateness() - lateBefore, std::chrono::milliseconds(20));
}

TEST_F(VirtualUnitTest, NotificationsAndTheWireLog)
{
    start();
    // A notification comes without a request and is read like a reply. It is taken off the queue
    // here so that the PING below gets its own answer.
    unit->sendNotification({7, 8, 9});
    EXPECT_EQ(receive(), message(NOTIFICATION, {7, 8, 9}));

    unit->clearHostMessages();
    const auto before = unit->exchangeCount();
    exchange(PING);
    // Parameter id 1 with the value 1.0f, whose bits 0x3F800000 go low byte first as 0, 0, 128,
    // 63.
    const Bytes parameter{1, 0, 0, 0, 0, 0, 128, 63};
    send(SET_PARAMETER, parameter);
    // The log holds messages in the form message() builds, without report number or padding. It
    // lists both messages, while the exchange count rises by one, for the PING alone.
    EXPECT_EQ(unit->hostMessages(), (std::vector<Bytes>{message(PING), message(SET_PARAMETER, parameter)}));
    EXPECT_EQ(unit->exchangeCount(), before + 1);
}

TEST_F(VirtualUnitTest, UnplugKillsHandlesAndTheBackendListsOnlyUnitsOnTheBus)
{
    auto first = std::make_shared<VirtualUnit>();
    VirtualUnitConfig bootloader;
    bootloader.mode = VirtualUnitMode::Bootloader;
    auto second = std::make_shared<VirtualUnit>(bootloader);
    VirtualHidBackend backend;
    backend.attach(first);
    backend.attach(second);

    auto entries = backend.enumerate();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].vendorId, 0x04D8);
    EXPECT_EQ(entries[0].productId, 0x003F);
    EXPECT_EQ(entries[1].productId, 0x003C);
    // Copied because `entries` is replaced below. The second unit then moves to the front of the
    // list and must still have this path.
    const std::string secondPath = entries[1].path;

    auto handle = backend.open(entries[0].path);
    ASSERT_NE(handle, nullptr);
    first->unplug();
    uint8_t buffer[64];
    EXPECT_LT(handle->read(buffer, sizeof(buffer), 1000), 0);
    entries = backend.enumerate();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, secondPath) << "paths stay stable";
    EXPECT_EQ(backend.open("no such path"), nullptr);

    // Plugging the unit in again puts it back on the list but does not revive the handle opened
    // before.
    first->plugIn();
    EXPECT_LT(handle->read(buffer, sizeof(buffer), 0), 0);
    EXPECT_EQ(backend.enumerate().size(), 2u);

    // A handle may outlive its unit; it then fails like an unplugged one.
    start();
    // Destroys the unit while `device` still exists; the handle has to notice this and fail.
    unit.reset();
    EXPECT_LT(device->read(buffer, sizeof(buffer), 0), 0);
    EXPECT_LT(device->write(buffer, 1), 0);
}

// The restart fault: the handles fail first, the unit stays listed (and
// openable, but only into dead handles) for the lead time, then it is away
// for its restart time and comes back.
TEST_F(VirtualUnitTest, HandlesCanFailBeforeTheRestartingUnitLeavesTheList)
{
    // The unit is to stay listed for 150 ms and then be away for 100 ms, so it comes back 250 ms
    // after the restart at the earliest.
    VirtualUnitConfig config;
    config.controllerRestartMs = 100;
    start(config);
    unit->failHandlesBeforeLeaving(150);
    // Taken before the restart is triggered, so the minimum times checked below hold however
    // slowly the test runs.
    const auto restartStart = Clock::now();
    unit->restartIntoBootloader();

    uint8_t buffer[65] = {};
    EXPECT_LT(device->read(buffer, 64, 0), 0);
    EXPECT_TRUE(unit->isOnBus());
    EXPECT_EQ(unit->productId(), normalModeProductId) << "the list still shows the leaving unit";
    // Opening succeeds during the lead time, so a non-null handle does not mean that the unit can
    // be reached. Only reading or writing shows it.
    auto lingering = unit->open();
    ASSERT_NE(lingering, nullptr);
    EXPECT_LT(lingering->write(buffer, 65), 0);
    EXPECT_LT(lingering->read(buffer, 64, 0), 0);

    while (unit->isOnBus() && Clock::now() - restartStart < std::chrono::seconds(2))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GE(Clock::now() - restartStart, std::chrono::milliseconds(150));
    EXPECT_EQ(unit->open(), nullptr);
    // The second wait shares the two-second limit of the first, as both count from the start of
    // the restart.
    while (!unit->isOnBus() && Clock::now() - restartStart < std::chrono::seconds(2))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GE(Clock::now() - restartStart, std::chrono::milliseconds(250));
    auto back = unit->open();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getProductID(), bootloaderModeProductId);
    EXPECT_LT(lingering->read(buffer, 64, 0), 0) << "a handle opened while lingering stays dead";
}

TEST_F(VirtualUnitTest, StateFolderCarriesStoresAcrossUnits)
{
    // The clock value gives each run a folder of its own, so state left by another run is not
    // picked up.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("velorix-virtual-unit-" + std::to_string(Clock::now().time_since_epoch().count()));
    VirtualUnitConfig config;
    config.stateFolder = folder.string();
    start(config);
    ASSERT_EQ(writeBlock(DataBlockType::PresetName, 12, presetNameBlock("Shared Name")), ACK);
    ASSERT_EQ(store(DataBlockType::PresetName, 12), ACK);
    ASSERT_EQ(writeBlock(DataBlockType::PresetName, 13, presetNameBlock("Unstored")), ACK);
    ASSERT_EQ(exchange(PROGRAM_CHANGE, {12}), message(ACK));
    // A factory cabinet goes into slot 30 under a new name, so that the second unit cannot show
    // the same contents without having loaded them.
    VelorixData::Cabinet cabinet = VirtualUnitFactory::userCabinets()[9];
    cabinet.name = "Set By Tool";
    unit->setUserCabinet(30, cabinet);
    AmpModel amp;
    amp.info = {99, "Tool Amp"};
    amp.primary.circuitA = "V1 12AX7";
    unit->setAmpModel(200, amp);

    // Created while the first unit still exists, so this works only if changes reach the folder
    // when they are made and not when the unit is destroyed.
    VirtualUnit other(config);
    EXPECT_EQ(other.preset(12).name, "Shared Name");
    EXPECT_NE(other.preset(13).name, "Unstored");
    EXPECT_EQ(other.currentProgram(), 12);
    // The restored program also fills the second unit's working copy.
    EXPECT_EQ(other.preset(128), unit->preset(12));
    EXPECT_EQ(other.userCabinet(30), cabinet);
    EXPECT_EQ(other.ampModel(200), amp);
    EXPECT_EQ(other.preset(11), unit->preset(11)) << "entries never saved come from the factory";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "no temporary file is left behind";

    // A damaged file is ignored; the entry keeps its factory value.
    std::ofstream(folder / "preset-012.vstate", std::ios::binary | std::ios::trunc) << "VXVU\x01\0\0\0\x02\xff\xff";
    // The stream above was a temporary and is closed by now, so this unit finds the damaged file
    // complete. It replaced the stored name, which is why the factory preset is expected and not
    // "Shared Name".
    VirtualUnit third(config);
    EXPECT_EQ(third.preset(12), VirtualUnitFactory::contents().presets[12]);
    std::filesystem::remove_all(folder);
}

TEST(VirtualUnitFactoryTest, FactoryContentsArePlausibleAndDeterministic)
{
    const VirtualUnitContents contents = VirtualUnitFactory::contents();
    std::set<ByteString> names;
    // Stops before the working copy at index 128, which repeats the current program and would
    // break the check for distinct names.
    for (int i = 0; i < presetCount; ++i)
    {
        const auto& preset = contents.presets[size_t(i)];
        EXPECT_FALSE(preset.name.empty());
        EXPECT_LE(preset.name.size(), 16u);
        EXPECT_GE(preset.params.size(), 20u);
        ASSERT_TRUE(preset.cabinet.has_value());
        names.insert(preset.name);
    }
    EXPECT_EQ(names.size(), size_t(presetCount)) << "preset names are distinct";

    for (const auto& cabinet : contents.userCabinets)
    {
        SCOPED_TRACE(cabinet.name);
        EXPECT_FALSE(cabinet.name.empty());
        EXPECT_LE(cabinet.name.size(), 15u);
        // The 2048 samples are two channels of 1024, one after the other.
        for (const float* channel : {cabinet.samples.data(), cabinet.samples.data() + 1024})
        {
            const double head = energy(channel, 0, 256);
            EXPECT_GT(head, 0.5) << "an impulse, not silence";
            // The last quarter of the channel must hold less than one hundredth of the energy of
            // the first.
            EXPECT_LT(energy(channel, 768, 1024), head * 1e-2) << "the impulse decays";
            float peak = 0;
            for (int i = 0; i < 1024; ++i)
                peak = std::max(peak, std::fabs(channel[i]));
            EXPECT_LE(peak, 1.0f);
            // Band-limited: neighbouring samples are strongly correlated, unlike white noise.
            double lag1 = 0;
            // Sums the products of neighbouring samples over the same 256 samples as `head`, so
            // the quotient is a correlation: near 0 for white noise, near 1 for a smooth signal.
            for (int i = 1; i < 256; ++i)
                lag1 += double(channel[i]) * channel[i - 1];
            EXPECT_GT(lag1 / head, 0.3);
        }
    }
    EXPECT_NE(contents.userCabinets[0].samples, contents.userCabinets[1].samples);

    // Not every amp slot is filled. Empty ones are skipped, at least three must hold a model, and
    // the last must be empty.
    int models = 0;
    for (const auto& amp : contents.amps)
        if (!amp.info.isEmpty())
        {
            ++models;
            EXPECT_FALSE(amp.info.name.empty());
            EXPECT_FALSE(amp.primary.circuitA.empty());
        }
    EXPECT_GE(models, 3);
    EXPECT_TRUE(contents.amps.back().info.isEmpty());
    EXPECT_FALSE(contents.globals.empty());
    // The working copy starts out as the current program, just as after a program change.
    EXPECT_EQ(contents.presets[128], contents.presets[size_t(contents.currentProgram)]);

    // A second call must give equal contents, since other tests compare a unit's state with a
    // fresh call to the factory.
    const VirtualUnitContents again = VirtualUnitFactory::contents();
    EXPECT_EQ(again.presets, contents.presets);
    EXPECT_EQ(again.userCabinets, contents.userCabinets);
    EXPECT_EQ(again.amps, contents.amps);
}

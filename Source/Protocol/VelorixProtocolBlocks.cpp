// Block transfers, stores, deferred stores and the DSP firmware download.
#include "VelorixProtocol.h"

#include "BsdChecksum.h"
#include "DataPacking.h"
#include "Logging.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Velorix
{
using namespace DataPacking;

namespace
{
// Writes a 16-bit value low byte first, whatever the host's byte order: 0x1234 goes out as 0x34,
// 0x12. Besides indexes it also packs the word count and the checksum of TRANSFER_END.
void putIndex(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

// Samples read from the unit feed the editor's drawing, its exports and its
// backups, whose readers refuse a value that is not a finite number: such a
// word (a damaged block) is read as silence, so the rest of the block, and a
// backup holding it, stay usable.
void unpackUnitSamples(const uint8_t* data, size_t length, size_t count, float* samples)
{
    unpackSamples(data, length, count, samples);
    // Counting the replaced values gives one warning per block instead of one per sample.
    size_t replaced = 0;
    for (size_t k = 0; k < count; ++k)
        if (!std::isfinite(samples[k]))
        {
            samples[k] = 0.0f;
            ++replaced;
        }
    if (replaced > 0)
        log(Warning, "Sample block from the unit held %d values that are not finite numbers; read as 0",
            int(replaced));
}
} // namespace

// Pulls one block into blockBuffer, message by message: READ_REQUEST is answered by
// TRANSFER_START, then each ACK asks for the next TRANSFER_DATA until TRANSFER_END arrives. The
// caller must hold requestLock, which guards the buffer. `received` counts what the unit sent,
// which may be less or more than the block holds.
Result VelorixProtocol::readSequence(DataBlockType type, uint16_t index, size_t& received)
{
    // The size must fit the 8192 bytes of blockBuffer, as nothing else bounds the fill. Clearing
    // first keeps bytes of an earlier block from showing behind a short transfer.
    const size_t capacity = dataBlockSize(type);
    std::fill(blockBuffer.begin(), blockBuffer.begin() + long(capacity), uint8_t(0));
    received = 0;

    Message message;
    uint8_t header[5] = { uint8_t(type), 0, 0, 0, 0 };
    putIndex(header + 1, index);
    ReplyWaiter start { TRANSFER_START, NACK };
    auto result = request(message, buildMessage(message, READ_REQUEST, header, sizeof(header)), start);
    if (!result.ok)
        return failed(result);
    if (start.type() == NACK)
        return failed(VELORIX_ERROR("Got NACK waiting for TRANSFER_START"));

    // The same ACK serves every round, so it is built once; request takes the message as const.
    const size_t ackLength = buildMessage(message, ACK, nullptr, 0);
    for (;;)
    {
        ReplyWaiter next { TRANSFER_DATA, TRANSFER_END, NACK };
        result = request(message, ackLength, next);
        if (!result.ok)
            return failed(result);
        if (next.type() == NACK)
            return failed(VELORIX_ERROR("Got unexpected NACK during read transfer"));
        if (next.type() == TRANSFER_END)
            return result;

        // Bytes beyond the block are counted but not copied. With a capacity of 100 and 90 bytes
        // received, a payload of 20 copies 10 and moves `received` to 110; from then on the test
        // below keeps the unsigned subtraction from wrapping.
        const size_t length = next.payloadLength();
        if (received < capacity)
            std::memcpy(blockBuffer.data() + received, next.payload(), std::min(length, capacity - received));
        received += length;
    }
}

// Sends the data in chunks of at most maxPayloadSize, then TRANSFER_END, waiting for an ACK after
// every message. STORE is a separate step, left to storeSequence. `data` points into blockBuffer,
// so requestLock must stay held throughout.
Result VelorixProtocol::writeSequence(DataBlockType type, uint16_t index, const uint8_t* data, size_t size)
{
    Message message;
    ReplyWaiter start { ACK, NACK };
    auto result = request(message, buildMessage(message, TRANSFER_START, nullptr, 0), start);
    if (!result.ok)
        return failed(result);
    // A refusal before any data has gone out is returned directly; a NACK later in the transfer
    // goes through failed().
    if (start.type() == NACK)
        return VELORIX_ERROR("Got NACK waiting for TRANSFER_START");

    // The checksum runs over the whole block: each chunk's result seeds the next call, so chunks
    // must be summed in the order they are sent.
    uint16_t checksum = 0;
    size_t offset = 0;
    bool done = false;
    while (!done)
    {
        size_t length;
        // Each pass sends one message. Once the offset reaches the size, or at once for a size of
        // zero, the pass sends TRANSFER_END instead of data.
        if (offset < size)
        {
            const size_t chunk = std::min(size - offset, size_t(maxPayloadSize));
            checksum = bsdChecksum(data + offset, chunk, checksum);
            length = buildMessage(message, TRANSFER_DATA, data + offset, chunk);
            offset += chunk;
        }
        else
        {
            // Byte 0 is the type, 1-2 the index, 3-4 the size in four-byte words and 5-6 the
            // checksum. A block of 4096 bytes counts 1024 words, sent as 0x00, 0x04.
            uint8_t end[7] = { uint8_t(type), 0, 0, 0, 0, 0, 0 };
            putIndex(end + 1, index);
            putIndex(end + 3, uint16_t(size / 4));
            putIndex(end + 5, checksum);
            length = buildMessage(message, TRANSFER_END, end, sizeof(end));
            done = true;
        }

        // The reply to TRANSFER_END is awaited here too, so success means that the unit
        // acknowledged the end of the block and not just its data.
        ReplyWaiter reply { ACK, NACK };
        result = request(message, length, reply);
        if (!result.ok)
            return failed(result);
        if (reply.type() == NACK)
            return failed(VELORIX_ERROR("Got NACK during write transfer"));
    }
    return result;
}

// Sends STORE whether or not stores are deferred; the choice to postpone it belongs to
// writeAndStore.
Result VelorixProtocol::storeSequence(DataBlockType type, uint16_t index)
{
    Message message;
    uint8_t payload[3] = { uint8_t(type), 0, 0 };
    putIndex(payload + 1, index);
    ReplyWaiter reply { ACK, NACK };
    auto result = request(message, buildMessage(message, STORE, payload, sizeof(payload)), reply);
    if (!result.ok)
        return failed(result);
    if (reply.type() == NACK)
        return failed(VELORIX_ERROR("Got NACK waiting for TRANSFER_START"));
    return result;
}

Result VelorixProtocol::writeAndStore(DataBlockType type, uint16_t index, const uint8_t* data, size_t size)
{
    auto result = writeSequence(type, index, data, size);
    if (!result.ok)
        return result;
    if (deferredStores)
    {
        // The type is recorded only after its write succeeded, and the set drops repeats: three
        // preset names and two preset data blocks leave two entries, hence two STORE messages at
        // the flush.
        dirtyTypes.insert(type);
        return result;
    }
    return storeSequence(type, index);
}

// Holds requestLock through `decode` as well, because the decoder reads the shared blockBuffer.
// After a failed transfer the decoder is not called, so the caller's output keeps its old value.
template <typename Decode>
Result VelorixProtocol::readBlock(DataBlockType type, int index, Decode&& decode)
{
    std::lock_guard<std::mutex> serial(requestLock);
    size_t received = 0;
    auto result = readSequence(type, uint16_t(index), received);
    // `received` can exceed the block size, so the decoder gets the smaller of the two; a short
    // block is passed with its real length.
    if (result.ok)
        decode(blockBuffer.data(), std::min(received, dataBlockSize(type)));
    return result;
}

// Encodes into the shared blockBuffer and sends it under one hold of requestLock, so no other
// operation can overwrite the buffer in between.
template <typename Encode>
Result VelorixProtocol::writeBlock(DataBlockType type, int index, bool store, Encode&& encode)
{
    std::lock_guard<std::mutex> serial(requestLock);
    const size_t size = dataBlockSize(type);
    // Bytes the encoder leaves alone go out as zeros, not as remains of the previous block: the
    // full block size is sent each time.
    std::fill(blockBuffer.begin(), blockBuffer.begin() + long(size), uint8_t(0));
    // Encoding comes before the first message, so values that cannot be packed are refused without
    // starting a transfer.
    Result encoded = encode(blockBuffer.data());
    if (!encoded.ok)
        return encoded;
    return store ? writeAndStore(type, uint16_t(index), blockBuffer.data(), size)
                 : writeSequence(type, uint16_t(index), blockBuffer.data(), size);
}

namespace
{
// Adapters from the packers that cannot fail to the Result-returning form.
template <typename Pack>
auto alwaysOk(Pack&& pack)
{
    // The packer is copied into the returned lambda, but the packers passed in this file capture
    // their arguments by reference. That works because writeBlock runs the encoder before it
    // returns.
    return [pack](uint8_t* out) {
        pack(out);
        return Result::success();
    };
}
} // namespace

Result VelorixProtocol::readGlobals(ParameterSet& globals)
{
    return readBlock(DataBlockType::Globals, 0,
                     [&](const uint8_t* data, size_t length) { unpackParameters(data, length, globals); });
}

Result VelorixProtocol::writeGlobals(const ParameterSet& globals)
{
    // packParameters can fail, so its Result is handed on to writeBlock instead of being wrapped
    // in alwaysOk.
    return writeBlock(DataBlockType::Globals, 0, true,
                      [&](uint8_t* out) { return packParameters(globals, globalParameterSlots, out); });
}

Result VelorixProtocol::readPresetName(int index, ByteString& name)
{
    return readBlock(DataBlockType::PresetName, index,
                     [&](const uint8_t* data, size_t length) { name = unpackPresetNameBlock(data, length); });
}

Result VelorixProtocol::writePresetName(int index, const ByteString& name)
{
    return writeBlock(DataBlockType::PresetName, index, true,
                      alwaysOk([&](uint8_t* out) { packPresetNameBlock(name, out); }));
}

Result VelorixProtocol::readPresetData(int index, VelorixData::Preset& preset)
{
    // Only preset.params is filled; the name has a block type of its own, read by readPresetName.
    return readBlock(DataBlockType::PresetData, index,
                     [&](const uint8_t* data, size_t length) { unpackParameters(data, length, preset.params); });
}

Result VelorixProtocol::writePresetData(int index, const VelorixData::Preset& preset)
{
    return writeBlock(DataBlockType::PresetData, index, true,
                      [&](uint8_t* out) { return packParameters(preset.params, presetParameterSlots, out); });
}

Result VelorixProtocol::readAmpModelInfo(int index, AmpInfo& info)
{
    return readBlock(DataBlockType::AmpModelInfo, index,
                     [&](const uint8_t* data, size_t length) { unpackAmpInfoBlock(data, length, info); });
}

Result VelorixProtocol::writeAmpModelInfo(int index, const AmpInfo& info)
{
    return writeBlock(DataBlockType::AmpModelInfo, index, true,
                      alwaysOk([&](uint8_t* out) { packAmpInfoBlock(info, out); }));
}

// The info, circuit and sample blocks of amp models are separate types, so changing several of
// them takes one call, and one store, for each.
Result VelorixProtocol::writeAmpModelParams(int index, const CircuitModel& params)
{
    return writeBlock(DataBlockType::AmpModelParams, index, true,
                      [&](uint8_t* out) { return packCircuitBlock(params, out); });
}

// The array type fixes the number of samples at compile time, so there is no length to check here.
Result VelorixProtocol::writeAmpModelData2048(int index, const std::array<float, cabinetSampleCount>& samples)
{
    return writeBlock(DataBlockType::AmpModelData2048, index, true,
                      alwaysOk([&](uint8_t* out) { packSamples(samples.data(), samples.size(), out); }));
}

Result VelorixProtocol::writeAmpModelData1024(int index, const std::array<float, impulseSampleCount>& samples)
{
    return writeBlock(DataBlockType::AmpModelData1024, index, true,
                      alwaysOk([&](uint8_t* out) { packSamples(samples.data(), samples.size(), out); }));
}

Result VelorixProtocol::readUserCabinetName(int index, ByteString& name)
{
    return readBlock(DataBlockType::UserCabinetName, index,
                     [&](const uint8_t* data, size_t length) { name = unpackCabinetNameBlock(data, length); });
}

Result VelorixProtocol::writeUserCabinetName(int index, const ByteString& name)
{
    return writeBlock(DataBlockType::UserCabinetName, index, true,
                      alwaysOk([&](uint8_t* out) { packCabinetNameBlock(name, out); }));
}

// Values that are not finite come back as 0, so the samples can differ from what the unit sent.
Result VelorixProtocol::readUserCabinetData(int index, std::array<float, cabinetSampleCount>& samples)
{
    return readBlock(DataBlockType::UserCabinetData, index, [&](const uint8_t* data, size_t length) {
        unpackUnitSamples(data, length, samples.size(), samples.data());
    });
}

Result VelorixProtocol::writeUserCabinetData(int index, const std::array<float, cabinetSampleCount>& samples)
{
    return writeBlock(DataBlockType::UserCabinetData, index, true,
                      alwaysOk([&](uint8_t* out) { packSamples(samples.data(), samples.size(), out); }));
}

Result VelorixProtocol::readPresetCabinetName(int index, ByteString& name)
{
    return readBlock(DataBlockType::PresetCabinetName, index,
                     [&](const uint8_t* data, size_t length) { name = unpackCabinetNameBlock(data, length); });
}

Result VelorixProtocol::writePresetCabinetName(int index, const ByteString& name)
{
    return writeBlock(DataBlockType::PresetCabinetName, index, true,
                      alwaysOk([&](uint8_t* out) { packCabinetNameBlock(name, out); }));
}

Result VelorixProtocol::readPresetCabinetData(int index, std::array<float, cabinetSampleCount>& samples)
{
    return readBlock(DataBlockType::PresetCabinetData, index, [&](const uint8_t* data, size_t length) {
        unpackUnitSamples(data, length, samples.size(), samples.data());
    });
}

Result VelorixProtocol::writePresetCabinetData(int index, const std::array<float, cabinetSampleCount>& samples)
{
    return writeBlock(DataBlockType::PresetCabinetData, index, true,
                      alwaysOk([&](uint8_t* out) { packSamples(samples.data(), samples.size(), out); }));
}

Result VelorixProtocol::readCurrentCabinetName(ByteString& name)
{
    return readBlock(DataBlockType::CurrentCabinetName, 0,
                     [&](const uint8_t* data, size_t length) { name = unpackCabinetNameBlock(data, length); });
}

// Passing false for the store also bypasses writeAndStore, so the type is not recorded for a later
// flush either.
Result VelorixProtocol::writeCurrentCabinetName(const ByteString& name)
{
    return writeBlock(DataBlockType::CurrentCabinetName, 0, false,
                      alwaysOk([&](uint8_t* out) { packCabinetNameBlock(name, out); }));
}

Result VelorixProtocol::readCurrentCabinetData(std::array<float, cabinetSampleCount>& samples)
{
    return readBlock(DataBlockType::CurrentCabinetData, 0, [&](const uint8_t* data, size_t length) {
        unpackUnitSamples(data, length, samples.size(), samples.data());
    });
}

Result VelorixProtocol::writeCurrentCabinetData(const std::array<float, cabinetSampleCount>& samples)
{
    return writeBlock(DataBlockType::CurrentCabinetData, 0, false,
                      alwaysOk([&](uint8_t* out) { packSamples(samples.data(), samples.size(), out); }));
}

// Waits for a running operation to finish, so a write in progress keeps the mode it started with.
Result VelorixProtocol::beginDeferredStores()
{
    std::lock_guard<std::mutex> serial(requestLock);
    deferredStores = true;
    return Result::success();
}

// Forgets the recorded types without storing them: call flushDeferredStores first if those writes
// are to be stored.
Result VelorixProtocol::endDeferredStores()
{
    std::lock_guard<std::mutex> serial(requestLock);
    deferredStores = false;
    dirtyTypes.clear();
    return Result::success();
}

// Leaves deferral switched on, so later writes are recorded again until endDeferredStores.
Result VelorixProtocol::flushDeferredStores()
{
    std::lock_guard<std::mutex> serial(requestLock);
    for (DataBlockType type : dirtyTypes)
    {
        // On a failure the set is kept whole, so a repeated flush also stores again the types that
        // had already gone through.
        auto result = storeSequence(type, storeAllEntries);
        if (!result.ok)
            return result;
    }
    dirtyTypes.clear();
    return Result::success();
}

// Sends a lone STORE with a reserved index and no block data; it goes out at once even while
// stores are deferred.
Result VelorixProtocol::beginAmpModelRestore()
{
    std::lock_guard<std::mutex> serial(requestLock);
    return storeSequence(DataBlockType::AmpModelInfo, ampModelRestoreIndex);
}

// Sends one image as FIRMWARE_START followed by acknowledged FIRMWARE_DATA chunks. FIRMWARE_END is
// left to updateDspFirmware, since it closes both images. An empty image sends the start message
// only and reports no progress.
Result VelorixProtocol::downloadImage(uint8_t imageIndex, const std::vector<uint8_t>& image, const Progress& progress)
{
    Message message;
    uint8_t start[5] = { imageIndex, firmwareGuardBytes[0], firmwareGuardBytes[1], firmwareGuardBytes[2],
                         firmwareGuardBytes[3] };
    ReplyWaiter started { ACK, NACK };
    auto result = request(message, buildMessage(message, FIRMWARE_START, start, sizeof(start)), started);
    if (!result.ok)
        return failed(result);
    if (started.type() == NACK)
        return VELORIX_ERROR("Got NACK for firmware start");

    size_t sent = 0;
    while (sent < image.size())
    {
        const size_t chunk = std::min(image.size() - sent, size_t(maxPayloadSize));
        const size_t length = buildMessage(message, FIRMWARE_DATA, image.data() + sent, chunk);
        ReplyWaiter reply { ACK, NACK };
        // Unlike request, exchange can succeed without a reply, so gotReply has to be tested below
        // before the reply's type is read.
        result = exchange(message, length, reply, timeouts.replyMs);
        if (result.ok)
        {
            // Progress counts chunks sent, not chunks accepted: it is reported before the reply is
            // examined. The division is defined because the loop is not entered for an empty
            // image.
            sent += chunk;
            if (progress)
                progress(double(sent) / double(image.size()));
            if (!reply.gotReply)
                result = VELORIX_ERROR("Timeout");
        }
        if (!result.ok)
            return failed(result);
        if (reply.type() == NACK)
            return failed(VELORIX_ERROR("Got NACK during write transfer"));
    }
    return result;
}

// Holds requestLock for the whole download, callbacks included, so `progress` must not call an
// operation that takes that lock. A failure in either image ends the update before FIRMWARE_END.
Result VelorixProtocol::updateDspFirmware(const std::vector<uint8_t>& image0, const std::vector<uint8_t>& image1,
                                          const Progress& progress)
{
    std::lock_guard<std::mutex> serial(requestLock);
    auto result = downloadImage(0, image0, [&](double p) {
        if (progress)
            progress(0.5 * p);
    });
    if (!result.ok)
        return result;
    // The second image fills the upper half of the range: halfway through it, p = 0.5 is reported
    // as 0.75.
    result = downloadImage(1, image1, [&](double p) {
        if (progress)
            progress(0.5 * (p + 1.0));
    });
    if (!result.ok)
        return result;
    Message message;
    const size_t length = buildMessage(message, FIRMWARE_END, nullptr, 0);
    // Sent straight to the transport with no reply awaited, so success here means only that the
    // packet was sent.
    return packetIO.sendPacket(message.data(), length);
}
} // namespace Velorix

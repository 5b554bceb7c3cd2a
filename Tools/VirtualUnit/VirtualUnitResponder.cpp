/*
 * Turns each host message into at most one reply: handle() checks the framing, then dispatches on
 * the type byte. Block reads, block writes and firmware downloads span several messages and share
 * one phase, so starting one abandons whichever was under way. A read is packed into its buffer
 * once and sent out piece by piece on the host's ACKs. A written block is gathered, verified at
 * TRANSFER_END and then, unless it belongs to the current cabinet, held in unstored until STORE
 * commits it. Code that alters contents also records the entry in changed, which the owner
 * collects and clears.
 */
#include "VirtualUnitResponder.h"

#include "ParameterCatalogue.h"
#include "VelorixParamMap.h"

#include "BsdChecksum.h"
#include "DataPacking.h"
#include "Logging.h"
#include "VirtualUnitBlockCodec.h"

#include <algorithm>
#include <cstring>

namespace Velorix
{
namespace
{
constexpr uint8_t dspHeaderMagic[5] = {'V', 'X', 'D', 'S', 'P'};
constexpr size_t maxFirmwareImageSize = size_t(16) << 20;
// Counted in log entries, not bytes.
constexpr size_t parameterLogLimit = size_t(1) << 20;

// Least significant byte first, at any alignment: bytes 34 12 (hex) read as 0x1234.
uint16_t readHalf(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

void writeHalf(uint8_t* bytes, uint16_t value)
{
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
}
} // namespace

VirtualUnitResponder::VirtualUnitResponder(VirtualUnitContents& unitContents, const VersionInfo& unitVersions,
                                           const VirtualUnitConfig& unitConfig)
    : contents(unitContents), versions(unitVersions), config(unitConfig)
{
    parameters.reserve(4096);
}

// The length byte counts the payload alone, so reply.size is two more than it. A longer payload is
// cut to maxPayloadSize, and a null payload is fine as long as n is 0.
void VirtualUnitResponder::compose(Reply& reply, uint8_t type, const uint8_t* payload, size_t n)
{
    n = std::min(n, size_t(maxPayloadSize));
    reply.bytes[0] = type;
    reply.bytes[1] = uint8_t(n);
    if (n > 0)
        std::memcpy(reply.bytes.data() + 2, payload, n);
    reply.size = n + 2;
}

// Only the transfer in progress is lost. Blocks already waiting in unstored and firmware bytes
// already received stay.
void VirtualUnitResponder::refuse(Reply& reply)
{
    phase = Phase::Idle;
    compose(reply, NACK);
}

void VirtualUnitResponder::handle(const uint8_t* message, size_t length, bool booting, Reply& reply)
{
    reply.size = 0;
    // The declared payload must lie within the bytes received: a length byte of 60 needs at least
    // 62. Extra bytes after it are accepted and ignored.
    if (length < 2 || size_t(message[1]) + 2 > length)
    {
        refuse(reply);
        return;
    }
    if (booting)
    {
        // In silent mode the reply keeps size 0, which means that nothing is sent.
        if (!config.silentWhileBooting)
            refuse(reply);
        return;
    }
    const uint8_t* payload = message + 2;
    const size_t n = message[1];
    switch (message[0])
    {
    case PING:
        compose(reply, ACK);
        break;
    case VERSION_REQUEST:
        versionReply(reply);
        break;
    case PROGRAM_CHANGE:
        programChange(payload, n, reply);
        break;
    case PROGRAM_REQUEST:
    {
        const auto program = uint8_t(contents.currentProgram);
        compose(reply, PROGRAM, &program, 1);
        break;
    }
    case SET_PARAMETER:
        // This message never gets a reply, even when it is too short and therefore dropped. The
        // payload is the id word followed by the value's float bits.
        if (n >= 8)
            setParameter(DataPacking::readWord(payload),
                         DataPacking::floatFromBits(DataPacking::readWord(payload + 4)));
        break;
    case READ_REQUEST:
        startRead(payload, n, reply);
        break;
    // The host's ACK is what pulls the next piece of a read, so outside a read it is refused.
    case ACK:
        continueRead(reply);
        break;
    case TRANSFER_START:
        startWrite(reply);
        break;
    case TRANSFER_DATA:
        writeData(payload, n, reply);
        break;
    case TRANSFER_END:
        endWrite(payload, n, reply);
        break;
    case STORE:
        store(payload, n, reply);
        break;
    case FIRMWARE_START:
        firmwareStart(payload, n, reply);
        break;
    case FIRMWARE_DATA:
        firmwareData(payload, n, reply);
        break;
    case FIRMWARE_END:
        // No reply here either; the outcome shows through takeRestartRequest().
        firmwareEnd();
        break;
    default:
        refuse(reply);
        break;
    }
}

// Contents, the changed set, the parameter log and the received images survive. Buffer sizes and
// offsets need no clearing, because each start message sets them again.
void VirtualUnitResponder::reset()
{
    phase = Phase::Idle;
    unstored.clear();
    imageStarted = {false, false};
    restartRequested = false;
}

void VirtualUnitResponder::versionReply(Reply& reply) const
{
    const uint8_t payload[8] = {VERSION_REQUEST,       versions.system.major,    versions.system.minor,
                                versions.system.patch, versions.dsp.major,       versions.dsp.minor,
                                versions.dsp.patch,    uint8_t(versions.subtype)};
    // The subtype is the last byte, so leaving it out only shortens the payload.
    compose(reply, ACK, payload, config.reportSubtype ? 8 : 7);
}

void VirtualUnitResponder::programChange(const uint8_t* payload, size_t n, Reply& reply)
{
    if (n < 1 || payload[0] >= presetCount)
    {
        refuse(reply);
        return;
    }
    loadProgram(payload[0]);
    compose(reply, ACK);
}

void VirtualUnitResponder::loadProgram(int program)
{
    contents.currentProgram = program;
    // Parameter edits made in the working copy since the last load are overwritten here.
    contents.presets[workingCopyIndex] = contents.presets[size_t(program)];
    if (const auto& cabinet = contents.presets[size_t(program)].cabinet)
        contents.currentCabinet = *cabinet;
    changed.insert({VirtualUnitEntry::Preset, workingCopyIndex});
    // Marked even when the preset has no cabinet, since currentProgram has changed.
    changed.insert({VirtualUnitEntry::Current, 0});
}

bool VirtualUnitResponder::lookUpParameterTarget(uint32_t parameterId, ParameterTarget& target)
{
    const auto storage = ParameterCatalogue::storage(int32_t(parameterId));
    // Tested before the cast below, which would turn a slot of -1 into 4294967295. On failure
    // target is left untouched.
    if (!storage || storage->slot < 0)
        return false;
    target.global = storage->scope == 2;
    target.slot = uint32_t(storage->slot);
    return true;
}

void VirtualUnitResponder::setParameter(uint32_t parameterId, float value)
{
    // Dropping half at once keeps this costly erase rare: at 1048576 entries the oldest 524288 go,
    // and the next erase comes only after as many new ones.
    if (parameters.size() >= parameterLogLimit)
        parameters.erase(parameters.begin(), parameters.begin() + long(parameterLogLimit / 2));
    parameters.emplace_back(parameterId, value);
    // Runs in addition to the lookup below, so the choice can be stored as a parameter value as
    // well.
    if (parameterId == uint32_t(ParameterId::cabinetChoice))
        useCabinet(int32_t(value));
    ParameterTarget target;
    if (!lookUpParameterTarget(parameterId, target))
        return;
    if (target.global)
    {
        contents.globals[target.slot] = value;
        changed.insert({VirtualUnitEntry::Globals, 0});
    }
    else
    {
        contents.presets[workingCopyIndex].params[target.slot] = value;
        changed.insert({VirtualUnitEntry::Preset, workingCopyIndex});
    }
}

// Choosing a cabinet copies the chosen impulse into the cabinet in use: a
// user cabinet (10000 + slot), a preset's own cabinet (20000 + slot) or an
// amp model's cabinet (its amp id). The fixed choices keep what is in use.
void VirtualUnitResponder::useCabinet(int32_t choice)
{
    const VelorixData::Cabinet* chosen = nullptr;
    // Declared outside the loop because chosen may point to it until the copy at the end.
    VelorixData::Cabinet fromAmp;
    const int32_t userSlot = choice - VelorixParamMap::firstUserCabinetValue;
    const int32_t presetSlot = choice - VelorixParamMap::firstPresetCabinetValue;
    // Choice 10003 gives userSlot 3 and a negative presetSlot, so the user cabinet wins. A preset
    // without a cabinet of its own falls through to the amp search, where the first amp with a
    // matching id is taken.
    if (userSlot >= 0 && userSlot < userCabinetCount)
        chosen = &contents.userCabinets[size_t(userSlot)];
    else if (presetSlot >= 0 && presetSlot < presetCount && contents.presets[size_t(presetSlot)].cabinet)
        chosen = &*contents.presets[size_t(presetSlot)].cabinet;
    else if (choice >= 0)
        for (const auto& amp : contents.amps)
            if (amp.info.ampId == choice)
            {
                fromAmp.samples = amp.cabinetSamples;
                fromAmp.name = amp.info.name.substr(0, size_t(cabinetNameLength));
                chosen = &fromAmp;
                break;
            }
    if (chosen == nullptr)
        return;
    contents.currentCabinet = *chosen;
    changed.insert({VirtualUnitEntry::Current, 0});
}

void VirtualUnitResponder::startRead(const uint8_t* payload, size_t n, Reply& reply)
{
    phase = Phase::Idle;
    if (n < 3 || !isDataBlockType(payload[0]))
    {
        refuse(reply);
        return;
    }
    readType = DataBlockType(payload[0]);
    readIndex = readHalf(payload + 1);
    // The index is validated before pack uses it. The packed block is a snapshot, so a parameter
    // change arriving in mid-read cannot mix old and new data or upset the checksum.
    if (!VirtualUnitBlockCodec::isValidIndex(readType, readIndex) ||
        !VirtualUnitBlockCodec::pack(contents, readType, readIndex, readBuffer.data()))
    {
        refuse(reply);
        return;
    }
    readSize = dataBlockSize(readType);
    readOffset = 0;
    phase = Phase::Reading;
    // Carries no data; the first piece follows the host's next ACK.
    compose(reply, TRANSFER_START);
}

void VirtualUnitResponder::continueRead(Reply& reply)
{
    if (phase != Phase::Reading)
    {
        refuse(reply);
        return;
    }
    // A block of two and a half payloads takes three TRANSFER_DATA replies, the last one short,
    // and the fourth ACK brings TRANSFER_END.
    if (readOffset < readSize)
    {
        const size_t chunk = std::min(readSize - readOffset, size_t(maxPayloadSize));
        compose(reply, TRANSFER_DATA, readBuffer.data() + readOffset, chunk);
        readOffset += chunk;
        return;
    }
    uint8_t end[7];
    end[0] = uint8_t(readType);
    writeHalf(end + 1, uint16_t(readIndex));
    // The length travels in 32-bit words: 4096 bytes are sent as 1024.
    writeHalf(end + 3, uint16_t(readSize / 4));
    writeHalf(end + 5, bsdChecksum(readBuffer.data(), readSize));
    compose(reply, TRANSFER_END, end, sizeof(end));
    phase = Phase::Idle;
}

void VirtualUnitResponder::startWrite(Reply& reply)
{
    // Accepted in any phase. The block's type and index are not known until TRANSFER_END names
    // them.
    phase = Phase::Writing;
    writeSize = 0;
    compose(reply, ACK);
}

void VirtualUnitResponder::writeData(const uint8_t* payload, size_t n, Reply& reply)
{
    // A refusal drops the whole transfer, so the host has to begin again with TRANSFER_START.
    if (phase != Phase::Writing || n == 0 || writeSize + n > writeBuffer.size())
    {
        refuse(reply);
        return;
    }
    std::memcpy(writeBuffer.data() + writeSize, payload, n);
    writeSize += n;
    compose(reply, ACK);
}

void VirtualUnitResponder::endWrite(const uint8_t* payload, size_t n, Reply& reply)
{
    // Remembered before the phase is cleared, because the transfer ends here whether or not the
    // block is accepted.
    const bool writing = phase == Phase::Writing;
    phase = Phase::Idle;
    if (!writing || n < 7 || !isDataBlockType(payload[0]))
    {
        refuse(reply);
        return;
    }
    const auto type = DataBlockType(payload[0]);
    const int index = readHalf(payload + 1);
    const size_t size = size_t(readHalf(payload + 3)) * 4;
    const uint16_t checksum = readHalf(payload + 5);
    // The size the host declares, the bytes received and the size fixed for the type must all
    // agree before the checksum decides.
    if (!VirtualUnitBlockCodec::isValidIndex(type, index) || size != writeSize || size != dataBlockSize(type) ||
        checksum != bsdChecksum(writeBuffer.data(), writeSize))
    {
        log(Warning, "Virtual unit: refusing block %d/%d (%d bytes, checksum %04x)", int(type), index, int(writeSize),
            checksum);
        refuse(reply);
        return;
    }
    if (type == DataBlockType::CurrentCabinetName || type == DataBlockType::CurrentCabinetData)
    {
        // The cabinet in use takes effect at once; there is nothing to store.
        VirtualUnitBlockCodec::unpack(contents, type, index, writeBuffer.data(), writeSize);
        changed.insert(VirtualUnitBlockCodec::entryOf(type, index));
    }
    else
    {
        // A second write of the same block replaces the first. Until the store, reads still return
        // the old contents.
        unstored[{uint8_t(type), index}].assign(writeBuffer.begin(), writeBuffer.begin() + long(writeSize));
    }
    compose(reply, ACK);
}

void VirtualUnitResponder::store(const uint8_t* payload, size_t n, Reply& reply)
{
    if (n < 3 || !isDataBlockType(payload[0]))
    {
        refuse(reply);
        return;
    }
    const auto type = DataBlockType(payload[0]);
    const int index = readHalf(payload + 1);
    // Tested ahead of the index check because this index is a command, not an entry. It is only
    // counted; contents stay as they are.
    if (type == DataBlockType::AmpModelInfo && index == ampModelRestoreIndex)
    {
        ++ampModelRestores;
        compose(reply, ACK);
        return;
    }
    if (index == storeAllEntries)
    {
        for (auto it = unstored.begin(); it != unstored.end();)
        {
            if (it->first.first != uint8_t(type))
            {
                ++it;
                continue;
            }
            commit(it->first, it->second);
            // erase() returns the next element, which keeps the loop valid while it removes
            // entries. The block is committed first, as erasing destroys it.
            it = unstored.erase(it);
        }
        compose(reply, ACK);
        return;
    }
    if (!VirtualUnitBlockCodec::isValidIndex(type, index))
    {
        refuse(reply);
        return;
    }
    const auto it = unstored.find({uint8_t(type), index});
    // With nothing waiting, the store is still acknowledged, so repeating one is harmless.
    if (it != unstored.end())
    {
        commit(it->first, it->second);
        unstored.erase(it);
    }
    compose(reply, ACK);
}

// Relies on the index, size and checksum tests that endWrite made before the block entered
// unstored.
void VirtualUnitResponder::commit(BlockKey key, const std::vector<uint8_t>& block)
{
    const auto type = DataBlockType(key.first);
    VirtualUnitBlockCodec::unpack(contents, type, key.second, block.data(), block.size());
    changed.insert(VirtualUnitBlockCodec::entryOf(type, key.second));
}

bool VirtualUnitResponder::hasUnstoredWrite(DataBlockType type, int index) const
{
    return unstored.count({uint8_t(type), index}) != 0;
}

void VirtualUnitResponder::firmwareStart(const uint8_t* payload, size_t n, Reply& reply)
{
    if (n < 5 || payload[0] > 1 || std::memcmp(payload + 1, firmwareGuardBytes, sizeof(firmwareGuardBytes)) != 0)
    {
        refuse(reply);
        return;
    }
    firmwareImage = payload[0];
    // Restarting one image discards its earlier bytes but leaves the other image alone.
    images[size_t(firmwareImage)].clear();
    imageStarted[size_t(firmwareImage)] = true;
    phase = Phase::Firmware;
    compose(reply, ACK);
}

void VirtualUnitResponder::firmwareData(const uint8_t* payload, size_t n, Reply& reply)
{
    auto& image = images[size_t(firmwareImage)];
    if (phase != Phase::Firmware || n == 0 || image.size() + n > maxFirmwareImageSize)
    {
        refuse(reply);
        return;
    }
    image.insert(image.end(), payload, payload + n);
    compose(reply, ACK);
}

void VirtualUnitResponder::firmwareEnd()
{
    // Both images must have been started since the last FIRMWARE_END or reset. The flags are
    // cleared either way, so the next download has to start both again.
    const bool complete = imageStarted[0] && imageStarted[1];
    phase = Phase::Idle;
    imageStarted = {false, false};
    if (!complete)
    {
        log(Warning, "Virtual unit: FIRMWARE_END without both images, ignored");
        return;
    }
    // The version from image 0's header comes first, then the configured fallback, then the
    // present version. This works because readDspHeader leaves its argument alone when it fails.
    restartDspVersion = versions.dsp;
    if (!readDspHeader(images[0], restartDspVersion) && !config.fallbackDspVersion.isNone())
        restartDspVersion = config.fallbackDspVersion;
    restartRequested = true;
}

bool VirtualUnitResponder::takeRestartRequest(FirmwareVersion& newDspVersion)
{
    if (!restartRequested)
        return false;
    // Each request is handed out once; without one, newDspVersion is not written.
    restartRequested = false;
    newDspVersion = restartDspVersion;
    return true;
}

bool VirtualUnitResponder::readDspHeader(const std::vector<uint8_t>& image, FirmwareVersion& version)
{
    // The size test comes first so that a short image is never read past its end. After the magic,
    // bytes 6, 0, 0 give version 6.0.0.
    if (image.size() < dspHeaderSize || !std::equal(dspHeaderMagic, dspHeaderMagic + 5, image.begin()))
        return false;
    version = {image[5], image[6], image[7], 0};
    return true;
}
} // namespace Velorix

#pragma once

#include "DataBlockType.h"
#include "MessageType.h"
#include "VirtualUnitConfig.h"
#include "VirtualUnitContents.h"
#include "VirtualUnitEntry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Velorix
{
// The unit's side of the message protocol: answers each host message as
// the unit does, runs block reads and writes, keeps written blocks until
// their store, and receives DSP firmware images. Knows nothing of USB,
// timing or faults. Not thread-safe: the unit guards it with its lock.
class VirtualUnitResponder
{
public:
    struct Reply
    {
        std::array<uint8_t, maxMessageSize> bytes{};
        size_t size = 0; // 0: no reply
    };

    // `contents` and `versions` belong to the unit and outlive the responder.
    VirtualUnitResponder(VirtualUnitContents& contents, const VersionInfo& versions, const VirtualUnitConfig& config);

    // Handles one host message (without report id, `length` bytes available).
    // While `booting`, every message gets NACK (or nothing when the unit is
    // configured silent).
    void handle(const uint8_t* message, size_t length, bool booting, Reply& reply);

    // Sets `reply` to a NACK and abandons any transfer in progress.
    void refuse(Reply& reply);

    // Makes `program` (0 to 127) the current program: its preset becomes the
    // working copy and its cabinet, when it carries one, the cabinet in use.
    void loadProgram(int program);
    // The unit's own copy of a chosen cabinet into the cabinet in use.
    void useCabinet(int32_t choice);

    // Forgets transfers in progress and every written-but-unstored block, as
    // a unit losing power does.
    void reset();

    // Entries changed since clearChangedEntries (stores, program changes,
    // writes of the current cabinet).
    const std::set<VirtualUnitEntry>& changedEntries() const { return changed; }
    void clearChangedEntries() { changed.clear(); }

    // Set after a complete DSP download has ended: the unit must restart and
    // come back with `newDspVersion`. Cleared by the call.
    bool takeRestartRequest(FirmwareVersion& newDspVersion);

    const std::vector<std::pair<uint32_t, float>>& parameterLog() const { return parameters; }
    int ampModelRestoreCount() const { return ampModelRestores; }
    bool hasUnstoredWrite(DataBlockType type, int index) const;
    // The images of the last download (image 0 and image 1).
    const std::array<std::vector<uint8_t>, 2>& firmwareImages() const { return images; }

    // Where a parameter id lives: the unit's parameter number in the working
    // copy or in the globals.
    struct ParameterTarget
    {
        bool global = false;
        uint32_t slot = 0;
    };
    // Where a SET_PARAMETER id lands, by the parameter catalogue; ids of no
    // scope (or unknown) are only recorded.
    static bool lookUpParameterTarget(uint32_t parameterId, ParameterTarget& target);

    // Size and version of the header a DSP image may start with:
    // "VXDSP", major, minor, patch.
    static constexpr size_t dspHeaderSize = 8;
    static bool readDspHeader(const std::vector<uint8_t>& image, FirmwareVersion& version);

private:
    enum class Phase
    {
        Idle,
        Reading,
        Writing,
        Firmware
    };

    using BlockKey = std::pair<uint8_t, int>;

    void versionReply(Reply& reply) const;
    void programChange(const uint8_t* payload, size_t n, Reply& reply);
    void setParameter(uint32_t parameterId, float value);
    void startRead(const uint8_t* payload, size_t n, Reply& reply);
    void continueRead(Reply& reply);
    void startWrite(Reply& reply);
    void writeData(const uint8_t* payload, size_t n, Reply& reply);
    void endWrite(const uint8_t* payload, size_t n, Reply& reply);
    void store(const uint8_t* payload, size_t n, Reply& reply);
    void commit(BlockKey key, const std::vector<uint8_t>& block);
    void firmwareStart(const uint8_t* payload, size_t n, Reply& reply);
    void firmwareData(const uint8_t* payload, size_t n, Reply& reply);
    void firmwareEnd();

    static void compose(Reply& reply, uint8_t type, const uint8_t* payload = nullptr, size_t n = 0);

    VirtualUnitContents& contents;
    const VersionInfo& versions;
    const VirtualUnitConfig& config;

    Phase phase = Phase::Idle;
    DataBlockType readType = DataBlockType::Globals;
    int readIndex = 0;
    size_t readSize = 0;
    size_t readOffset = 0;
    std::array<uint8_t, 8192> readBuffer{};
    size_t writeSize = 0;
    std::array<uint8_t, 8192> writeBuffer{};
    std::map<BlockKey, std::vector<uint8_t>> unstored;
    std::set<VirtualUnitEntry> changed;

    std::array<std::vector<uint8_t>, 2> images;
    std::array<bool, 2> imageStarted{false, false};
    int firmwareImage = 0;
    bool restartRequested = false;
    FirmwareVersion restartDspVersion;

    std::vector<std::pair<uint32_t, float>> parameters;
    int ampModelRestores = 0;
};
} // namespace Velorix

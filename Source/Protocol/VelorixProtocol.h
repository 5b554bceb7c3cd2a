#pragma once

#include "DataBlockType.h"
#include "IDevicePacketIO.h"
#include "MessageType.h"
#include "Result.h"
#include "ServiceClock.h"
#include "VelorixData.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <set>
#include <vector>

namespace Velorix
{
// How long the protocol waits for a reply; tests shorten them.
struct ProtocolTimeouts
{
    int pingMs = 3000;
    int replyMs = 60000;
};

// Speaks the unit's message protocol over a packet transport: one request,
// one awaited reply, one operation at a time. Every public operation blocks
// the calling thread and is serialised by the request lock.
//
// Lock order: requestLock, then stateLock; the transport's lock, then
// stateLock. No operation holds stateLock while sending.
class VelorixProtocol : public IDevicePacketIO::Handler
{
public:
    // Called on the transport's reader thread with the transport's lock and
    // the protocol's state lock held: record the change and return; never
    // call protocol operations from here.
    class Handler
    {
    public:
        virtual ~Handler() = default;
        virtual void linkStateChanged(LinkState state) = 0;
        virtual void notificationReceived(const uint8_t* payload, size_t length);
    };

    using Timeouts = ProtocolTimeouts;

    using Progress = std::function<void(double)>;

    // Installs itself as the transport's handler and adopts its state. Reply
    // time-outs are counted on `clock`, which must outlive the protocol.
    explicit VelorixProtocol(IDevicePacketIO& packetIO, Timeouts timeouts = {},
                             ServiceClock& clock = ServiceClock::system());
    // The owner stops every caller first; removes itself from the transport.
    ~VelorixProtocol() override;

    Result setHandler(Handler* newHandler);
    LinkState getState() const;
    // Failed -> Open, so a protocol can be used again after a failed exchange.
    Result clearError();
    // The identity of the device the transport runs on.
    UnitIdentity unitIdentity() const { return packetIO.unitIdentity(); }

    Result ping(bool& acknowledged);
    Result getVersion(VersionInfo& info);
    Result programChange(int program);
    Result requestProgram(int& program);
    // Sent at once without awaiting a reply; the state is neither consulted nor changed.
    Result setParameter(uint16_t parameterId, float value);

    // Typed block operations; writes are stored afterwards unless noted.
    Result readGlobals(ParameterSet& globals);
    Result writeGlobals(const ParameterSet& globals);
    Result readPresetName(int index, ByteString& name);
    Result writePresetName(int index, const ByteString& name);
    Result readPresetData(int index, VelorixData::Preset& preset);
    Result writePresetData(int index, const VelorixData::Preset& preset);
    Result readAmpModelInfo(int index, AmpInfo& info);
    Result writeAmpModelInfo(int index, const AmpInfo& info);
    Result writeAmpModelParams(int index, const CircuitModel& params);
    Result writeAmpModelData2048(int index, const std::array<float, cabinetSampleCount>& samples);
    Result writeAmpModelData1024(int index, const std::array<float, impulseSampleCount>& samples);
    Result readUserCabinetName(int index, ByteString& name);
    Result writeUserCabinetName(int index, const ByteString& name);
    Result readUserCabinetData(int index, std::array<float, cabinetSampleCount>& samples);
    Result writeUserCabinetData(int index, const std::array<float, cabinetSampleCount>& samples);
    Result readPresetCabinetName(int index, ByteString& name);
    Result writePresetCabinetName(int index, const ByteString& name);
    Result readPresetCabinetData(int index, std::array<float, cabinetSampleCount>& samples);
    Result writePresetCabinetData(int index, const std::array<float, cabinetSampleCount>& samples);
    // The cabinet in use: written without a store.
    Result readCurrentCabinetName(ByteString& name);
    Result writeCurrentCabinetName(const ByteString& name);
    Result readCurrentCabinetData(std::array<float, cabinetSampleCount>& samples);
    Result writeCurrentCabinetData(const std::array<float, cabinetSampleCount>& samples);

    // While deferred stores are on, stored writes only record their type;
    // the flush stores every recorded type with index 0xFFFF.
    Result beginDeferredStores();
    Result endDeferredStores();
    Result flushDeferredStores();
    Result beginAmpModelRestore();

    // Downloads both DSP images, then FIRMWARE_END. `progress` (0..1) runs
    // on the calling thread.
    Result updateDspFirmware(const std::vector<uint8_t>& image0, const std::vector<uint8_t>& image1,
                             const Progress& progress = {});

    // Transport callbacks (reader thread, transport lock held).
    void connectionStateChanged(LinkState newState) override;
    void packetReceived(const uint8_t* data, size_t length) override;

private:
    struct ReplyWaiter
    {
        explicit ReplyWaiter(std::initializer_list<uint8_t> types);

        std::array<uint8_t, 3> expected {};
        size_t expectedCount = 0;
        std::array<uint8_t, maxMessageSize> response {};
        Result result;
        bool waiting = true;
        bool gotReply = false;

        uint8_t type() const { return response[0]; }
        uint8_t payloadLength() const { return response[1]; }
        const uint8_t* payload() const { return response.data() + 2; }
        bool accepts(uint8_t messageType) const;
    };

    using Message = std::array<uint8_t, maxMessageSize>;

    static size_t buildMessage(Message& message, uint8_t type, const uint8_t* payload, size_t length);

    // The engine: send, then wait for one of the expected types.
    Result exchange(const Message& request, size_t length, ReplyWaiter& waiter, int timeoutMs);
    // As exchange with the reply time-out, and "Timeout" when nothing came.
    Result request(const Message& request, size_t length, ReplyWaiter& waiter);
    // Gives a received message to the first waiter expecting its type;
    // false when none does. Call with stateLock held.
    bool offerToWaiters(const uint8_t* message, size_t size);
    void markFailed();
    Result failed(Result result);

    Result readSequence(DataBlockType type, uint16_t index, size_t& received);
    Result writeSequence(DataBlockType type, uint16_t index, const uint8_t* data, size_t size);
    Result storeSequence(DataBlockType type, uint16_t index);
    Result writeAndStore(DataBlockType type, uint16_t index, const uint8_t* data, size_t size);
    Result downloadImage(uint8_t imageIndex, const std::vector<uint8_t>& image, const Progress& progress);

    template <typename Decode>
    Result readBlock(DataBlockType type, int index, Decode&& decode);
    template <typename Encode>
    Result writeBlock(DataBlockType type, int index, bool store, Encode&& encode);

    IDevicePacketIO& packetIO;
    const Timeouts timeouts;
    ServiceClock& clock;

    mutable std::mutex stateLock;
    std::mutex requestLock;
    std::condition_variable stateChanged;
    std::vector<ReplyWaiter*> waiters;  // guarded by stateLock
    Handler* handler = nullptr;         // guarded by stateLock
    LinkState state = LinkState::Open;  // guarded by stateLock

    bool deferredStores = false;          // guarded by requestLock
    std::set<DataBlockType> dirtyTypes;   // guarded by requestLock
    std::array<uint8_t, 8192> blockBuffer {};  // guarded by requestLock
};
} // namespace Velorix

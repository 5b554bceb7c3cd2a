// The message protocol against a unit that answers anything: the input is a
// series of operations, and each report the protocol sends is answered at
// once with the input's next report (any type, any length, or none). Every
// operation ends with its result; what it returns stays within the unit's
// limits.
#include "DataPacking.h"
#include "FuzzSupport.h"
#include "MessageType.h"
#include "VelorixProtocol.h"

#include <array>
#include <vector>

using namespace Velorix;
using Velorix::Fuzz::allFinite;

namespace
{
class InputReader
{
public:
    InputReader(const uint8_t* bytes, size_t length) : data(bytes), size(length) {}

    bool done() const { return position >= size; }
    uint8_t byte() { return done() ? 0 : data[position++]; }
    // A report: its length byte, then that many bytes (fewer at the end).
    std::vector<uint8_t> report()
    {
        const size_t length = std::min<size_t>(byte(), size - position);
        std::vector<uint8_t> bytes(data + position, data + position + length);
        position += length;
        return bytes;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

// Answers every report sent with the input's next one, on the sending thread.
class AnsweringTransport : public IDevicePacketIO
{
public:
    explicit AnsweringTransport(InputReader& reader) : input(reader) {}

    Result setHandler(Handler* newHandler) override
    {
        handler = newHandler;
        if (handler != nullptr)
            handler->connectionStateChanged(LinkState::Open);
        return Result::success();
    }
    Result sendPacket(const uint8_t* message, size_t length) override
    {
        FUZZ_CHECK(length >= 2 && length <= size_t(maxMessageSize));
        FUZZ_CHECK(length == size_t(message[1]) + 2);
        deliver();
        return Result::success();
    }
    Result reset() override { return Result::success(); }

    // Hands the input's next report to the protocol, if any is left.
    void deliver()
    {
        if (input.done() || handler == nullptr)
            return;
        const auto bytes = input.report();
        handler->packetReceived(bytes.data(), bytes.size());
    }

private:
    InputReader& input;
    Handler* handler = nullptr;
};

class NotificationCheck : public VelorixProtocol::Handler
{
public:
    void linkStateChanged(LinkState) override {}
    void notificationReceived(const uint8_t* payload, size_t length) override
    {
        FUZZ_CHECK(length <= size_t(maxMessageSize) - 2);
        FUZZ_CHECK(length == 0 || payload != nullptr);
    }
};

void checkResult(const Result& result)
{
    FUZZ_CHECK(result.ok == (result.message == nullptr));
}

void checkName(const Result& result, const ByteString& name, size_t limit)
{
    checkResult(result);
    if (result.ok)
        FUZZ_CHECK(name.size() <= limit);
}

void runOperation(uint8_t operation, uint8_t argument, VelorixProtocol& protocol, AnsweringTransport& transport)
{
    const int index = argument % 8;
    switch (operation % 16)
    {
    case 0:
    {
        bool acknowledged = false;
        checkResult(protocol.ping(acknowledged));
        break;
    }
    case 1:
    {
        VersionInfo info;
        checkResult(protocol.getVersion(info));
        break;
    }
    case 2:
    {
        int program = 0;
        checkResult(protocol.requestProgram(program));
        break;
    }
    case 3:
    {
        ParameterSet globals;
        const auto result = protocol.readGlobals(globals);
        checkResult(result);
        if (result.ok)
            FUZZ_CHECK(globals.size() <= DataPacking::globalParameterSlots);
        break;
    }
    case 4:
    {
        ByteString name;
        checkName(protocol.readPresetName(index, name), name, 16);
        break;
    }
    case 5:
    {
        VelorixData::Preset preset;
        const auto result = protocol.readPresetData(index, preset);
        checkResult(result);
        if (result.ok)
            FUZZ_CHECK(preset.params.size() <= DataPacking::presetParameterSlots);
        break;
    }
    case 6:
    {
        AmpInfo info;
        const auto result = protocol.readAmpModelInfo(index, info);
        checkName(result, info.name, 16);
        break;
    }
    case 7:
    {
        std::array<float, cabinetSampleCount> samples {};
        const auto result = protocol.readUserCabinetData(index, samples);
        checkResult(result);
        if (result.ok)
            FUZZ_CHECK(allFinite(samples));
        break;
    }
    case 8:
    {
        ByteString name;
        checkName(protocol.readCurrentCabinetName(name), name, 15);
        break;
    }
    case 9:
        checkResult(protocol.writePresetName(index, "Fuzzed"));
        break;
    case 10:
    {
        std::array<float, cabinetSampleCount> samples {};
        samples[0] = 1.0f;
        checkResult(protocol.writeUserCabinetData(index, samples));
        break;
    }
    case 11:
    {
        const std::vector<uint8_t> image0(size_t(argument) * 3, 0x5A);
        const std::vector<uint8_t> image1(60, 0xA5);
        checkResult(protocol.updateDspFirmware(image0, image1));
        break;
    }
    case 12:
        checkResult(protocol.programChange(argument));
        break;
    case 13:
        checkResult(protocol.clearError());
        break;
    case 14:
        checkResult(protocol.beginDeferredStores());
        checkResult(protocol.writeGlobals({{1, 0.5f}}));
        checkResult(protocol.flushDeferredStores());
        checkResult(protocol.endDeferredStores());
        break;
    default:
        // A report nobody asked for: a notification or a stray reply.
        transport.deliver();
        break;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputReader input(data, size);
    AnsweringTransport transport(input);
    NotificationCheck notifications;
    {
        // No waiting: a reply comes at once or not at all.
        VelorixProtocol protocol(transport, ProtocolTimeouts{0, 0});
        protocol.setHandler(&notifications);
        for (int step = 0; step < 32 && !input.done(); ++step)
        {
            const uint8_t operation = input.byte();
            runOperation(operation, input.byte(), protocol, transport);
        }
    }
    return 0;
}

/*
 * Plays both the link and the unit on the calling thread: sendPacket records a message, asks the
 * responder for replies and passes them to the handler before it returns. Tests can also push
 * reports or link states without a message being sent. One non-recursive mutex is held while the
 * responder and the handler run, so neither may call back into a method here that takes it,
 * sendPacket included.
 */
#pragma once

#include "IDevicePacketIO.h"
#include "MessageType.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Velorix::Testing
{
// A transport whose "unit" is a function: every sent message is recorded and
// handed to the responder, whose replies are delivered at once as 64-byte
// reports (zero padded unless the reply is longer). Lets tests check exact
// wire bytes without threads.
class ScriptedPacketIO : public IDevicePacketIO
{
public:
    using Bytes = std::vector<uint8_t>;
    using Responder = std::function<std::vector<Bytes>(const Bytes& message)>;

    explicit ScriptedPacketIO(Responder responderFunction = {}) : responder(std::move(responderFunction)) {}

    // A new handler is told the current link state at once, which is Open until reportState
    // changes it. Once a call with null returns, the old handler gets no more calls.
    Result setHandler(Handler* newHandler) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        handler = newHandler;
        if (handler != nullptr)
            handler->connectionStateChanged(state);
        return Result::success();
    }

    Result sendPacket(const uint8_t* data, size_t length) override
    {
        Bytes message(data, data + length);
        std::vector<Bytes> replies;
        {
            std::lock_guard<std::mutex> lock(mutex);
            sent.push_back(message);
            if (responder)
                replies = responder(message);
        }
        // The lock must be released by now, because deliverReport takes it again for each reply.
        for (auto& reply : replies)
            deliverReport(reply, true);
        return Result::success();
    }

    Result reset() override
    {
        ++resets;
        return Result::success();
    }

    // Delivers raw bytes as one received report, padded to 64 when asked.
    void deliverReport(Bytes report, bool pad)
    {
        // A 3-byte reply arrives as 64 bytes, a 70-byte one unchanged.
        if (pad && report.size() < 64)
            report.resize(64, 0);
        std::lock_guard<std::mutex> lock(mutex);
        if (handler != nullptr)
            handler->packetReceived(report.data(), report.size());
    }

    void reportState(LinkState newState)
    {
        std::lock_guard<std::mutex> lock(mutex);
        state = newState;
        if (handler != nullptr)
            handler->connectionStateChanged(newState);
    }

    std::vector<Bytes> sentMessages()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return sent;
    }

    std::vector<Bytes> sentOfType(uint8_t type)
    {
        std::vector<Bytes> result;
        for (auto& message : sentMessages())
            if (!message.empty() && message[0] == type)
                result.push_back(message);
        return result;
    }

    void setResponder(Responder newResponder)
    {
        std::lock_guard<std::mutex> lock(mutex);
        responder = std::move(newResponder);
    }

    int resets = 0;

private:
    std::mutex mutex;
    Handler* handler = nullptr;
    LinkState state = LinkState::Open;
    Responder responder;
    std::vector<Bytes> sent;
};

// Puts the type and the payload's length before the payload: message(5, {1, 2}) gives 5, 2, 1, 2.
// The length is a single byte, so keep the payload to 255 bytes.
inline std::vector<uint8_t> message(uint8_t type, std::vector<uint8_t> payload = {})
{
    std::vector<uint8_t> bytes(payload.size() + 2);
    bytes[0] = type;
    bytes[1] = uint8_t(payload.size());
    for (size_t i = 0; i < payload.size(); ++i)
        bytes[i + 2] = payload[i];
    return bytes;
}
} // namespace Velorix::Testing

/*
 * Turns an asynchronous packet stream into blocking requests. A caller registers a ReplyWaiter,
 * sends its message and sleeps until packetReceived fills the waiter, the state changes or the
 * time runs out. requestLock lets one request run at a time; stateLock, taken inside it, guards
 * the link state, the handler and the list of waiters. A failing ping, program change or program
 * request marks an open link Failed, after which exchanges are refused until clearError or a new
 * report of Open.
 */
#include "VelorixProtocol.h"

#include "Logging.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace Velorix
{
void VelorixProtocol::Handler::notificationReceived(const uint8_t*, size_t) {}

// Types beyond the capacity of the array are dropped without an error.
VelorixProtocol::ReplyWaiter::ReplyWaiter(std::initializer_list<uint8_t> types)
{
    for (uint8_t type : types)
        if (expectedCount < expected.size())
            expected[expectedCount++] = type;
}

// Searches only the filled part, since an unused entry could otherwise match a message type.
bool VelorixProtocol::ReplyWaiter::accepts(uint8_t messageType) const
{
    return std::find(expected.begin(), expected.begin() + long(expectedCount), messageType)
           != expected.begin() + long(expectedCount);
}

VelorixProtocol::VelorixProtocol(IDevicePacketIO& io, Timeouts timeoutSettings, ServiceClock& timeSource)
    : packetIO(io), timeouts(timeoutSettings), clock(timeSource)
{
    waiters.reserve(4);
    // Done last, since packets and state reports may come in from here on and need the members
    // ready.
    packetIO.setHandler(this);
}

VelorixProtocol::~VelorixProtocol()
{
    packetIO.setHandler(nullptr);
}

// Handler calls are made with stateLock held, so once this returns the former handler is no longer
// being called. For the same reason a handler must not call setHandler or getState from within a
// callback.
Result VelorixProtocol::setHandler(Handler* newHandler)
{
    std::lock_guard<std::mutex> lock(stateLock);
    handler = newHandler;
    return Result::success();
}

LinkState VelorixProtocol::getState() const
{
    std::lock_guard<std::mutex> lock(stateLock);
    return state;
}

// Waits for a running request to end before it reopens the link. A Closed link stays Closed.
Result VelorixProtocol::clearError()
{
    std::lock_guard<std::mutex> request(requestLock);
    std::lock_guard<std::mutex> lock(stateLock);
    if (state == LinkState::Failed)
        state = LinkState::Open;
    return Result::success();
}

// Lays out type, payload length and payload, and returns the total size: a one-byte payload gives
// 3. The length goes into a single byte, and the payload must fit in Message behind the two header
// bytes.
size_t VelorixProtocol::buildMessage(Message& message, uint8_t type, const uint8_t* payload, size_t length)
{
    message[0] = type;
    message[1] = uint8_t(length);
    if (length > 0)
        std::memcpy(message.data() + 2, payload, length);
    return length + 2;
}

// A time-out is not an error here: the waiter's result stays ok and gotReply stays false. request
// turns that into an error, while ping reads it as "not acknowledged".
Result VelorixProtocol::exchange(const Message& message, size_t length, ReplyWaiter& waiter, int timeoutMs)
{
    {
        std::lock_guard<std::mutex> lock(stateLock);
        if (state != LinkState::Open)
            return VELORIX_ERROR("Invalid state");
        // Registered before sending, because the reply can arrive on another thread before
        // sendPacket returns.
        waiters.push_back(&waiter);
    }

    auto sent = packetIO.sendPacket(message.data(), length);

    std::unique_lock<std::mutex> lock(stateLock);
    if (!sent.ok)
        waiter.result = sent;
    else
    {
        // Any wake-up without a reply waits again for the whole time-out.
        while (waiter.waiting)
        {
            if (state != LinkState::Open)
            {
                waiter.result = VELORIX_ERROR("Disconnect/error while waiting");
                break;
            }
            const auto deadline = clock.now() + std::chrono::milliseconds(timeoutMs);
            // The second test of waiting keeps a reply that came in just as the time ran out.
            if (!clock.waitUntil(stateChanged, lock, deadline) && waiter.waiting)
                break;
        }
    }
    // The waiter lives on the caller's stack, so each path after registration must pass here. It
    // is removed under the lock that offerToWaiters runs under, so no reply can be written to it
    // after it is gone.
    waiters.erase(std::remove(waiters.begin(), waiters.end(), &waiter), waiters.end());
    return waiter.result;
}

Result VelorixProtocol::request(const Message& message, size_t length, ReplyWaiter& waiter)
{
    auto result = exchange(message, length, waiter, timeouts.replyMs);
    if (result.ok && !waiter.gotReply)
        return VELORIX_ERROR("Timeout");
    return result;
}

// Only an open link becomes Failed, so a Closed one is not hidden. The reset comes after stateLock
// is released, so a state report made during it can take that lock.
void VelorixProtocol::markFailed()
{
    {
        std::lock_guard<std::mutex> lock(stateLock);
        if (state == LinkState::Open)
            state = LinkState::Failed;
    }
    packetIO.reset();
}

Result VelorixProtocol::failed(Result result)
{
    markFailed();
    return result;
}

// NACK and silence both return ok with acknowledged false and leave the link open, which is what
// lets waitForReady keep polling.
Result VelorixProtocol::ping(bool& acknowledged)
{
    std::lock_guard<std::mutex> serial(requestLock);
    acknowledged = false;
    Message message;
    ReplyWaiter waiter { ACK, NACK };
    // The message is passed by reference, so it is filled by the time exchange runs, whatever
    // order the arguments are evaluated in.
    auto result = exchange(message, buildMessage(message, PING, nullptr, 0), waiter, timeouts.pingMs);
    if (!result.ok)
        return failed(result);
    acknowledged = waiter.gotReply && waiter.type() == ACK;
    return result;
}

// Errors are returned without marking the link Failed, so a caller can go on without version
// numbers.
Result VelorixProtocol::getVersion(VersionInfo& info)
{
    std::lock_guard<std::mutex> serial(requestLock);
    Message message;
    ReplyWaiter waiter { ACK, NACK };
    auto result = request(message, buildMessage(message, VERSION_REQUEST, nullptr, 0), waiter);
    if (!result.ok)
        return result;
    if (waiter.type() == NACK)
        return VELORIX_ERROR("Got NACK for version request");

    const uint8_t* payload = waiter.payload();
    // Seven bytes are the minimum: the echoed request type and two versions of three bytes each.
    if (waiter.payloadLength() < 7 || payload[0] != VERSION_REQUEST)
        return VELORIX_ERROR("Malformed version response");
    info.system = { payload[1], payload[2], payload[3], 0 };
    info.dsp = { payload[4], payload[5], payload[6], 0 };
    // The eighth byte is optional. Values 0 to 2 are passed on; a missing byte or a value such as
    // 3 gives -1.
    info.subtype = (waiter.payloadLength() > 7 && payload[7] <= 2) ? int32_t(payload[7]) : -1;
    return result;
}

Result VelorixProtocol::programChange(int program)
{
    std::lock_guard<std::mutex> serial(requestLock);
    Message message;
    // The number travels in one byte, so program must lie between 0 and 255.
    const uint8_t number = uint8_t(program);
    ReplyWaiter waiter { ACK, NACK };
    auto result = request(message, buildMessage(message, PROGRAM_CHANGE, &number, 1), waiter);
    if (!result.ok)
        return failed(result);
    if (waiter.type() == NACK)
        return failed(VELORIX_ERROR("Got NACK for program change"));
    return result;
}

Result VelorixProtocol::requestProgram(int& program)
{
    std::lock_guard<std::mutex> serial(requestLock);
    Message message;
    ReplyWaiter waiter { PROGRAM, NACK };
    auto result = request(message, buildMessage(message, PROGRAM_REQUEST, nullptr, 0), waiter);
    if (!result.ok)
        return failed(result);
    if (waiter.type() == NACK)
        return failed(VELORIX_ERROR("Got NACK for program request"));
    program = waiter.payload()[0];
    return result;
}

// Waits for no reply, so success means only that the packet was sent. The id goes low byte first:
// 368 is sent as 0x70, 0x01.
Result VelorixProtocol::setParameter(uint16_t parameterId, float value)
{
    std::lock_guard<std::mutex> serial(requestLock);
    uint8_t payload[8] = { uint8_t(parameterId), uint8_t(parameterId >> 8), 0, 0 };
    std::memcpy(payload + 4, &value, sizeof(value));  // little-endian host
    Message message;
    const size_t length = buildMessage(message, SET_PARAMETER, payload, sizeof(payload));
    return packetIO.sendPacket(message.data(), length);
}

// Any state other than Closed or Open is treated as Failed. The wake-up makes a waiting exchange
// look at the state again and give up at once if the link is no longer open.
void VelorixProtocol::connectionStateChanged(LinkState reported)
{
    const LinkState mapped = (reported == LinkState::Closed || reported == LinkState::Open) ? reported
                                                                                          : LinkState::Failed;
    std::lock_guard<std::mutex> lock(stateLock);
    state = mapped;
    stateChanged.notify_all();
    if (handler != nullptr)
        handler->linkStateChanged(mapped);
}

void VelorixProtocol::packetReceived(const uint8_t* data, size_t length)
{
    if (length < 2)
    {
        VELORIX_ERROR("Short packet/msg!");
        markFailed();
        return;
    }
    const size_t messageSize = size_t(data[1]) + 2;
    // No message of the unit is longer than a report can carry, whatever a
    // transport hands over.
    if (messageSize > size_t(maxMessageSize))
    {
        VELORIX_ERROR("Packet/msg too long! (%d > %d)", int(messageSize), maxMessageSize);
        markFailed();
        return;
    }
    // A packet may be longer than its message, and the rest is ignored. A length byte of 7 makes a
    // message of 9 bytes, so 64 received bytes pass and 8 do not.
    if (length < messageSize)
    {
        VELORIX_ERROR("Packet/msg length mismatch! (%d != %d)", int(length), int(messageSize));
        markFailed();
        return;
    }

    bool accepted = false;
    {
        std::lock_guard<std::mutex> lock(stateLock);
        accepted = offerToWaiters(data, messageSize);
        // The handler gets the payload without the two header bytes, and gets it even if a waiter
        // has taken the message.
        if (data[0] == NOTIFICATION && handler != nullptr)
            handler->notificationReceived(data + 2, messageSize - 2);
    }
    // Woken only now, the caller finds the state lock free and runs on at
    // once instead of waking into a lock still held here.
    if (accepted)
        stateChanged.notify_all();
    else if (data[0] != NOTIFICATION)
        log(Warning, "Unhandled packet!");
}

// The caller must hold stateLock. The first waiter still waiting for this type takes the message,
// and clearing its waiting flag keeps a later packet from overwriting the reply.
bool VelorixProtocol::offerToWaiters(const uint8_t* message, size_t size)
{
    for (auto* waiter : waiters)
    {
        if (!waiter->waiting || !waiter->accepts(message[0]))
            continue;
        std::memcpy(waiter->response.data(), message, size);
        waiter->result = Result::success();
        waiter->waiting = false;
        waiter->gotReply = true;
        return true;
    }
    return false;
}
} // namespace Velorix

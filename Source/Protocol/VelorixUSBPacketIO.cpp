#include "VelorixUSBPacketIO.h"

#include "Logging.h"

#include <cstring>

namespace Velorix
{
VelorixUSBPacketIO::VelorixUSBPacketIO(IUSBHIDDevice& hidDevice, int timeoutMs)
    : device(hidDevice), readTimeoutMs(timeoutMs)
{
    std::lock_guard<std::mutex> guard(lock);
    running = true;
    // Open from here on: a protocol put on the transport right away may send
    // before the reader thread has been scheduled, and its first exchange
    // must not fail for that.
    state = LinkState::Open;
    readerThread = std::thread([this] { readLoop(); });
}

VelorixUSBPacketIO::~VelorixUSBPacketIO()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        running = false;
    }
    readerThread.join();
}

Result VelorixUSBPacketIO::setHandler(Handler* newHandler)
{
    std::lock_guard<std::mutex> guard(lock);
    handler = newHandler;
    if (handler != nullptr)
        handler->connectionStateChanged(state);
    return Result::success();
}

Result VelorixUSBPacketIO::sendPacket(const uint8_t* data, size_t length)
{
    if (length + 1 > reportSize)
        return VELORIX_ERROR("Packet too large");

    uint8_t report[reportSize];
    report[0] = 0x00;
    if (length > 0)
        std::memcpy(report + 1, data, length);

    int written;
    {
        std::lock_guard<std::mutex> guard(writeLock);
        written = device.write(report, length + 1);
    }
    if (written < 0)
        return VELORIX_ERROR("hid_write failed with %d", written);
    if (static_cast<size_t>(written) < length + 1)
        return VELORIX_ERROR("hid_write incomplete");
    return Result::success();
}

Result VelorixUSBPacketIO::reset()
{
    return Result::success();
}

void VelorixUSBPacketIO::readLoop()
{
    uint8_t buffer[maxMessageLength];
    while (running)
    {
        if (!readOnce(buffer))
            return; // Failed is terminal and is not followed by Closed.
    }
    changeState(LinkState::Closed);
}

// Reads one report and delivers it; false after a read error.
bool VelorixUSBPacketIO::readOnce(uint8_t (&buffer)[maxMessageLength])
{
    const int count = device.read(buffer, sizeof(buffer), readTimeoutMs);
    if (count < 0)
    {
        VELORIX_ERROR("HID read error: %d", count);
        changeState(LinkState::Failed);
        running = false;
        return false;
    }
    if (count > 0)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (handler != nullptr)
            handler->packetReceived(buffer, static_cast<size_t>(count));
    }
    return true;
}

void VelorixUSBPacketIO::changeState(LinkState newState)
{
    std::lock_guard<std::mutex> guard(lock);
    state = newState;
    if (handler != nullptr)
        handler->connectionStateChanged(newState);
}
} // namespace Velorix

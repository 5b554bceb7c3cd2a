/*
 * Talks to the bootloader in fixed-size reports, one exchange at a time. Commands are built by
 * command() and go out through sendPacket(); query() and getData() then wait in receivePacket(),
 * while erase(), program() and reset() return without reading a reply. program() cuts a region
 * into packets of whole words and leaves out the blank ones, and getData() reads a region back
 * piece by piece. The first failure ends the operation and is returned as a CommResult.
 */
#include "Comm.h"

#include "Logging.h"

#include <algorithm>
#include <cstring>

// Logs a failed exchange with where it was noticed.
#define COMM_CHECK(result)                                                                                             \
    log(Error, "Comm Error %d, origin at %s:%d", int(result), ::Velorix::sourceBaseName(__FILE__), __LINE__)

namespace Velorix::PICLoader
{
Comm::Comm(USBDevice& usbDevice, int timeoutMs) : device(usbDevice), replyTimeoutMs(timeoutMs) {}

Comm::Report Comm::command(uint8_t code, uint32_t address)
{
    // Zeroes the report id, the count and the data area. The address goes out low byte first:
    // 0x00012345 becomes 45 23 01 00 in bytes 2 to 5.
    Report report{};
    report[1] = code;
    report[2] = uint8_t(address);
    report[3] = uint8_t(address >> 8);
    report[4] = uint8_t(address >> 16);
    report[5] = uint8_t(address >> 24);
    return report;
}

CommResult Comm::sendPacket(const Report& report)
{
    const int written = device.write(report.data(), report.size());
    const CommResult result = written < 0 ? CommResult::Fail : written == 0 ? CommResult::Timeout : CommResult::Success;
    if (result != CommResult::Success)
        COMM_CHECK(result);
    return result;
}

CommResult Comm::receivePacket(uint8_t* buffer, size_t length)
{
    const int got = device.read(buffer, length, replyTimeoutMs);
    const CommResult result = got < 0 ? CommResult::Fail : got == 0 ? CommResult::Timeout : CommResult::Success;
    if (result != CommResult::Success)
        COMM_CHECK(result);
    return result;
}

CommResult Comm::sendCommand(uint8_t code)
{
    return sendPacket(command(code));
}

CommResult Comm::query(QueryReply& reply)
{
    log(Debug, "Getting Query packet...");
    auto result = sendCommand(QUERY_DEVICE);
    if (result != CommResult::Success)
        return result;
    reply.fill(0);
    result = receivePacket(reply.data(), reply.size());
    if (reply[0] != QUERY_DEVICE)
        return CommResult::IncorrectCommand;
    if (result != CommResult::Success)
        return result;
    log(Debug, "Successfully received query packet");
    return CommResult::Success;
}

// Success means only that the command went out; nothing here waits for the erase to finish.
CommResult Comm::erase()
{
    log(Debug, "Sending Erase Command...");
    const auto result = sendCommand(ERASE_DEVICE);
    if (result == CommResult::Success)
        log(Debug, "Successfully sent erase command");
    return result;
}

bool Comm::isBlank(const uint8_t* bytes, size_t n, uint32_t bytesPerWord, uint8_t family)
{
    // The index counts from the start of the payload, so the phantom byte is found only when the
    // payload starts on a word boundary. In family 2 with 4-byte words, FF FF FF 00 counts as
    // blank.
    for (size_t i = 0; i < n; ++i)
    {
        // The top byte of a family-2 word is a phantom byte the device never stores.
        const bool phantom = family == 2 && i % bytesPerWord == 3;
        if (bytes[i] != 0xFF && !phantom)
            return false;
    }
    return true;
}

CommResult Comm::program(uint32_t start, uint32_t end, const uint8_t* data, size_t dataSize, size_t bytesPerPacket,
                         uint32_t bytesPerAddress, uint32_t bytesPerWord, uint8_t family)
{
    if (data == nullptr || bytesPerAddress == 0 || bytesPerWord == 0 || end < start)
        return CommResult::Fail;
    if (start >= end)
        return CommResult::Success;
    // Multiplied in 64 bits, since a large region could overflow 32 bits and then seem to fit the
    // data.
    if (uint64_t(end - start) * bytesPerAddress > dataSize)
    {
        log(Error, "Program data of 0x%x bytes does not hold the region 0x%x-0x%x", unsigned(dataSize),
            unsigned(start), unsigned(end));
        return CommResult::Fail;
    }
    // Rounds the packet down to whole words: 58 bytes with 4-byte words become 56, which at 2
    // bytes per address cover 28 addresses. A word larger than the packet brings this to 0, which
    // is refused below.
    size_t packetSize = std::min(bytesPerPacket, dataAreaSize);
    while (packetSize > 0 && packetSize % bytesPerWord != 0)
        --packetSize;
    // A packet must advance the address by whole addresses, so that the data
    // sent and the addresses stay in step.
    if (packetSize < bytesPerAddress || packetSize % bytesPerAddress != 0)
        return CommResult::Fail;
    // Starts as PROGRAM_DEVICE so that a region that is blank throughout still gets the final
    // PROGRAM_COMPLETE.
    uint8_t lastCommand = PROGRAM_DEVICE;
    bool sentSinceBlank = false;
    size_t offset = 0;
    for (uint32_t address = start;;)
    {
        auto report = command(PROGRAM_DEVICE, address);
        const uint64_t remaining = uint64_t(end - address) * bytesPerAddress;
        const size_t dataBytes = remaining < packetSize ? size_t(remaining) : packetSize;
        size_t n = dataBytes;
        // With 6 bytes left, 4-byte words and 56-byte packets, n becomes 8: the data takes report
        // bytes 57 to 62 and the filler 63 and 64.
        if (dataBytes < packetSize)
        {
            // The filler stands for the addresses after the region's end.
            while (n % bytesPerWord != 0 && n < packetSize)
                ++n;
            std::fill(payload(report, n) + dataBytes, report.end(), uint8_t(0xFF));
            log(Debug, "Preparing short packet of final program data with payload: 0x%x", unsigned(n));
        }
        // n must be final by now, because the payload is right-aligned and its start depends on n.
        std::memcpy(payload(report, n), data + offset, dataBytes);
        report[6] = uint8_t(n);

        CommResult result = CommResult::Success;
        if (!isBlank(payload(report, n), n, bytesPerWord, family))
        {
            log(Debug, "Sending program data packet with address: 0x%x", unsigned(address));
            result = sendPacket(report);
            sentSinceBlank = true;
            lastCommand = PROGRAM_DEVICE;
        }
        else if (sentSinceBlank)
        {
            // Only the first blank packet after sent data comes here. Data, blank, blank, data
            // sends PROGRAM_DEVICE, PROGRAM_COMPLETE, nothing, PROGRAM_DEVICE; the last one
            // carries its own address, so the gap needs no filler.
            report[1] = PROGRAM_COMPLETE;
            report[6] = 0;
            log(Debug, "Sending program complete data packet to skip a packet with address: 0x%x", unsigned(address));
            result = sendPacket(report);
            sentSinceBlank = false;
            lastCommand = PROGRAM_COMPLETE;
        }
        else
            log(Debug, "Skipping data packet with all 0xFF with address: 0x%x", unsigned(address));
        if (result != CommResult::Success)
        {
            log(Error, "Error during program sending packet with address: 0x%x", unsigned(address));
            log(Error, "Comm Error check at %s:%d", sourceBaseName(__FILE__), __LINE__);
            return result;
        }

        // Kept in 64 bits so that a region ending near 0xFFFFFFFF cannot wrap round to a low
        // address and keep the loop going.
        const uint64_t next = uint64_t(address) + packetSize / bytesPerAddress;
        offset += dataBytes;
        if (next >= end)
        {
            // When blank packets end the region after some data, the first of them has already
            // sent the completion.
            if (lastCommand == PROGRAM_COMPLETE)
                return CommResult::Success;
            log(Debug, "Sending final program complete command for this region.");
            return sendPacket(command(PROGRAM_COMPLETE));
        }
        address = uint32_t(next);
    }
}

CommResult Comm::getData(uint32_t start, uint32_t end, size_t bytesPerPacket, uint32_t bytesPerAddress, uint8_t* buffer,
                         size_t bufferSize)
{
    const size_t packetSize = std::min(bytesPerPacket, dataAreaSize);
    if (buffer == nullptr || packetSize == 0 || bytesPerAddress == 0 || end < start)
        return CommResult::Fail;
    size_t offset = 0;
    for (uint64_t address = start; address < end;)
    {
        const uint64_t remaining = (end - address) * bytesPerAddress;
        const size_t count = remaining < packetSize ? size_t(remaining) : packetSize;
        log(Debug, "Comm::GetData: Fetching packet with address: 0x%x", unsigned(address));
        auto request = command(GET_DATA, uint32_t(address));
        request[6] = uint8_t(count);
        auto result = sendPacket(request);
        if (result != CommResult::Success)
        {
            log(Error, "Comm::GetData: Error during verify sending packet with address: 0x%x", unsigned(address));
            return result;
        }
        Report reply{};
        result = receivePacket(reply.data(), reply.size());
        if (result != CommResult::Success)
        {
            log(Error, "Comm::GetData: Error reading packet with address: 0x%x", unsigned(address));
            return result;
        }
        // A reply carrying more than was asked for, or too little to move on,
        // is not the memory we asked for.
        const size_t n = reply[5];
        if (reply[0] != GET_DATA || n > count || n < bytesPerAddress || offset + n > bufferSize)
        {
            log(Error, "Comm::GetData: Unexpected reply for address: 0x%x", unsigned(address));
            return CommResult::IncorrectCommand;
        }
        // The reply has no report id in front, so its payload ends at byte 63: 56 bytes lie in
        // bytes 8 to 63.
        std::memcpy(buffer + offset, reply.data() + inputReportSize - n, n);
        // Moves on by what arrived, not by what was asked for: 20 bytes at 2 per address advance
        // 10 addresses, and the next request starts there.
        address += n / bytesPerAddress;
        offset += n;
    }
    return CommResult::Success;
}

CommResult Comm::reset()
{
    return sendCommand(RESET_DEVICE);
}
} // namespace Velorix::PICLoader

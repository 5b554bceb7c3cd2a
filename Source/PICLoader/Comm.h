#pragma once

#include "BootloaderCommand.h"
#include "CommResult.h"
#include "DeviceData.h"
#include "USBDevice.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Velorix::PICLoader
{
// The bootloader's packet layer: 65-byte output reports (report id, command,
// address, count, 58-byte data area holding the payload right-aligned) and
// the replies to QUERY_DEVICE and GET_DATA. Blocks the calling thread; the
// device must not be used by anyone else meanwhile.
class Comm
{
public:
    static constexpr size_t reportSize = 65;
    static constexpr size_t dataAreaSize = 58;
    static constexpr size_t inputReportSize = 64;
    static constexpr int defaultReplyTimeoutMs = 40000;

    using Report = std::array<uint8_t, reportSize>;
    using QueryReply = std::array<uint8_t, DeviceData::queryReplySize>;

    // `replyTimeoutMs` bounds every wait for a reply (it also covers an erase).
    explicit Comm(USBDevice& device, int replyTimeoutMs = defaultReplyTimeoutMs);

    CommResult sendPacket(const Report& report);
    CommResult receivePacket(uint8_t* buffer, size_t length);

    CommResult query(QueryReply& reply);
    CommResult erase();
    // Writes the region [start, end) from `data` ((end - start) * bytesPerAddress
    // bytes), skipping blank packets. Fails before sending anything when
    // `dataSize` bytes do not hold the region.
    CommResult program(uint32_t start, uint32_t end, const uint8_t* data, size_t dataSize, size_t bytesPerPacket,
                       uint32_t bytesPerAddress, uint32_t bytesPerWord, uint8_t family);
    // Reads the region [start, end) back into `buffer` of `bufferSize` bytes.
    CommResult getData(uint32_t start, uint32_t end, size_t bytesPerPacket, uint32_t bytesPerAddress, uint8_t* buffer,
                       size_t bufferSize);
    CommResult reset();

private:
    static Report command(uint8_t code, uint32_t address = 0);
    CommResult sendCommand(uint8_t code);
    // The payload area's last n bytes.
    static uint8_t* payload(Report& report, size_t n) { return report.data() + reportSize - n; }
    static bool isBlank(const uint8_t* bytes, size_t n, uint32_t bytesPerWord, uint8_t family);

    USBDevice& device;
    const int replyTimeoutMs;
};
} // namespace Velorix::PICLoader

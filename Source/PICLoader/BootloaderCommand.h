#pragma once

#include <cstdint>

namespace Velorix::PICLoader
{
// Commands of the controller's bootloader (byte 1 of every output report).
enum BootloaderCommand : uint8_t
{
    QUERY_DEVICE = 0x02,
    ERASE_DEVICE = 0x04,
    PROGRAM_DEVICE = 0x05,
    PROGRAM_COMPLETE = 0x06,
    GET_DATA = 0x07,
    RESET_DEVICE = 0x08
};
} // namespace Velorix::PICLoader

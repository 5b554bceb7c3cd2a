#pragma once

namespace Velorix::PICLoader
{
// Outcome of one exchange with the bootloader.
enum class CommResult : int
{
    Success = 0,
    Fail = 2,
    IncorrectCommand = 3,
    Timeout = 4
};
} // namespace Velorix::PICLoader

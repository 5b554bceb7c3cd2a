#pragma once

namespace Velorix
{
// State of a packet transport and of a protocol.
enum class LinkState : int
{
    Closed = 0,
    Open = 1,
    Failed = 2
};
} // namespace Velorix

#pragma once

#include <cstdint>
#include <vector>

namespace Velorix
{
// Faults armed on a virtual unit. Each fault waits for the n-th host message
// of its type (counted from when it was armed, 1-based), fires once and is
// gone. Not thread-safe: the unit guards it with its lock.
class VirtualUnitFaults
{
public:
    enum Kind
    {
        Nack,       // refuse the message instead of handling it
        DropReply,  // handle it but send no reply
        ShortReply, // reply with a 1-byte report
        Mismatched, // reply with a report shorter than its announced length
        DelayReply, // deliver the reply later by delayMs
        CorruptData // flip a payload byte on its way in, as a bit error on the wire does
    };

    struct Effect
    {
        bool nack = false;
        bool dropReply = false;
        bool shortReply = false;
        bool mismatched = false;
        bool corruptData = false;
        int delayMs = 0;
    };

    void arm(Kind kind, uint8_t hostType, int n, int delayMs = 0);
    // The unit answers `hostMessages` more messages, then vanishes when the
    // next one arrives.
    void vanishAfter(int hostMessages);
    void clear();

    // Counts the arrival of one host message; true when the unit must vanish
    // now (the message is then not counted for the other faults).
    bool vanishesOn();
    // Counts one host message of `hostType`; the faults that fire on it.
    Effect effectOn(uint8_t hostType);

private:
    struct Armed
    {
        Kind kind;
        uint8_t hostType;
        int remaining;
        int delayMs;
    };

    std::vector<Armed> armed;
    int vanishRemaining = -1;
};
} // namespace Velorix

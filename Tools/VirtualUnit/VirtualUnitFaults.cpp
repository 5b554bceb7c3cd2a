/*
 * Keeps a list of armed faults and counts them down as host messages arrive, merging the ones that
 * fire together into one Effect, while a separate counter decides when the unit vanishes.
 */
#include "VirtualUnitFaults.h"

namespace Velorix
{
void VirtualUnitFaults::arm(Kind kind, uint8_t hostType, int n, int delayMs)
{
    if (n >= 1)
        armed.push_back({kind, hostType, n, delayMs});
}

void VirtualUnitFaults::vanishAfter(int hostMessages)
{
    vanishRemaining = hostMessages < 0 ? -1 : hostMessages;
}

void VirtualUnitFaults::clear()
{
    armed.clear();
    vanishRemaining = -1;
}

bool VirtualUnitFaults::vanishesOn()
{
    // -1 means no vanishing is planned. After vanishAfter(2) two calls take the counter to 0, and
    // the third returns true and disarms it.
    if (vanishRemaining < 0)
        return false;
    if (vanishRemaining == 0)
    {
        vanishRemaining = -1;
        return true;
    }
    --vanishRemaining;
    return false;
}

VirtualUnitFaults::Effect VirtualUnitFaults::effectOn(uint8_t hostType)
{
    Effect effect;
    for (auto it = armed.begin(); it != armed.end();)
    {
        // The type is tested first, so a message of another type does not use up the count. With n
        // = 1 the fault fires on the next matching message.
        if (it->hostType != hostType || --it->remaining > 0)
        {
            ++it;
            continue;
        }
        switch (it->kind)
        {
        case Nack:
            effect.nack = true;
            break;
        case DropReply:
            effect.dropReply = true;
            break;
        case ShortReply:
            effect.shortReply = true;
            break;
        case Mismatched:
            effect.mismatched = true;
            break;
        case CorruptData:
            effect.corruptData = true;
            break;
        case DelayReply:
            effect.delayMs += it->delayMs;
            break;
        }
        it = armed.erase(it);
    }
    return effect;
}
} // namespace Velorix

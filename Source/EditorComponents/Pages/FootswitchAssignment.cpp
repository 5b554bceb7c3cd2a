/*
 * Translates between a block's single footswitch value and the state of one switch's cell, in pure
 * functions that keep no state.
 */
#include "FootswitchAssignment.h"

namespace Velorix::FootswitchAssignment
{
namespace
{
// Code 11 inverted: 2 x 11 + 1.
constexpr int highestValue = 23;
} // namespace

Decoded decode(int value)
{
    // The range test must come first: -1 / 2 truncates to 0, so -1 would otherwise read as switch
    // code 0.
    if (value < 0 || value > highestValue)
        return {};
    // 13 gives code 6, inverted; 12 gives code 6, normal.
    return {value / 2, value % 2 == 1};
}

CellState cellState(int value, int switchCode)
{
    const auto decoded = decode(value);
    if (decoded.switchCode != switchCode)
        return NotAssigned;
    return decoded.inverted ? Inverted : Assigned;
}

CellState nextState(CellState state)
{
    switch (state)
    {
    case NotAssigned:
        return Assigned;
    case Assigned:
        return Inverted;
    default:
        return NotAssigned;
    }
}

int valueAfterClick(int value, int switchCode)
{
    const auto decoded = decode(value);
    if (decoded.switchCode != switchCode)
        return 2 * switchCode;
    return decoded.inverted ? notAssignedValue : 2 * switchCode + 1;
}
} // namespace Velorix::FootswitchAssignment

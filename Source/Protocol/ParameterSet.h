#pragma once

#include <cstdint>
#include <map>

namespace Velorix
{
// The values of one preset, of the globals or of an amp model: the unit's
// parameter number (the catalogue's slot) to the unit's float value, in
// ascending number order, each number at most once.
using ParameterSet = std::map<uint32_t, float>;

// Never names a parameter: marks the end of a packed parameter list.
constexpr uint32_t parameterListEnd = 0xFFFFFFFFu;
} // namespace Velorix

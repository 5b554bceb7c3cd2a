#pragma once

#include "Result.h"

#include <cstdint>

namespace Velorix
{
// A parameter's value as the interface holds it, in display units
// (the unit's value times the parameter's scale).
struct ParameterValue
{
    enum Kind : int32_t
    {
        Integer = 0,
        Real = 1,
        Boolean = 2
    };

    int32_t kind = Integer;
    double value = 0.0;

    friend bool operator==(const ParameterValue& a, const ParameterValue& b)
    {
        return a.kind == b.kind && a.value == b.value;
    }
};

// Unit float -> interface value, by the parameter's catalogue kind and scale.
ParameterValue toParameterValue(float unitValue, int32_t valueKind, double scale);

// Interface value -> unit float, by the parameter's catalogue kind (the kind
// held in `value` is ignored). An unknown kind leaves `unitValue` untouched.
Result fromParameterValue(const ParameterValue& value, int32_t valueKind, double scale, float& unitValue);
} // namespace Velorix

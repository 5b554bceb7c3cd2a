/*
 * Converts parameter values between the unit's float and the scaled double of the interface, with
 * the catalogue's kind choosing the rounding.
 */
#include "ParameterValue.h"

#include <cmath>

namespace Velorix
{
ParameterValue toParameterValue(float unitValue, int32_t valueKind, double scale)
{
    ParameterValue result;
    result.kind = valueKind;
    const double scaled = double(unitValue) * scale;
    switch (valueKind)
    {
        // Rounding absorbs float error: 0.29f times 100 is just under 29 and still gives 29.
        case ParameterValue::Integer: result.value = std::round(scaled); break;
        case ParameterValue::Real: result.value = double(float(scaled)); break;
        case ParameterValue::Boolean: result.value = unitValue > 0.5f ? 1.0 : 0.0; break;
        default: break;
    }
    return result;
}

Result fromParameterValue(const ParameterValue& value, int32_t valueKind, double scale, float& unitValue)
{
    switch (valueKind)
    {
        // The fraction is dropped before dividing, so 29.7 at scale 100 is stored as 0.29.
        case ParameterValue::Integer: unitValue = float(std::trunc(value.value) / scale); break;
        case ParameterValue::Real: unitValue = float(double(float(value.value)) / scale); break;
        case ParameterValue::Boolean: unitValue = std::trunc(value.value) != 0.0 ? 1.0f : 0.0f; break;
        default: break;
    }
    return Result::success();
}
} // namespace Velorix

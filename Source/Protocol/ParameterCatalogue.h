#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace Velorix
{
// The labels of a choice parameter; label k stands for the value
// round(minimum) + k. Converts implicitly from a constant array of labels so
// that catalogue rows can name their list directly.
struct ChoiceLabels
{
    const char* const* labels = nullptr;
    int32_t count = 0;

    constexpr ChoiceLabels() = default;

    template <size_t N> constexpr ChoiceLabels(const char* const (&list)[N]) : labels(list), count(int32_t(N)) {}

    constexpr bool empty() const { return count == 0; }
    constexpr const char* const* begin() const { return labels; }
    constexpr const char* const* end() const { return labels + count; }
};

// Suffix shown after a value.
enum DisplayUnit : int32_t
{
    UnitNone = 0,
    UnitDecibel = 1,     // "dB"
    UnitHertz = 2,       // "Hz"
    UnitKiloHertz = 3,   // "kHz"
    UnitMillisecond = 4, // "mS"
    UnitPercent = 5,     // "%"
    UnitRatio = 6,       // " : 1"
    UnitBits = 7,        // "bits"
    UnitDegree = 8,      // "deg"
    UnitCents = 9        // "cnt"
};

// The suffix text of a display unit ("dB", " : 1", ...); "" for none and
// for unknown codes.
const char* displayUnitSuffix(int32_t unit);

// Which mirror holds a parameter's value.
enum ParameterScope : int32_t
{
    ScopeNone = 0,   // no stored value
    ScopePreset = 1, // the current preset's ParameterSet
    ScopeGlobal = 2  // the globals' ParameterSet
};

// How a parameter is edited.
enum ParameterStyle : int32_t
{
    StyleList = 1,
    StyleRange = 2
};

// One parameter the editor knows, in the unit's own units (the interface
// shows minimum, maximum, default and step multiplied by `scale`).
struct CatalogueRow
{
    int32_t id;
    int32_t slot;    // index within its scope, the ParameterSet key; -1 for none
    int16_t shortId; // id of the live parameter message
    const char* name;
    int32_t valueKind; // ParameterValue::Integer or ParameterValue::Real
    int32_t reserved0; // always 0
    double minimum;
    double maximum;
    double defaultValue;
    ChoiceLabels choices;
    int32_t style; // ParameterStyle
    int32_t unit;  // DisplayUnit
    int32_t block; // BlockType
    int32_t scope; // ParameterScope
    int32_t decimals;
    double scale;
    double step;
    int32_t position;  // place within the block; negative: not shown, not in the parameter map
    int32_t reserved1; // always 0
};

// Where the unit keeps a parameter's value.
struct ParameterStorage
{
    int32_t slot;
    int32_t scope;
};

namespace ParameterCatalogue
{
constexpr size_t rowCount = 387;

// Every row, in catalogue order (grouped by block). Constant data.
const std::array<CatalogueRow, rowCount>& rows();

// The row of a parameter id, or null. Thread-safe.
const CatalogueRow* find(int32_t id);

// Slot and scope of a parameter that has a stored value (scope preset or
// globals); none for unknown ids and parameters of no scope. Thread-safe.
std::optional<ParameterStorage> storage(int32_t id);
} // namespace ParameterCatalogue
} // namespace Velorix

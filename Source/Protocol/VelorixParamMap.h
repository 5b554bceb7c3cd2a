#pragma once

#include "ParameterIds.h"
#include "ParameterValue.h"
#include "VelorixData.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Velorix
{
// One entry of a list parameter's menu.
struct Choice
{
    std::string label;
    ParameterValue value; // kind integer

    friend bool operator==(const Choice& a, const Choice& b) { return a.label == b.label && a.value == b.value; }
};

// Everything the interface needs to show and change one parameter. Range,
// default and step are already multiplied by `scale` (display units).
struct ParameterInfo
{
    int32_t id = 0;
    int32_t slot = -1;
    int16_t shortId = 0;
    int32_t block = 0;
    int32_t scope = 0;
    std::string name;
    int32_t kind = ParameterValue::Integer;
    ParameterValue minimum;
    ParameterValue maximum;
    ParameterValue defaultValue;
    int32_t position = 0;
    int32_t decimals = 0;
    double scale = 1.0;
    double step = 1.0;
    int32_t style = 0;
    int32_t unit = 0;
    std::vector<Choice> choices;
};

// The editor's description of every parameter it can show or change: built
// from the parameter catalogue, then kept up to date with what only the unit
// knows (amp models, user cabinet names, preset-number offset, the targets of
// the two controller assignments).
//
// Not thread-safe: the owner guards it with a lock and hands out copies.
class VelorixParamMap
{
public:
    using ParameterValue = Velorix::ParameterValue;

    // Values of the cabinet choice: three fixed choices, an amp id (0 to
    // 255), a user cabinet (10000 + slot) or a preset's cabinet (20000 +
    // slot). A preset keeps -4, its own cabinet, for any choice but the
    // fixed three.
    static constexpr int32_t ownCabinetValue = -4;
    static constexpr int32_t noCabinetValue = -3;
    static constexpr int32_t filterOnlyValue = -2;
    static constexpr int32_t matchedCabinetValue = -1;
    static constexpr int32_t firstUserCabinetValue = 10000;
    static constexpr int32_t firstPresetCabinetValue = 20000;

    // What a preset stores of a cabinet choice.
    static constexpr int32_t storedCabinetChoice(int32_t value)
    {
        return value < noCabinetValue || value >= 0 ? ownCabinetValue : value;
    }
    // NONE, FILTER ONLY or MATCHED: a choice that plays no impulse of the
    // preset's own.
    static constexpr bool isFixedCabinetChoice(int32_t value)
    {
        return value >= noCabinetValue && value <= matchedCabinetValue;
    }

    VelorixParamMap();

    // The description of a parameter, or null for an id without one (unknown
    // ids and catalogue rows with a negative position). The pointer stays
    // valid for the map's life; its contents change with the setters below.
    const ParameterInfo* findInfo(int32_t id) const;

    // Every description, by ascending id.
    const std::map<int32_t, ParameterInfo>& allInfos() const { return infos; }

    // The stored parameters (scope preset or globals) of a block, in display
    // order (by position); empty for block 0.
    std::vector<int32_t> blockParameterIds(int32_t block) const;

    // The block's short name, or none.
    std::optional<std::string> blockShortName(int32_t block) const;

    // The amp models installed on the unit (no empty slots); rebuilds the
    // choices of the amp model and the cabinet.
    void setAmpList(const std::vector<AmpInfo>& amps);
    const std::vector<AmpInfo>& ampList() const { return amps; }

    // One name per user cabinet slot; rebuilds the cabinet choices.
    void setUserCabinetNames(const std::vector<std::string>& names);
    const std::vector<std::string>& userCabinetNames() const { return cabinetNames; }

    // Cabinet choices: "NONE", "FILTER ONLY", "MATCHED", the amp models, then
    // the user cabinets (valued 10000 + slot).
    void rebuildCabinetChoices();

    // Relabels the default-preset choices so that preset i reads offset + i.
    void setPresetNumberOffset(int32_t offset);

    // Gives the range parameters of assignment 83 (84, 85) or 86 (87, 88) the
    // range of the target parameter, or 0 to 1 when the target has no entry
    // (-1 is "NONE"). Other assignment ids are ignored.
    void updateAssignmentRange(int32_t assignmentId, int32_t targetId);

private:
    ParameterInfo* findMutable(int32_t id);

    std::map<int32_t, ParameterInfo> infos;
    std::vector<AmpInfo> amps;
    std::vector<std::string> cabinetNames;
};
} // namespace Velorix

#pragma once

#include "VelorixData.h"

#include <cstdint>
#include <string>

namespace Velorix
{
class VelorixParamMap;

// What the library shows of a preset besides its file: its name, the amp
// model and cabinet it plays and the blocks that are on, kept as the
// numbers the preset stores, so that the names follow the parameter map in
// force (the unit's amp list once a unit has been read).
struct PresetSummary
{
    ByteString name;
    int32_t ampId = -1;
    int32_t cabinetChoice = -4;
    ByteString ownCabinetName; // the impulse the preset carries, if any
    bool hasOwnCabinet = false;
    uint32_t blocksOn = 0; // bit b: block type b is on

    static PresetSummary of(const VelorixData::Preset& preset);

    // Names as the unit shows them, trimmed; characters the unit cannot show
    // read as '?'. An amp id the map does not list reads "Amp model <id>".
    static std::string text(const ByteString& bytes);
    std::string ampModelName(const VelorixParamMap& names) const;
    std::string cabinetName(const VelorixParamMap& names) const;
    // The names of the blocks that are on, in the chain catalogue's order,
    // separated by ", ".
    std::string blockNames() const;

    friend bool operator==(const PresetSummary& a, const PresetSummary& b)
    {
        return a.name == b.name && a.ampId == b.ampId && a.cabinetChoice == b.cabinetChoice &&
               a.ownCabinetName == b.ownCabinetName && a.hasOwnCabinet == b.hasOwnCabinet && a.blocksOn == b.blocksOn;
    }
};
} // namespace Velorix

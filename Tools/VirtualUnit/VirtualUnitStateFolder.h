#pragma once

#include "VirtualUnitContents.h"
#include "VirtualUnitEntry.h"

#include <set>
#include <string>
#include <vector>

namespace Velorix
{
// Keeps the virtual unit's contents in a folder between runs, one file per
// entry ("globals.vstate", "preset-000.vstate" ... "preset-128.vstate",
// "cabinet-00.vstate", "amp-000.vstate", "current.vstate"). A file holds "VXVU", a
// format version (u32) and records: tag (u8), length (u32), bytes. Tags
// are the data block types, whose packed blocks the records hold, and
// programTag for the current program. Files are replaced atomically
// (temporary file, then rename), so several processes can share one folder.
class VirtualUnitStateFolder
{
public:
    explicit VirtualUnitStateFolder(std::string folder);

    bool isEnabled() const { return !folder.empty(); }

    // Overwrites each entry that has a readable file; entries without one,
    // or with a damaged one (logged), keep their value.
    void load(VirtualUnitContents& contents) const;

    // Writes the files of the given entries; failures are logged.
    void save(const VirtualUnitContents& contents, const std::set<VirtualUnitEntry>& entries) const;

    static constexpr uint8_t programTag = 0xF0;

private:
    std::string pathOf(VirtualUnitEntry entry) const;
    static std::vector<uint8_t> encode(const VirtualUnitContents& contents, VirtualUnitEntry entry);
    static bool decode(const std::vector<uint8_t>& file, VirtualUnitEntry entry, VirtualUnitContents& contents);

    std::string folder;
};
} // namespace Velorix

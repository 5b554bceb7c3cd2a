#pragma once

#include "Result.h"
#include "VelorixData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace juce
{
class File;
} // namespace juce

namespace Velorix
{
// Backup (".vbu") and firmware (".vxu") archives: zip files whose entries are
// data files, a version text and firmware images.
//
// The readers fail with "Not a valid backup file" when the zip has no entries
// and with the typed reader's message on the first malformed data file; the
// entries read before a failure stay in `archive`, which callers discard.
Result readArchiveFile(const juce::File& file, VelorixData::Archive& archive);
Result readArchiveData(const void* data, size_t size, VelorixData::Archive& archive);
// The firmware archive carried inside the program.
Result readBuiltInArchive(VelorixData::Archive& archive);

// Whether every entry of the chosen parts names a slot the unit has
// ("Invalid preset index: %d", and the same for user cabinets and amp
// models). Slots travel as 16-bit numbers, so one out of range would land on
// another slot, or on the working copy. The readers check every part.
Result checkArchiveSlots(const VelorixData::Archive& archive, bool presets, bool cabinets, bool ampModels);

// Writes the whole zip to a temporary file beside `file` and moves it over
// `file` only once it is complete, so a failed write leaves any earlier file
// as it was. Fails with the first typed writer's message, "Failed to
// overwrite file" or "Failed to write zip file".
Result writeArchiveFile(const VelorixData::Archive& archive, const juce::File& file);

// The name under which an amp model is stored: "<index> - <name>.amp", with
// path separators in the unit's name replaced by "_".
std::string ampEntryName(int32_t index, const ByteString& name);

// Archives store DSP images with the bits of every byte reversed.
uint8_t reverseBits(uint8_t byte);
void reverseBits(std::vector<uint8_t>& bytes);
} // namespace Velorix

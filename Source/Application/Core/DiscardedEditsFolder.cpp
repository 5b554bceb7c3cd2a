/*
 * Names a dropped edit after its slot, preset and time, and leaves writing, unique naming and
 * pruning to KeptFiles.
 */
#include "DiscardedEditsFolder.h"

#include "KeptFiles.h"
#include "VelorixDataFile.h"

namespace Velorix
{
juce::File DiscardedEditsFolder::defaultFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("Velorix")
        .getChildFile(folderName);
}

DiscardedEditsFolder::DiscardedEditsFolder(juce::File editsFolder) : folder(std::move(editsFolder)) {}

juce::File DiscardedEditsFolder::keep(const juce::String& numberText, const VelorixData::Preset& preset,
                                      const juce::Time& when) const
{
    // Slot "12" with preset "Lead/Solo" gives "12 LeadSolo 2024-05-01 18-30-00"; the time has
    // hyphens because Windows allows no colons in file names.
    const auto name = numberText + " " + KeptFiles::fileNamePart(juce::String(preset.name), "Preset") + " " +
                      when.formatted("%Y-%m-%d %H-%M-%S");
    return KeptFiles(folder, "*.pre", keptCount, "discarded edits")
        .keep(name, ".pre", [&preset](IOutputStream& out) { return writePresetFile(preset, out, 0); });
}
} // namespace Velorix

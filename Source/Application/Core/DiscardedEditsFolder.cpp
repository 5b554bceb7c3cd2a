#include "DiscardedEditsFolder.h"

#include "KeptFiles.h"
#include "Logging.h"
#include "SafeFileWriter.h"
#include "VelorixDataFile.h"

namespace Velorix
{
namespace
{
// A file name from a preset name: only characters every file system takes.
juce::String fileNamePart(const std::string& name)
{
    const auto cleaned = juce::String(name).retainCharacters(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_+()[]=.,");
    return cleaned.trim().isEmpty() ? juce::String("Preset") : cleaned.trim();
}
} // namespace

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
    if (!folder.createDirectory().wasOk())
    {
        log(LogLevel::Error, "Could not create %s", folder.getFullPathName().toRawUTF8());
        return {};
    }
    const auto name = numberText + " " + fileNamePart(preset.name) + " " + when.formatted("%Y-%m-%d %H-%M-%S");
    const auto file = folder.getNonexistentChildFile(name, ".pre", false);
    const auto outcome =
        SafeFileWriter::writeData(file, [&preset](IOutputStream& out) { return writePresetFile(preset, out, 0); });
    if (outcome != SafeFileWriter::Outcome::written)
    {
        log(LogLevel::Error, "Could not keep the discarded edits in %s", file.getFullPathName().toRawUTF8());
        return {};
    }
    log(Info, "Discarded edits kept in %s", file.getFullPathName().toRawUTF8());
    KeptFiles(folder, "*.pre", keptCount, "discarded edits").prune(file);
    return file;
}
} // namespace Velorix

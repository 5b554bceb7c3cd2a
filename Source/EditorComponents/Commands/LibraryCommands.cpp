#include "LibraryCommands.h"

#include "AppSettings.h"
#include "LibraryFolder.h"

namespace Velorix
{
LibraryCommands::LibraryCommands(ParameterModel& parameterModel, juce::PropertiesFile* settingsFile,
                                 FileSteps& fileSteps, CommandHost& commandHost)
    : model(parameterModel), settings(settingsFile), files(fileSteps), host(commandHost),
      library(std::make_unique<PresetLibrary>(LibraryFolder::folder(settingsFile)))
{
}

LibraryCommands::~LibraryCommands() = default;

void LibraryCommands::setFolder(const juce::File& folder, const juce::File& cacheFile)
{
    if (settings != nullptr)
        settings->setValue(AppSettings::libraryFolderKey, folder.getFullPathName());
    library = std::make_unique<PresetLibrary>(folder, cacheFile);
    if (onChange)
        onChange();
}

void LibraryCommands::openPreset(const juce::File&) {}
void LibraryCommands::openPresetFile() {}
bool LibraryCommands::inLibraryMode() const
{
    return openFile != juce::File();
}
juce::File LibraryCommands::libraryFile() const
{
    return openFile;
}
void LibraryCommands::save() {}
void LibraryCommands::leave(std::function<void()> done)
{
    if (done)
        done();
}
void LibraryCommands::addCurrent() {}
void LibraryCommands::addSlot(int) {}
void LibraryCommands::addUnit() {}
void LibraryCommands::storeFile(const juce::File&, int) {}
void LibraryCommands::storePreset(const VelorixData::Preset&, const juce::String&, int) {}
void LibraryCommands::storeToSlot(int) {}
} // namespace Velorix

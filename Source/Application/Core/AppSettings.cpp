#include "AppSettings.h"

namespace Velorix
{
juce::PropertiesFile::Options AppSettings::options()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Velorix";
    options.filenameSuffix = "settings";
    options.folderName = "Velorix";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = saveDelayMs;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

juce::File AppSettings::defaultFile()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("Velorix")
        .getChildFile("Velorix.settings");
}

std::unique_ptr<juce::PropertiesFile> AppSettings::open(const juce::File& file)
{
    return std::make_unique<juce::PropertiesFile>(file, options());
}

void AppSettings::saveNow(juce::PropertiesFile& settings)
{
    const juce::ScopedLock lock(settings.getLock());
    if (settings.needsToBeSaved())
        settings.saveIfNeeded();
}
} // namespace Velorix

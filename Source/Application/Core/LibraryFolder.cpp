/*
 * Decides where the preset library lives and where its cache goes. A usable path in the settings
 * wins; without one the library goes under the documents folder, or under the user's data folder
 * if there is no documents folder.
 */
#include "LibraryFolder.h"

#include "AppSettings.h"
#include "Logging.h"

namespace Velorix
{
namespace
{
juce::File userDataFolder()
{
#if JUCE_LINUX || JUCE_BSD
    return juce::File("~/.local/share");
#else
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
#endif
}
} // namespace

juce::File LibraryFolder::defaultFolder()
{
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    if (documents.isDirectory())
        return documents.getChildFile(folderName);
    return userDataFolder().getChildFile("Velorix").getChildFile("Library");
}

juce::File LibraryFolder::folder(const juce::PropertiesFile* settings)
{
    if (settings == nullptr)
        return defaultFolder();
    const auto chosen = settings->getValue(AppSettings::libraryFolderKey).trim();
    if (chosen.isEmpty())
        return defaultFolder();
    // A relative path such as "Presets/Live" would depend on where the program was started, so it
    // is not used.
    if (!juce::File::isAbsolutePath(chosen))
    {
        log(Warning, "The library folder setting is not a full path, the default is used: %s", chosen.toRawUTF8());
        return defaultFolder();
    }
    return juce::File(chosen);
}

juce::File LibraryFolder::defaultCacheFile()
{
    // Sits beside the settings file, so choosing another library folder does not move it.
    return AppSettings::defaultFile().getSiblingFile(cacheFileName);
}
} // namespace Velorix

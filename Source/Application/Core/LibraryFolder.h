#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Velorix
{
// Where the preset library lives and where its cache is kept.
class LibraryFolder
{
public:
    static constexpr const char* folderName = "Velorix Library";
    static constexpr const char* cacheFileName = "Library Cache.bin";

    // "Velorix Library" in the user's Documents folder when there is one,
    // otherwise "Velorix/Library" in the user's data folder
    // (~/.local/share on Linux).
    static juce::File defaultFolder();
    // The folder the settings name (AppSettings::libraryFolderKey, a full
    // path), or else the default. `settings` may be null.
    static juce::File folder(const juce::PropertiesFile* settings);
    // Beside the settings file, outside the library: the library stays
    // what the player copies, the cache only speeds up the next start.
    static juce::File defaultCacheFile();
};
} // namespace Velorix

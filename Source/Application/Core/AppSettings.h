#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace Velorix
{
// The per-user settings file "Velorix.settings" (XML, saved 3 s after the
// last change and at shutdown) and the keys the program keeps in it.
class AppSettings
{
public:
    static constexpr const char* windowXKey = "windowX";
    static constexpr const char* windowYKey = "windowY";
    static constexpr const char* lastDirectoryKey = "lastDirectory";
    static constexpr const char* importConsentKey = "didUserConsentToImport";
    static constexpr const char* exportConsentKey = "didUserConsentToExport";
    // The preset library's folder, when the player chose one (a full path).
    static constexpr const char* libraryFolderKey = "libraryFolder";
    // A stored coordinate of this value means there is no saved position.
    static constexpr int noSavedPosition = -100;
    static constexpr int saveDelayMs = 3000;

    static juce::PropertiesFile::Options options();
    // The settings file's place: "Velorix/Velorix.settings" in the user's
    // application-data folder.
    static juce::File defaultFile();
    static std::unique_ptr<juce::PropertiesFile> open(const juce::File& file = defaultFile());

    // Writes unsaved changes now, under the file's lock.
    static void saveNow(juce::PropertiesFile& settings);
};
} // namespace Velorix

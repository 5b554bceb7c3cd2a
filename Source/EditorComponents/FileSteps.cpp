/*
 * Keeps one folder in the settings file for the choosers to start from, and runs the modal consent
 * and file dialogs. Reading the folder checks it against the disk each time, so a deleted folder
 * or an unplugged drive falls back to the documents folder in defaultFileFor. Consent is a loop
 * around two overridable dialogs and ends with agreement or with the notice being dismissed. The
 * settings pointer is not owned and may be null.
 */
#include "FileSteps.h"

#include "AppSettings.h"

namespace Velorix
{
FileSteps::FileSteps(juce::PropertiesFile* settingsFile) : settings(settingsFile) {}

std::optional<juce::File> FileSteps::getLastDirectory() const
{
    if (settings == nullptr)
        return std::nullopt;
    const auto stored = settings->getValue(AppSettings::lastDirectoryKey);
    // Checked before a juce::File is made of the text, since that constructor expects an absolute
    // path.
    if (stored.isEmpty() || !juce::File::isAbsolutePath(stored))
        return std::nullopt;
    auto folder = juce::File(stored);
    if (folder.existsAsFile())
        folder = folder.getParentDirectory();
    if (!folder.exists())
        return std::nullopt;
    return folder;
}

void FileSteps::setLastDirectory(const juce::File& chosen)
{
    if (settings == nullptr)
        return;
    // A save target that does not exist yet is stored whole. Once the file has been written,
    // getLastDirectory finds a file there and gives its folder.
    const auto folder = chosen.existsAsFile() ? chosen.getParentDirectory() : chosen;
    settings->setValue(AppSettings::lastDirectoryKey, folder.getFullPathName());
}

juce::File FileSteps::defaultFileFor(const juce::String& fileName) const
{
    const auto folder =
        getLastDirectory().value_or(juce::File::getSpecialLocation(juce::File::userDocumentsDirectory));
    return folder.getChildFile(fileName);
}

bool FileSteps::askConsent(const char* key, const juce::String& notice)
{
    if (settings != nullptr && settings->getBoolValue(key, false))
        return true;
    for (;;)
    {
        bool agreed = false;
        // Compared with consentOk, so closing the window (0) counts as cancelling.
        if (showConsentNotice(notice, agreed) != consentOk)
            return false;
        if (agreed)
        {
            // Without settings the agreement holds for this call only, and the next one asks
            // again.
            if (settings != nullptr)
                settings->setValue(key, true);
            return true;
        }
        showConsentRequired();
    }
}

// Each call builds a new window, so the toggle starts off whenever the notice is repeated.
int FileSteps::showConsentNotice(const juce::String& notice, bool& agreed)
{
    juce::AlertWindow window(consentTitle, notice, juce::MessageBoxIconType::NoIcon);
    juce::ToggleButton toggle;
    // The window writes a custom component's name above it: the toggle's
    // text is all it needs.
    toggle.setButtonText(consentToggleText);
    // The window arranges its content around the component's own size, so that is set before it is
    // added.
    toggle.setSize(400, 28);
    window.addCustomComponent(&toggle);
    window.addButton("Cancel", consentCancel, juce::KeyPress(juce::KeyPress::escapeKey));
    window.addButton("OK", consentOk, juce::KeyPress(juce::KeyPress::returnKey));
    const int result = window.runModalLoop();
    // Read while the toggle still exists, and set even on Cancel; askConsent looks at it only
    // after OK.
    agreed = toggle.getToggleState();
    return result;
}

void FileSteps::showConsentRequired()
{
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, consentRequiredTitle,
                                           consentRequiredText, "OK");
}

std::optional<juce::File> FileSteps::chooseFileToOpen(const juce::String& title, const juce::File& initial,
                                                      const juce::String& pattern)
{
    juce::FileChooser chooser(title, initial, pattern, false);
    if (!chooser.browseForFileToOpen())
        return std::nullopt;
    return chooser.getResult();
}

std::optional<juce::File> FileSteps::chooseFileToSave(const juce::String& title, const juce::File& initial,
                                                      const juce::String& pattern)
{
    juce::FileChooser chooser(title, initial, pattern, false);
    if (!chooser.browseForFileToSave(true))
        return std::nullopt;
    return chooser.getResult();
}
} // namespace Velorix

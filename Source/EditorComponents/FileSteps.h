#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace Velorix
{
// The steps the page's file commands share: the folder last used in any of
// its choosers, the consent notices asked before presets are imported or
// exported, and the choosers themselves (the framework's own, so they work
// on any desktop). Message thread only.
//
// The notices and choosers are virtual so that tests can answer them.
class FileSteps
{
public:
    // `settings` may be null: nothing is remembered then.
    explicit FileSteps(juce::PropertiesFile* settings);
    virtual ~FileSteps() = default;

    // The stored folder (a stored file gives its folder), only if it exists.
    std::optional<juce::File> getLastDirectory() const;
    // Stores the folder of a chosen existing file, or the path as chosen.
    void setLastDirectory(const juce::File& chosen);
    // `fileName` in the last folder, or in the user's documents folder.
    juce::File defaultFileFor(const juce::String& fileName) const;

    // True at once when the setting under `key` is true; otherwise asks with
    // the notice until the user agrees (stored) or cancels (false).
    bool askConsent(const char* key, const juce::String& notice);

    // Modal choosers; none when cancelled. The save chooser warns before an
    // existing file is replaced.
    virtual std::optional<juce::File> chooseFileToOpen(const juce::String& title, const juce::File& initial,
                                                       const juce::String& pattern);
    virtual std::optional<juce::File> chooseFileToSave(const juce::String& title, const juce::File& initial,
                                                       const juce::String& pattern);

    static constexpr const char* consentTitle = "Please Read";
    static constexpr const char* consentToggleText = "I agree. (Don't show this again.)";
    static constexpr const char* consentRequiredTitle = "Consent required";
    static constexpr const char* consentRequiredText = "Please select the 'I agree' option before continuing.";
    static constexpr int consentCancel = 1;
    static constexpr int consentOk = 2;

protected:
    // The "Please Read" notice: consentCancel or consentOk (0 when closed),
    // and whether the toggle was on.
    virtual int showConsentNotice(const juce::String& notice, bool& agreed);
    // The warning that the toggle must be on.
    virtual void showConsentRequired();

private:
    juce::PropertiesFile* settings;
};
} // namespace Velorix

#pragma once

#include "Result.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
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
    // `fileName` in the last folder, else in the user's documents folder if
    // it exists, else in the home folder.
    juce::File defaultFileFor(const juce::String& fileName) const;
    // The folder a proposed file goes into when none was used yet.
    static juce::File defaultFolder();

    using Chosen = std::function<void(const juce::File&)>;

    // Runs `agreed` at once when the setting under `key` is true; otherwise
    // asks with the notice until the user agrees (stored, then `agreed`
    // runs) or cancels (nothing runs).
    void askConsent(const char* key, const juce::String& notice, std::function<void()> agreed);

    // The choosers, without waiting: `chosen` runs with the file, and not at
    // all when the chooser is cancelled. The save chooser warns before an
    // existing file is replaced.
    virtual void chooseFileToOpen(const juce::String& title, const juce::File& initial, const juce::String& pattern,
                                  Chosen chosen);
    virtual void chooseFileToSave(const juce::String& title, const juce::File& initial, const juce::String& pattern,
                                  Chosen chosen);

    // What a save chooser's answer means: its box proposes a name with the
    // pattern's extension ("*.vbu") and typing replaces only the name, so a
    // typed name that ends in the extension ends in it twice. The file ends
    // in the extension once, whether it was typed or not; any other pattern
    // leaves the file as chosen.
    static juce::File withExtensionOnce(const juce::File& chosen, const juce::String& pattern);
    // "Failed to load backup:" with the file's name and why it was refused
    // on the next line.
    static juce::String refusedText(const juce::String& text, const juce::File& file, const Result& refusal);

    static constexpr const char* consentTitle = "Please Read";
    static constexpr const char* consentToggleText = "I agree. (Don't show this again.)";
    static constexpr const char* consentRequiredTitle = "Consent required";
    static constexpr const char* consentRequiredText = "Please select the 'I agree' option before continuing.";
    static constexpr int consentCancel = 1;
    static constexpr int consentOk = 2;

    // The commands' steps around the choosers: open from the last folder,
    // save as `fileName` proposed by defaultFileFor; the chosen file's
    // folder is remembered before `chosen` runs.
    void openFrom(const juce::String& title, const juce::String& pattern, Chosen chosen);
    void saveAs(const juce::String& title, const juce::String& fileName, const juce::String& pattern, Chosen chosen);

protected:
    using NoticeAnswer = std::function<void(int result, bool agreed)>;
    // The "Please Read" notice: `answer` gets consentCancel or consentOk (0
    // when closed) and whether the toggle was on.
    virtual void showConsentNotice(const juce::String& notice, NoticeAnswer answer);
    // The warning that the toggle must be on; `closed` runs when it is.
    virtual void showConsentRequired(std::function<void()> closed);

private:
    Chosen remembering(Chosen chosen);
    void launch(const juce::String& title, const juce::File& initial, const juce::String& pattern, int flags,
                Chosen chosen);

    juce::PropertiesFile* settings;
    // The chooser on screen; a new one replaces it.
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace Velorix

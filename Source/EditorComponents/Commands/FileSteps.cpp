/*
 * Shows the file choosers and the consent notice, and keeps the last used folder and given
 * consents in the settings. Nothing here waits: a dialog opens, the call returns, and the work
 * goes on in a callback. openFrom and saveAs wrap the caller's callback with remembering and pass
 * it through a chooser function to launch, which drops a cancelled choice. Several callbacks hold
 * `this`, so the object must outlive its open dialogs.
 */
#include "FileSteps.h"

#include "AppSettings.h"
#include "Logging.h"

namespace Velorix
{
namespace
{
// The "Please Read" notice with its "I agree" toggle.
class ConsentNotice : public juce::AlertWindow
{
public:
    explicit ConsentNotice(const juce::String& notice)
        : juce::AlertWindow(FileSteps::consentTitle, notice, juce::MessageBoxIconType::NoIcon)
    {
        // The window writes a custom component's name above it: the
        // toggle's text is all it needs.
        toggle.setButtonText(FileSteps::consentToggleText);
        // The alert window lays a custom component out by its own size, so the size is set before
        // it is added.
        toggle.setSize(400, 28);
        // The window does not take ownership; the toggle is a member and goes with the notice.
        addCustomComponent(&toggle);
        addButton("Cancel", FileSteps::consentCancel, juce::KeyPress(juce::KeyPress::escapeKey));
        addButton("OK", FileSteps::consentOk, juce::KeyPress(juce::KeyPress::returnKey));
    }

    juce::ToggleButton toggle;
};
} // namespace

// With null settings no folder is remembered and consent is asked for each time.
FileSteps::FileSteps(juce::PropertiesFile* settingsFile) : settings(settingsFile) {}

std::optional<juce::File> FileSteps::getLastDirectory() const
{
    if (settings == nullptr)
        return std::nullopt;
    const auto stored = settings->getValue(AppSettings::lastDirectoryKey);
    // Checked before a File is made from it, as the framework expects absolute paths there.
    if (stored.isEmpty() || !juce::File::isAbsolutePath(stored))
        return std::nullopt;
    auto folder = juce::File(stored);
    // The stored path can be a file: saving a new /p/a.vbu stores that path before the file
    // exists, and once it is written this turns it into /p.
    if (folder.existsAsFile())
        folder = folder.getParentDirectory();
    // A folder that was removed or is not mounted counts as none, so callers fall back to their
    // default.
    if (!folder.exists())
        return std::nullopt;
    return folder;
}

void FileSteps::setLastDirectory(const juce::File& chosen)
{
    if (settings == nullptr)
        return;
    const auto folder = chosen.existsAsFile() ? chosen.getParentDirectory() : chosen;
    settings->setValue(AppSettings::lastDirectoryKey, folder.getFullPathName());
}

juce::File FileSteps::defaultFolder()
{
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    // Some desktops have no documents folder; the home folder stands in.
    return documents.isDirectory() ? documents : juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

juce::File FileSteps::defaultFileFor(const juce::String& fileName) const
{
    return getLastDirectory().value_or(defaultFolder()).getChildFile(fileName);
}

// `agreed` runs at once when consent is stored, otherwise later from the dialog, so callers can't
// rely on either order. `key` is kept as a bare pointer until the dialog closes and must stay
// valid that long.
void FileSteps::askConsent(const char* key, const juce::String& notice, std::function<void()> agreed)
{
    if (settings != nullptr && settings->getBoolValue(key, false))
    {
        agreed();
        return;
    }
    showConsentNotice(notice,
                      [this, key, notice, agreed](int result, bool ticked)
                      {
                          // Cancel or Escape ends here: `agreed` never runs and nothing is stored.
                          if (result != consentOk)
                              return;
                          if (!ticked)
                          {
                              // OK without the tick shows the warning and then asks again, round
                              // after round, until the user ticks or cancels.
                              showConsentRequired([this, key, notice, agreed] { askConsent(key, notice, agreed); });
                              return;
                          }
                          if (settings != nullptr)
                              settings->setValue(key, true);
                          agreed();
                      });
}

void FileSteps::showConsentNotice(const juce::String& notice, NoticeAnswer answer)
{
    // Deletes itself when it closes, after `answer` has read the toggle.
    auto* window = new ConsentNotice(notice);
    window->enterModalState(true,
                            juce::ModalCallbackFunction::create(
                                [window, answer = std::move(answer)](int result)
                                { answer(result, window->toggle.getToggleState()); }),
                            true);
}

void FileSteps::showConsentRequired(std::function<void()> closed)
{
    // The button result is ignored, so `closed` runs however the box is dismissed.
    juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                     .withIconType(juce::MessageBoxIconType::WarningIcon)
                                     .withTitle(consentRequiredTitle)
                                     .withMessage(consentRequiredText)
                                     .withButton("OK"),
                                 [closed = std::move(closed)](int) { closed(); });
}

void FileSteps::openFrom(const juce::String& title, const juce::String& pattern, Chosen chosen)
{
    // Without a remembered folder the chooser gets an empty file and picks its own starting place;
    // saveAs uses defaultFolder instead, since it must propose a full path.
    chooseFileToOpen(title, getLastDirectory().value_or(juce::File()), pattern, remembering(std::move(chosen)));
}

void FileSteps::saveAs(const juce::String& title, const juce::String& fileName, const juce::String& pattern,
                       Chosen chosen)
{
    chooseFileToSave(title, defaultFileFor(fileName), pattern, remembering(std::move(chosen)));
}

FileSteps::Chosen FileSteps::remembering(Chosen chosen)
{
    return [this, chosen = std::move(chosen)](const juce::File& file)
    {
        // Reached only with a final choice: a cancelled chooser or a declined overwrite leaves the
        // remembered folder as it was.
        setLastDirectory(file);
        chosen(file);
    };
}

void FileSteps::launch(const juce::String& title, const juce::File& initial, const juce::String& pattern, int flags,
                       Chosen chosen)
{
    // The framework's own chooser, so it works the same on any desktop.
    chooser = std::make_unique<juce::FileChooser>(title, initial, pattern, false);
    // The chooser is a member because destroying it would close the dialog, which is still open
    // when this returns. Another launch replaces it.
    chooser->launchAsync(flags,
                         [chosen = std::move(chosen)](const juce::FileChooser& closed)
                         {
                             const auto result = closed.getResult();
                             // An empty file means the user cancelled.
                             if (result != juce::File())
                                 chosen(result);
                         });
}

void FileSteps::chooseFileToOpen(const juce::String& title, const juce::File& initial, const juce::String& pattern,
                                 Chosen chosen)
{
    launch(title, initial, pattern, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
           std::move(chosen));
}

void FileSteps::chooseFileToSave(const juce::String& title, const juce::File& initial, const juce::String& pattern,
                                 Chosen chosen)
{
    launch(title, initial, pattern,
           juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
               juce::FileBrowserComponent::warnAboutOverwriting,
           [pattern, chosen = std::move(chosen)](const juce::File& file)
           {
               // With "*.vbu" and "a" typed, the chooser looked for "a" but "a.vbu" is what gets
               // written, so an existing "a.vbu" needs a question of its own.
               const auto meant = withExtensionOnce(file, pattern);
               // The chooser warned about the name as typed, not this one.
               if (meant == file || !meant.exists())
               {
                   chosen(meant);
                   return;
               }
               juce::AlertWindow::showOkCancelBox(
                   juce::MessageBoxIconType::WarningIcon, "File already exists",
                   "There's already a file called: " + meant.getFullPathName() +
                       "\n\nAre you sure you want to overwrite it?",
                   "Overwrite", "Cancel", nullptr,
                   juce::ModalCallbackFunction::create(
                       [chosen, meant](int overwrite)
                       {
                           // The box gives 0 for Cancel.
                           if (overwrite != 0)
                               chosen(meant);
                       }));
           });
}

juce::File FileSteps::withExtensionOnce(const juce::File& chosen, const juce::String& pattern)
{
    const auto extension = pattern.substring(1); // ".vbu"
    // Only a plain "*.ext" pattern is applied; "*.*", "*." or a list such as "*.a;*.b" names no
    // single extension, and the file stays as chosen.
    if (!pattern.startsWith("*.") || extension.length() < 2 || extension.containsAnyOf("*?;, "))
        return chosen;
    auto name = chosen.getFileName();
    // Tests for the doubled extension, so one copy is left: "a.vbu.vbu.vbu" ends as "a.vbu". Case
    // is ignored, so "a.VBU" is kept as typed.
    while (name.endsWithIgnoreCase(extension + extension))
        name = name.dropLastCharacters(extension.length());
    if (!name.endsWithIgnoreCase(extension))
        name += extension;
    return chosen.getSiblingFile(name);
}
juce::String FileSteps::refusedText(const juce::String& text, const juce::File& file, const Result& refusal)
{
    // Gives the text and a colon, then on a new line the file's name without its folder and the
    // reason.
    return text + ":\n" + file.getFileName() + ": " + juce::String(describe(refusal));
}
} // namespace Velorix

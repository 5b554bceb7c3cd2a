/*
 * Builds the About box and the notice about a newer version, each shown without blocking the
 * caller. The windows own themselves once shown: the dialog deletes its content when it closes,
 * and the notice deletes itself. Both offer the same support link, taken from UpdateChecker.
 */
#include "AboutDialog.h"

#include "UpdateChecker.h"

namespace Velorix
{
namespace
{
// The notice with the support page's link under its text.
class NewVersionNotice : public juce::AlertWindow
{
public:
    NewVersionNotice()
        : juce::AlertWindow("Update",
                            "A new version of the Velorix Editor is available.\n"
                            "Please visit the Quorra website for more information:",
                            juce::MessageBoxIconType::NoIcon),
          link(UpdateChecker::supportPage, juce::URL(UpdateChecker::supportPage))
    {
        // AlertWindow draws a custom component's name as a caption above it. Clearing the name
        // leaves the address shown once, as the button's own text.
        link.setName({});
        // Set before addCustomComponent, because the window lays itself out around the component's
        // size at that moment.
        link.setSize(400, 28);
        addCustomComponent(&link);
        addButton("OK", 1, juce::KeyPress(juce::KeyPress::returnKey));
    }

private:
    juce::HyperlinkButton link;
};
} // namespace

AboutDialog::AboutDialog()
    : nameLabel({}, "Velorix Editor"), versionLabel({}, juce::String("VERSION:") + UpdateChecker::editorVersionText),
      supportLink(UpdateChecker::supportPage, juce::URL(UpdateChecker::supportPage))
{
    for (auto* label : {&nameLabel, &versionLabel})
    {
        label->setColour(juce::Label::textColourId, juce::Colours::black);
        addAndMakeVisible(*label);
    }
    addAndMakeVisible(supportLink);
    nameLabel.setBounds(10, 70, 300, 24);
    versionLabel.setBounds(10, 100, 300, 24);
    supportLink.setBounds(10, 130, 300, 24);
    // The dialog window takes its size from its content, so the box needs a size before launch.
    setSize(400, 200);
}

void showAbout(juce::Component* parent)
{
    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned(new AboutDialog());
    options.dialogTitle = "About...";
    options.dialogBackgroundColour = juce::Colour(0xFFD3D3D3);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.componentToCentreAround = parent;
    options.launchAsync();
}

void showNewVersionNotice()
{
    // Deletes itself when dismissed.
    (new NewVersionNotice())->enterModalState(true, nullptr, true);
}
} // namespace Velorix

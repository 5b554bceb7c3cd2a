#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// The About box's content: the product name, its version and the maker's
// support page.
class AboutDialog : public juce::Component
{
public:
    AboutDialog();

private:
    juce::Label nameLabel;
    juce::Label versionLabel;
    juce::HyperlinkButton supportLink;
};

// Opens the About box, centred over `parent`, without waiting.
void showAbout(juce::Component* parent);
// Tells the user a newer editor version exists, without waiting.
void showNewVersionNotice();
} // namespace Velorix

#pragma once

#include "DialogButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace Velorix
{
// One choice of an options dialog: a boolean the caller owns, and its label.
struct DialogOption
{
    std::reference_wrapper<bool> value;
    juce::String label;
};

// Tick which parts of something to act on (what a restore or a firmware
// update writes back).
class OptionsDialog : public juce::Component
{
public:
    OptionsDialog(const juce::String& prompt, const std::vector<DialogOption>& options);

    // Writes each toggle's state into its option's boolean.
    void storeChoices() const;
    juce::ToggleButton& getToggle(int index) { return *toggles[size_t(index)]; }
    DialogButtons& getButtons() { return buttons; }

    void resized() override;

private:
    juce::Label promptLabel;
    std::vector<DialogOption> options;
    std::vector<std::unique_ptr<juce::ToggleButton>> toggles;
    DialogButtons buttons{*this, "OK"};
};

// Opens an OptionsDialog in a modal window; on "OK" stores every toggle into
// its boolean and runs `confirmed`, otherwise changes nothing and runs
// nothing. The booleans must outlive the window.
void showOptionsDialog(const juce::String& title, const juce::String& prompt,
                       const std::vector<DialogOption>& options, std::function<void()> confirmed);
} // namespace Velorix

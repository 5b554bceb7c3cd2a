/*
 * Shows a column of toggles that edit booleans owned by the caller. The toggles start from those
 * booleans but work on their own state, which is written back only after the window closes with 1.
 */
#include "OptionsDialog.h"

#include "ModalDialog.h"

namespace Velorix
{
OptionsDialog::OptionsDialog(const juce::String& prompt, const std::vector<DialogOption>& choices)
    : promptLabel({}, prompt), options(choices)
{
    addAndMakeVisible(promptLabel);
    for (const auto& option : options)
    {
        auto toggle = std::make_unique<juce::ToggleButton>(option.label);
        toggle->setToggleState(option.value.get(), juce::dontSendNotification);
        addAndMakeVisible(*toggle);
        // toggles[i] belongs to options[i]; storing and layout rely on this shared order.
        toggles.push_back(std::move(toggle));
    }
    // Three options give 152 pixels: the toggles end at 106, leaving 46 for the buttons.
    setSize(400, 24 * int(options.size()) + 80);
}

void OptionsDialog::storeChoices() const
{
    // The options are copies, but their reference wrappers still point at the caller's booleans,
    // so a const method can write them.
    for (size_t i = 0; i < options.size(); ++i)
        options[i].value.get() = toggles[i]->getToggleState();
}

void OptionsDialog::resized()
{
    promptLabel.setBounds(10, 10, 355, 24);
    for (size_t i = 0; i < toggles.size(); ++i)
        toggles[i]->setBounds(10, 34 + 24 * int(i), 300, 24);
    buttons.layOut();
}

void showOptionsDialog(const juce::String& title, const juce::String& prompt,
                       const std::vector<DialogOption>& options, std::function<void()> confirmed)
{
    ModalDialog::launch<OptionsDialog>(std::make_unique<OptionsDialog>(prompt, options), title,
                                       [confirmed = std::move(confirmed)](OptionsDialog& dialog)
                                       {
                                           // Stored first, so that `confirmed` already reads the
                                           // new values.
                                           dialog.storeChoices();
                                           if (confirmed)
                                               confirmed();
                                       });
}
} // namespace Velorix

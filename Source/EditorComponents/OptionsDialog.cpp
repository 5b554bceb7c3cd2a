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
        toggles.push_back(std::move(toggle));
    }
    // Must follow the loop, since it triggers resized, which places the toggles. Three options
    // give 152 pixels: the toggles end at 106, leaving 46 for the buttons.
    setSize(400, 24 * int(options.size()) + 80);
}

void OptionsDialog::storeChoices() const
{
    // A const method can still write here, because each option refers to a boolean owned by the
    // caller.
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

bool showOptionsDialog(const juce::String& title, const juce::String& prompt,
                       const std::vector<DialogOption>& options)
{
    OptionsDialog dialog(prompt, options);
    if (ModalDialog::run(dialog, title) != 1)
        return false;
    dialog.storeChoices();
    return true;
}
} // namespace Velorix

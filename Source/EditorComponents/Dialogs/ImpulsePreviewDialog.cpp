/*
 * Asks whether an impulse should be loaded, with its response curve in view. The launching
 * function builds the component, gives it to a window that owns it and returns at once; the choice
 * arrives later as the window's modal result.
 */
#include "ImpulsePreviewDialog.h"

#include "ModalDialog.h"
#include "ResponseTraces.h"

namespace Velorix
{
ImpulsePreviewDialog::ImpulsePreviewDialog(const VelorixData::Cabinet& cabinet, const juce::String& destination)
{
    prompt.setText("Load \"" + juce::String(cabinet.name) + "\" into " + destination + "?",
                   juce::dontSendNotification);
    prompt.setColour(juce::Label::textColourId, juce::Colours::black);
    addAndMakeVisible(prompt);
    curve.setRange(ResponseTraces::cabinetMinimumDecibels, ResponseTraces::cabinetMaximumDecibels);
    curve.setTraces(ResponseTraces::forImpulse(cabinet));
    curve.setTitle("Impulse response curve");
    curve.setLegendBelow(true);
    addAndMakeVisible(curve);
    // Triggers resized(), so it follows the child setup; at a height of 290 the curve gets 210
    // pixels and 44 remain below it for the buttons.
    setSize(460, 290);
}

void ImpulsePreviewDialog::resized()
{
    prompt.setBounds(10, 8, getWidth() - 20, 24);
    curve.setBounds(10, 36, getWidth() - 20, getHeight() - 80);
    buttons.layOut();
}

void ImpulsePreviewDialog::launch(const VelorixData::Cabinet& cabinet, const juce::String& destination,
                                  std::function<void(bool)> answer)
{
    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned(new ImpulsePreviewDialog(cabinet, destination));
    options.dialogTitle = title;
    options.dialogBackgroundColour = ModalDialog::background;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.componentToCentreAround = nullptr;
    auto* window = options.launchAsync();
    // Without a window no callback is attached, so `answer` never runs.
    if (window == nullptr)
        return;
    // Any result other than 1 answers false, closing by Escape included. `answer` is called
    // unchecked, so it must not be empty.
    juce::ModalComponentManager::getInstance()->attachCallback(
        window, juce::ModalCallbackFunction::create([answer = std::move(answer)](int result) { answer(result == 1); }));
}
} // namespace Velorix

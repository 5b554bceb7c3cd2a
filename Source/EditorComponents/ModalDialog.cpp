/*
 * Runs a caller's component in a modal JUCE dialog window, and lets code inside that component end
 * the run by finding the window around it.
 */
#include "ModalDialog.h"

namespace Velorix
{
const juce::Colour ModalDialog::background(0xFFD3D3D3);

int ModalDialog::run(juce::Component& content, const juce::String& title)
{
    juce::DialogWindow::LaunchOptions options;
    options.content.setNonOwned(&content);
    options.dialogTitle = title;
    options.dialogBackgroundColour = background;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = true;
    options.useBottomRightCornerResizer = false;
    options.componentToCentreAround = nullptr;
    return options.runModal();
}

void ModalDialog::finish(juce::Component& content, int result)
{
    // Without a dialog window above the content, nothing is ended and the result goes nowhere.
    if (auto* window = content.findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState(result);
}
} // namespace Velorix

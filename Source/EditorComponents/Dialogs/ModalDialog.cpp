#include "ModalDialog.h"

namespace Velorix
{
const juce::Colour ModalDialog::background(0xFFD3D3D3);

bool ModalDialog::hasFieldToTypeFirst(juce::Component& content)
{
    for (auto* child : content.getChildren())
        if (child->getExplicitFocusOrder() == 1 || hasFieldToTypeFirst(*child))
            return true;
    return false;
}

void ModalDialog::launch(std::unique_ptr<juce::Component> content, const juce::String& title,
                         std::function<void(juce::Component&, int)> closed)
{
    juce::Component* shown = content.get();
    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned(content.release());
    options.dialogTitle = title;
    options.dialogBackgroundColour = background;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = true;
    options.useBottomRightCornerResizer = false;
    options.componentToCentreAround = nullptr;
    auto* window = options.create();
    // A dialog with a field made to be typed into first (focusFirst) gets
    // it the keyboard as soon as the window has it; Escape and Return still
    // reach the window and its buttons from there. Other dialogs keep the
    // keyboard on the window, where Return confirms.
    window->setWantsKeyboardFocus(!hasFieldToTypeFirst(*shown));
    // The callback runs before the window and its content are deleted.
    window->enterModalState(true,
                            juce::ModalCallbackFunction::create(
                                [shown, closed = std::move(closed)](int result)
                                {
                                    if (closed)
                                        closed(*shown, result);
                                }),
                            true);
}

void ModalDialog::finish(juce::Component& content, int result)
{
    if (auto* window = content.findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState(result);
}
} // namespace Velorix

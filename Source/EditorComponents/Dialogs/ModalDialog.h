#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Velorix
{
// The modal window every dialog of the pages opens in: light grey, closed
// by Escape, native title bar, resizable without a corner resizer, centred.
// The window owns its content and deletes itself when it closes; nothing
// waits for it. Message thread only.
class ModalDialog
{
public:
    static const juce::Colour background;

    // Opens the window; `closed` runs once with the result a button gave
    // (1 confirms; 0 when Escape or the close button closed it) while the
    // content still exists.
    static void launch(std::unique_ptr<juce::Component> content, const juce::String& title,
                       std::function<void(juce::Component& content, int result)> closed);

    // Opens the window and runs `confirmed` with the content when it closes
    // with 1.
    template <typename Content>
    static void launch(std::unique_ptr<Content> content, const juce::String& title,
                       std::function<void(Content&)> confirmed)
    {
        launch(std::unique_ptr<juce::Component>(std::move(content)), title,
               [confirmed = std::move(confirmed)](juce::Component& shown, int result)
               {
                   if (result == 1 && confirmed)
                       confirmed(static_cast<Content&>(shown));
               });
    }

    // Ends the modal window that holds `content` with `result`.
    static void finish(juce::Component& content, int result);

    // Whether the content holds a control marked to have the keyboard first.
    static bool hasFieldToTypeFirst(juce::Component& content);
};
} // namespace Velorix

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Velorix
{
// The accessible value of a control that shows a text the user cannot type
// over (a menu's entry, a grid cell's state): read through a function.
class ReadOnlyTextValue : public juce::AccessibilityTextValueInterface
{
public:
    explicit ReadOnlyTextValue(std::function<juce::String()> textToRead) : read(std::move(textToRead)) {}

    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return read(); }
    void setValueAsString(const juce::String&) override {}

    // An accessibility handler for `component` in `role` whose value is the
    // text `textToRead` gives, with a press action when `press` is set.
    static std::unique_ptr<juce::AccessibilityHandler> handlerFor(juce::Component& component,
                                                                  juce::AccessibilityRole role,
                                                                  std::function<juce::String()> textToRead,
                                                                  std::function<void()> press = {})
    {
        juce::AccessibilityActions actions;
        if (press)
            actions.addAction(juce::AccessibilityActionType::press, std::move(press));
        return std::make_unique<juce::AccessibilityHandler>(
            component, role, std::move(actions),
            juce::AccessibilityHandler::Interfaces{std::make_unique<ReadOnlyTextValue>(std::move(textToRead))});
    }

private:
    std::function<juce::String()> read;
};
} // namespace Velorix

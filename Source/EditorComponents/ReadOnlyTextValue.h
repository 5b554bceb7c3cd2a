#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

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

private:
    std::function<juce::String()> read;
};
} // namespace Velorix

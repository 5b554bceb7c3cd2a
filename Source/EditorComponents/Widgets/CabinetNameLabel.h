#pragma once

#include "SimpleTextButton.h"

#include <functional>

namespace Velorix
{
// A cabinet slot's name on the cabinets page: text that shows whether its
// slot is selected and reports a press (any button but the right one), a
// right-button press and a double click. It takes no keyboard focus.
class CabinetNameLabel : public SimpleTextButton
{
public:
    explicit CabinetNameLabel(const juce::String& name) : SimpleTextButton(name) { setWantsKeyboardFocus(false); }

    std::function<void()> onPress;
    std::function<void()> onRightPress;

    void mouseDown(const juce::MouseEvent& event) override;
};
} // namespace Velorix

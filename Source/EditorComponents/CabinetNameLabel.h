#pragma once

#include "SimpleLabel.h"

#include <functional>

namespace Velorix
{
// A cabinet slot's name on the cabinets page: a label that reports a press
// (any button but the right one), a right-button press and a double click.
class CabinetNameLabel : public SimpleLabel
{
public:
    using SimpleLabel::SimpleLabel;

    std::function<void()> onPress;
    std::function<void()> onRightPress;

    void mouseDown(const juce::MouseEvent& event) override;
};
} // namespace Velorix

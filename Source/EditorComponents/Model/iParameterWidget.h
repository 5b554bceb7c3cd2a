#pragma once

#include "ParameterWidgetInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Velorix
{
// A control that shows and changes one parameter of the unit. It knows
// nothing of the service: its attachment feeds it the parameter's
// description and value and installs `valueChanged`, which the widget calls
// with every value the user picks, and the gesture hooks, which bracket a
// drag. The widget keeps showing the value it was last given.
// Message thread only.
class iParameterWidget
{
public:
    virtual ~iParameterWidget() = default;

    // Null: the parameter has no description (the widget falls back to its
    // defaults).
    virtual void setParameterInfo(const ParameterWidgetInfo* info) = 0;
    virtual void setValue(double value) = 0;
    virtual juce::Component& asComponent() = 0;

    // Called on the message thread with each value the user picks; empty
    // until the widget's attachment installs it.
    std::function<void(double)> valueChanged;
    // Called when the user starts and ends a continuous change (a drag).
    std::function<void()> gestureStarted;
    std::function<void()> gestureEnded;

protected:
    void reportValue(double value)
    {
        if (valueChanged)
            valueChanged(value);
    }
    void reportGestureStart()
    {
        if (gestureStarted)
            gestureStarted();
    }
    void reportGestureEnd()
    {
        if (gestureEnded)
            gestureEnded();
    }
};
} // namespace Velorix

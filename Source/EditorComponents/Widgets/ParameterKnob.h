#pragma once

#include "FilmStripKnob.h"
#include "iParameterWidget.h"

namespace Velorix
{
// A film-strip knob bound to a parameter: its range and drag distances come
// from the parameter's description, a double-click picks the default.
class ParameterKnob : public FilmStripKnob, public iParameterWidget
{
public:
    ParameterKnob();

    void setParameterInfo(const ParameterWidgetInfo* info) override;
    void setValue(double value) override;
    juce::Component& asComponent() override { return *this; }

    double getDefaultValue() const { return defaultValue; }
    // The value as the value label shows it (the accessible value).
    juce::String getTextFromValue(double value) override;

    // Drag distances for a range of `steps` steps: a fine drag moves one step
    // a pixel when the range has 1000 steps or more.
    static void dragDistancesFor(double minimum, double maximum, double step, int& dragPixels,
                                 int& fineDragPixels);

private:
    double defaultValue = 0.0;
    int decimals = 0;
    juce::String unitText;
};
} // namespace Velorix

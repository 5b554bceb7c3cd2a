/*
 * Joins the knob's Slider callbacks to the parameter widget's reports, and takes range, default,
 * key step and text format from the parameter's description.
 */
#include "ParameterKnob.h"

#include "ParameterLabel.h"

#include <limits>

namespace Velorix
{
ParameterKnob::ParameterKnob()
{
    onValueChange = [this] { reportValue(getValue()); };
    onDragStart = [this] { reportGestureStart(); };
    onDragEnd = [this] { reportGestureEnd(); };
    // Going through pick fires onValueChange, so the default is reported like a dragged value, but
    // without a gesture start or end.
    onDoubleClick = [this] { pick(defaultValue); };
}

juce::String ParameterKnob::getTextFromValue(double value)
{
    return ParameterLabel::formatValue(value, decimals, unitText);
}

void ParameterKnob::setParameterInfo(const ParameterWidgetInfo* info)
{
    // A null description leaves the previous settings in place.
    if (info == nullptr)
        return;
    dragDistancesFor(info->minimum, info->maximum, info->step, dragPixels, fineDragPixels);
    defaultValue = info->defaultValue;
    keyStep = info->step;
    decimals = info->decimals;
    unitText = info->unitText;
    setRange(info->minimum, info->maximum);
}

void ParameterKnob::setValue(double newValue)
{
    FilmStripKnob::setValue(newValue);
}

void ParameterKnob::dragDistancesFor(double low, double high, double stepSize, int& pixels, int& finePixels)
{
    const double steps = stepSize > 0.0 ? (high - low) / stepSize : 0.0;
    // For 0 to 5000 in steps of 1, a full sweep takes 500 pixels, or 5000 when fine. Shorter
    // ranges and a step of 0 or less use the fixed distances below.
    if (steps >= 1000.0)
    {
        // Kept within int so that an absurd range cannot overflow the counts.
        const double limited = juce::jmin(steps, double(std::numeric_limits<int>::max()));
        pixels = int(limited * 0.1);
        finePixels = int(limited);
        return;
    }
    pixels = 200;
    finePixels = 1000;
}
} // namespace Velorix

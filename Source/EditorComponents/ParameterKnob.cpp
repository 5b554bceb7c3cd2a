/*
 * Connects a film strip knob to the parameter widget interface. Drags and double clicks are
 * reported as values, and the mouse press and release bracket them as one gesture.
 * setParameterInfo supplies the range, the default and the drag distances.
 */
#include "ParameterKnob.h"

#include <limits>

namespace Velorix
{
ParameterKnob::ParameterKnob()
{
    onDragValue = [this](double dragged) { reportValue(dragged); };
    onDoubleClick = [this]
    {
        // The base class's setValue only moves the knob here; the report is a separate step.
        FilmStripKnob::setValue(defaultValue);
        reportValue(defaultValue);
    };
}

void ParameterKnob::mouseDown(const juce::MouseEvent& event)
{
    FilmStripKnob::mouseDown(event);
    reportGestureStart();
}

void ParameterKnob::mouseUp(const juce::MouseEvent& event)
{
    FilmStripKnob::mouseUp(event);
    // Sent after the base class has handled the release, so anything it still reports falls inside
    // the gesture.
    reportGestureEnd();
}

void ParameterKnob::setParameterInfo(const ParameterWidgetInfo* info)
{
    if (info == nullptr)
        return;
    dragDistancesFor(info->minimum, info->maximum, info->step, dragPixels, fineDragPixels);
    defaultValue = info->defaultValue;
    setRange(info->minimum, info->maximum);
}

void ParameterKnob::setValue(double newValue)
{
    FilmStripKnob::setValue(newValue);
}

void ParameterKnob::dragDistancesFor(double low, double high, double stepSize, int& pixels, int& finePixels)
{
    // A step of 0 or less counts as no steps and gets the fixed distances, as does a range of 127
    // steps. From 1000 steps on, a fine drag takes one pixel per step and a normal one a tenth of
    // that: 2000 steps give 2000 and 200 pixels.
    const double steps = stepSize > 0.0 ? (high - low) / stepSize : 0.0;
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

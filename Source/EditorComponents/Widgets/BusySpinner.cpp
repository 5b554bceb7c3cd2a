/*
 * Draws the ring by turning one segment shape about the centre, and runs its own animation.
 * Painting starts the timer, each tick advances the step and repaints, and a tick that finds the
 * spinner hidden stops the timer until it is painted again.
 */
#include "BusySpinner.h"

namespace Velorix
{
namespace
{
constexpr float innerRadius = 0.45f;
constexpr float outerRadius = 0.95f;
constexpr float halfThickness = 0.1f;
} // namespace

BusySpinner::BusySpinner()
{
    setInterceptsMouseClicks(false, false);
}

juce::Colour BusySpinner::segmentColour(int segment, int step) const
{
    // At step 0 segment 0 gives 11/11, the head colour, and segment 11 gives 0, the tail. At step
    // 1 segment 11 becomes the head; the negative angle in paint puts it one place clockwise.
    const float t = float(segmentCount - (segment + step) % segmentCount - 1) / float(segmentCount - 1);
    return tailColour().interpolatedWith(headColour(), t);
}

void BusySpinner::paint(juce::Graphics& g)
{
    const int scale = juce::jmin(getWidth(), getHeight()) / 2;
    if (scale > 0)
    {
        const auto toComponent = juce::AffineTransform::scale(float(scale))
                                     .translated(float(getWidth() / 2), float(getHeight() / 2));
        const juce::Rectangle<float> segmentShape(-halfThickness, -outerRadius, 2.0f * halfThickness,
                                                  outerRadius - innerRadius);
        for (int i = 0; i < segmentCount; ++i)
        {
            juce::Path path;
            path.addRoundedRectangle(segmentShape, halfThickness);
            const float angle = -juce::MathConstants<float>::twoPi * float(i) / float(segmentCount);
            g.setColour(segmentColour(i, counter));
            g.fillPath(path, juce::AffineTransform::rotation(angle).followedBy(toComponent));
        }
    }
    if (isShowing() && !isTimerRunning())
        startTimer(intervalMs);
}

void BusySpinner::timerCallback()
{
    if (!isShowing())
    {
        stopTimer();
        return;
    }
    counter = (counter + 1) % segmentCount;
    repaint();
}
} // namespace Velorix

/*
 * Shows a value as one frame cut from a larger image and turns vertical drags into new values.
 * Changes of image, range or value all pass through setValue, which works out the frame's source
 * rectangle; paint draws just that rectangle. A drag is measured from the proportion stored at the
 * press, so mouseDown has to come before mouseDrag. Only a drag reports a value to the owner.
 */
#include "FilmStripKnob.h"

namespace Velorix
{
namespace
{
// Within 0..1; a value that is not a number counts as 0.
double unitInterval(double p)
{
    return p > 0.0 ? (p < 1.0 ? p : 1.0) : 0.0;
}
} // namespace

FilmStripKnob::FilmStripKnob()
{
    // The look does not depend on hovering or pressing; setValue asks for a repaint when the frame
    // changes.
    setRepaintsOnMouseActivity(false);
}

void FilmStripKnob::setImage(const juce::Image& newImage, int newColumns, int newRows, int newFrameCount)
{
    image = newImage;
    // At least one column and row, so that the divisions below cannot be by zero.
    columns = juce::jmax(1, newColumns);
    rows = juce::jmax(1, newRows);
    frameWidth = image.getWidth() / columns;
    frameHeight = image.getHeight() / rows;
    frameCount = juce::jmax(1, newFrameCount == -1 ? columns * rows : newFrameCount);
    setValue(value);
    // Needed even after setValue: a new image with the same frame size leaves the source rectangle
    // equal, and setValue would not repaint.
    repaint();
}

void FilmStripKnob::setRange(double newMinimum, double newMaximum)
{
    minimum = newMinimum;
    maximum = newMaximum;
    setValue(value);
}

void FilmStripKnob::setValue(double newValue)
{
    // Kept as given, even outside the range; only the frame is limited. A range set later
    // therefore still finds the true value.
    value = newValue;
    const int frame = frameForValue(value);
    // With 4 columns, frame 6 lies in column 2 of row 1, both counted from 0.
    const juce::Rectangle<int> frameSource(frameWidth * (frame % columns), frameHeight * (frame / columns), frameWidth,
                                           frameHeight);
    if (frameSource != source)
    {
        source = frameSource;
        repaint();
    }
}

// A range whose maximum is not above its minimum shows the first frame
// whatever the value, and a drag over it picks nothing.
double FilmStripKnob::proportionOf(double v) const
{
    const double range = maximum - minimum;
    if (!(range > 0.0))
        return 0.0;
    return unitInterval((v - minimum) / range);
}

int FilmStripKnob::frameForValue(double v) const
{
    // Adding 0.5 rounds to the nearest frame: 5 frames at proportion 0.38 give 1.52, so frame 2
    // and not 1.
    return int(double(frameCount - 1) * proportionOf(v) + 0.5);
}

juce::Rectangle<float> FilmStripKnob::drawnRectangle() const
{
    const float width = float(getWidth());
    const float height = float(getHeight());
    if (frameWidth <= 0 || frameHeight <= 0 || width <= 0.0f || height <= 0.0f)
        return {};
    const float frameRatio = float(frameHeight) / float(frameWidth);
    const float boundsRatio = height / width;
    // The tighter side sets the scale. A square frame in bounds of 100 x 60 has ratio 1 against
    // 0.6, so it is drawn 60 x 60 with 20 free pixels left and right.
    const float drawnWidth = frameRatio > boundsRatio ? height / frameRatio : width;
    const float drawnHeight = frameRatio > boundsRatio ? height : width * frameRatio;
    return {(width - drawnWidth) / 2.0f, (height - drawnHeight) / 2.0f, drawnWidth, drawnHeight};
}

double FilmStripKnob::valueForDrag(double startProportion, int distance, bool fine) const
{
    const int pixels = juce::jmax(1, fine ? fineDragPixels : dragPixels);
    // From 0.5, 50 pixels up (distance -50) give 0.75 at 200 pixels for the full range, or 0.55 at
    // the fine 1000.
    const double p = unitInterval(startProportion - double(distance) / double(pixels));
    return minimum + (maximum - minimum) * p;
}

void FilmStripKnob::paint(juce::Graphics& g)
{
    const auto target = drawnRectangle();
    if (!image.isValid() || target.isEmpty())
        return;
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImage(image.getClippedImage(source), target, juce::RectanglePlacement::stretchToFit);
}

void FilmStripKnob::mouseDown(const juce::MouseEvent&)
{
    dragStartProportion = proportionOf(value);
}

void FilmStripKnob::mouseDrag(const juce::MouseEvent& event)
{
    if (!(maximum > minimum))
        return;
    const double dragged =
        valueForDrag(dragStartProportion, event.getDistanceFromDragStartY(), event.mods.isShiftDown());
    setValue(dragged);
    // Called after the knob shows the value, so the owner may answer with a corrected one;
    // setValue calls nothing back, so no loop arises.
    if (onDragValue)
        onDragValue(dragged);
}

void FilmStripKnob::mouseDoubleClick(const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}

void FilmStripKnob::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // Not ours: the component behind (the panel's viewport) scrolls.
    juce::Component::mouseWheelMove(event, wheel);
}
} // namespace Velorix

/*
 * User input becomes a value, and the value becomes one frame of the strip. A press records an
 * anchor, a drag turns the distance from that anchor into a value through valueForDrag, and a key
 * adds steps; both end in pick, which notifies, whereas setValue stays silent. Painting goes the
 * other way, from getValue through proportionOf and frameForValue to a source rectangle. These
 * conversions use the minimum and maximum kept here, which can differ from the Slider's own
 * because an empty range is not passed on to it.
 */
#include "FilmStripKnob.h"

#include "ImageRegistry.h"

namespace Velorix
{
namespace
{
// Within 0..1; a value that is not a number counts as 0.
double unitInterval(double p)
{
    return p > 0.0 ? (p < 1.0 ? p : 1.0) : 0.0;
}

constexpr int pageSteps = 10;
} // namespace

FilmStripKnob::FilmStripKnob() : juce::Slider(juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
{
    setRepaintsOnMouseActivity(false);
    setScrollWheelEnabled(false);
    setPopupDisplayEnabled(false, false, nullptr);
    setWantsKeyboardFocus(true);
    // Qualified because this class hides setRange. Without the call the Slider would keep its own
    // default range while the fields say 0 to 1; the interval 0.0 leaves values unsnapped.
    juce::Slider::setRange(minimum, maximum, 0.0);
}

void FilmStripKnob::setImage(const juce::Image& newImage, int newColumns, int newRows, int newFrameCount)
{
    // Clearing the id stops paint from replacing the given image with registry artwork.
    filmId = 0;
    columns = juce::jmax(1, newColumns);
    rows = juce::jmax(1, newRows);
    // Only -1 asks for the full grid; 0 or another negative count becomes 1.
    frameCount = juce::jmax(1, newFrameCount == -1 ? columns * rows : newFrameCount);
    takeStrip(newImage);
    repaint();
}

void FilmStripKnob::setFilm(int imageId, int newColumns, int newRows, int newFrameCount)
{
    setImage({}, newColumns, newRows, newFrameCount);
    // Set after setImage, which resets it to 0. The strip stays empty, with frames of size 0,
    // until paint fetches it.
    filmId = imageId;
}

void FilmStripKnob::takeStrip(const juce::Image& strip)
{
    image = strip;
    // Whole division: a 650 pixel wide strip of 8 columns has 81 pixel frames and leaves 2 pixels
    // unused.
    frameWidth = image.getWidth() / columns;
    frameHeight = image.getHeight() / rows;
}

void FilmStripKnob::setRange(double newMinimum, double newMaximum)
{
    minimum = newMinimum;
    maximum = newMaximum;
    if (hasRange())
        juce::Slider::setRange(minimum, maximum, 0.0);
    repaint();
}

void FilmStripKnob::setValue(double newValue)
{
    juce::Slider::setValue(newValue, juce::dontSendNotification);
    repaint();
}

void FilmStripKnob::pick(double newValue)
{
    if (!hasRange())
        return;
    // Synchronous, so onValueChange has run before this returns; the Slider reports nothing when
    // the value is unchanged.
    juce::Slider::setValue(newValue, juce::sendNotificationSync);
    repaint();
}

double FilmStripKnob::proportionOf(double v) const
{
    const double range = maximum - minimum;
    if (!(range > 0.0))
        return 0.0;
    return unitInterval((v - minimum) / range);
}

int FilmStripKnob::frameForValue(double v) const
{
    // Rounds to the nearest frame: with 128 frames, a proportion of 0.5 gives 127 * 0.5 + 0.5 =
    // 64.
    return int(double(frameCount - 1) * proportionOf(v) + 0.5);
}

juce::Rectangle<int> FilmStripKnob::getSourceRectangle() const
{
    const int frame = frameForValue(getValue());
    // Frame 10 of an 8 column strip lies in column 2, row 1, both counted from 0.
    return {frameWidth * (frame % columns), frameHeight * (frame / columns), frameWidth, frameHeight};
}

juce::Rectangle<float> FilmStripKnob::drawnRectangle() const
{
    const float width = float(getWidth());
    const float height = float(getHeight());
    if (frameWidth <= 0 || frameHeight <= 0 || width <= 0.0f || height <= 0.0f)
        return {};
    const float frameRatio = float(frameHeight) / float(frameWidth);
    const float boundsRatio = height / width;
    // The tighter side sets the scale: a square frame in 100 x 60 bounds has ratio 1 against 0.6,
    // so it is drawn 60 x 60, 20 pixels from the left.
    const float drawnWidth = frameRatio > boundsRatio ? height / frameRatio : width;
    const float drawnHeight = frameRatio > boundsRatio ? height : width * frameRatio;
    return {(width - drawnWidth) / 2.0f, (height - drawnHeight) / 2.0f, drawnWidth, drawnHeight};
}

double FilmStripKnob::valueForDrag(double startProportion, int distance, bool fine) const
{
    const int pixels = juce::jmax(1, fine ? fineDragPixels : dragPixels);
    // Subtracted because distance grows downwards: from 0.5, 50 pixels up over 200 gives 0.75.
    const double p = unitInterval(startProportion - double(distance) / double(pixels));
    return minimum + (maximum - minimum) * p;
}

void FilmStripKnob::paint(juce::Graphics& g)
{
    if (filmId != 0)
    {
        const auto strip = getImage(filmId, ImageRegistry::detailFor(g));
        // Images compare by shared pixel data, so an unchanged strip is not taken again. This
        // comes before drawnRectangle, which needs the new frame size.
        if (strip != image)
            takeStrip(strip);
    }
    const auto target = drawnRectangle();
    if (!image.isValid() || target.isEmpty())
        return;
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImage(image.getClippedImage(getSourceRectangle()), target, juce::RectanglePlacement::stretchToFit);
}

void FilmStripKnob::mouseDown(const juce::MouseEvent& event)
{
    // A refused press leaves dragging false, so the drag and release that follow do nothing.
    if (!isEnabled() || event.mods.isPopupMenu())
        return;
    if (getWantsKeyboardFocus())
        grabKeyboardFocus();
    dragging = true;
    anchorProportion = proportionOf(getValue());
    pressY = anchorY = lastY = juce::roundToInt(event.mouseDownPosition.y);
    anchorFine = event.mods.isShiftDown();
    if (onDragStart)
        onDragStart();
}

void FilmStripKnob::mouseDrag(const juce::MouseEvent& event)
{
    if (!dragging || !hasRange())
        return;
    const int y = pressY + event.getDistanceFromDragStartY();
    const bool fine = event.mods.isShiftDown();
    if (fine != anchorFine)
    {
        // Carry on from where the knob is, at the new pace.
        anchorProportion = proportionOf(getValue());
        // Anchored at the previous event's height, so movement since then already counts at the
        // new pace.
        anchorY = lastY;
        anchorFine = fine;
    }
    lastY = y;
    pick(valueForDrag(anchorProportion, y - anchorY, fine));
}

void FilmStripKnob::mouseUp(const juce::MouseEvent&)
{
    if (!dragging)
        return;
    dragging = false;
    if (onDragEnd)
        onDragEnd();
}

void FilmStripKnob::mouseDoubleClick(const juce::MouseEvent&)
{
    if (isEnabled() && onDoubleClick)
        onDoubleClick();
}

bool FilmStripKnob::keyPressed(const juce::KeyPress& key)
{
    if (!hasRange() || key.getModifiers().isAnyModifierKeyDown())
        return false;
    const double step = keyStep > 0.0 ? keyStep : (maximum - minimum) / 100.0;
    const int code = key.getKeyCode();
    double next = getValue();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        next += step;
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        next -= step;
    else if (code == juce::KeyPress::pageUpKey)
        next += step * pageSteps;
    else if (code == juce::KeyPress::pageDownKey)
        next -= step * pageSteps;
    else if (code == juce::KeyPress::homeKey)
        next = minimum;
    else if (code == juce::KeyPress::endKey)
        next = maximum;
    else
        return false;
    // hasRange above guarantees the ordered limits that jlimit needs. The key counts as used even
    // when the value is already at an end.
    pick(juce::jlimit(minimum, maximum, next));
    return true;
}
} // namespace Velorix

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Velorix
{
// A rotary slider drawn as one frame of a film strip: the frame chosen by
// where the value lies in the range, the strip read column by column, row by
// row. A vertical drag changes the value (up raises it) over `dragPixels`
// for the whole range, or `fineDragPixels` while Shift is held; pressing or
// releasing Shift mid-drag carries on from where the knob is, without a
// jump. The arrow keys step by `keyStep`, Page Up and Page Down by ten steps,
// Home and End go to the ends. The mouse wheel goes to the component behind.
// As a Slider it reports changes through onValueChange and a drag through
// onDragStart and onDragEnd; setValue(double) shows a value and reports
// nothing. Message thread only.
class FilmStripKnob : public juce::Slider
{
public:
    FilmStripKnob();

    // frameCount -1: columns x rows frames.
    void setImage(const juce::Image& image, int columns, int rows, int frameCount = -1);
    // The strip is the artwork of `imageId`, taken at the detail each paint
    // needs, so that no more of it is kept than the window shows.
    void setFilm(int imageId, int columns, int rows, int frameCount = -1);
    // A range whose maximum is not above its minimum shows the first frame
    // whatever the value, and a drag or key over it picks nothing.
    void setRange(double newMinimum, double newMaximum);
    // Shows a value; calls nothing back.
    void setValue(double newValue);
    using juce::Slider::getValue;
    double getMinimum() const { return minimum; }
    double getMaximum() const { return maximum; }

    // The frame a value shows: 0 to frameCount - 1.
    int frameForValue(double v) const;
    int getFrameCount() const { return frameCount; }
    int getFrameWidth() const { return frameWidth; }
    int getFrameHeight() const { return frameHeight; }
    // Where the shown frame lies in the film strip.
    juce::Rectangle<int> getSourceRectangle() const;
    // Where the frame is drawn: scaled to fit, aspect kept, centred.
    juce::Rectangle<float> drawnRectangle() const;
    // The value a drag of `distance` whole pixels (positive downwards) gives
    // from a press at `startProportion` of the range.
    double valueForDrag(double startProportion, int distance, bool fine) const;

    int dragPixels = 200;
    int fineDragPixels = 1000;
    // One key step; 0 or less: a hundredth of the range.
    double keyStep = 0.0;

    // Called on a double-click (the knob itself does nothing with it).
    std::function<void()> onDoubleClick;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;

protected:
    double proportionOf(double v) const;
    bool hasRange() const { return maximum > minimum; }
    // Sets the value as the user's choice: shown and reported.
    void pick(double newValue);

private:
    void takeStrip(const juce::Image& strip);

    int filmId = 0;
    juce::Image image;
    int columns = 1;
    int rows = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameCount = 1;
    double minimum = 0.0;
    double maximum = 1.0;

    // The drag is measured from an anchor, moved whenever Shift changes.
    bool dragging = false;
    int pressY = 0;
    double anchorProportion = 0.0;
    int anchorY = 0;
    bool anchorFine = false;
    int lastY = 0;
};
} // namespace Velorix

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Velorix
{
// A rotary control drawn as one frame of a film strip: the frame chosen by
// where the value lies in the range, the strip read column by column, row by
// row. A vertical drag changes the value (up raises it), Shift drags finely,
// a double-click asks for the default. The mouse wheel goes to the
// component behind. Message thread only.
class FilmStripKnob : public juce::Component
{
public:
    FilmStripKnob();

    // frameCount -1: columns x rows frames.
    void setImage(const juce::Image& image, int columns, int rows, int frameCount = -1);
    void setRange(double newMinimum, double newMaximum);
    // Shows a value; calls nothing back.
    void setValue(double newValue);
    double getValue() const { return value; }
    double getMinimum() const { return minimum; }
    double getMaximum() const { return maximum; }

    // The frame a value shows: 0 to frameCount - 1.
    int frameForValue(double v) const;
    int getFrameCount() const { return frameCount; }
    int getFrameWidth() const { return frameWidth; }
    int getFrameHeight() const { return frameHeight; }
    // Where the shown frame lies in the film strip.
    juce::Rectangle<int> getSourceRectangle() const { return source; }
    // Where the frame is drawn: scaled to fit, aspect kept, centred.
    juce::Rectangle<float> drawnRectangle() const;
    // The value a drag of `distance` whole pixels (positive downwards) gives
    // from a press at `startProportion` of the range.
    double valueForDrag(double startProportion, int distance, bool fine) const;

    int dragPixels = 200;
    int fineDragPixels = 1000;

    // The value picked by a drag, called at each drag step.
    std::function<void(double)> onDragValue;
    std::function<void()> onDoubleClick;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

protected:
    double proportionOf(double v) const;

private:
    juce::Image image;
    int columns = 1;
    int rows = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameCount = 1;
    double minimum = 0.0;
    double maximum = 1.0;
    double value = 0.0;
    juce::Rectangle<int> source;
    double dragStartProportion = 0.0;
};
} // namespace Velorix

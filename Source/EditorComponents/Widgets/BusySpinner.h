#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// A rotating busy indicator of twelve rounded segments whose bright head
// moves clockwise by one segment every 100 ms while the spinner is showing.
class BusySpinner : public juce::Component, private juce::Timer
{
public:
    static constexpr int segmentCount = 12;
    static constexpr int intervalMs = 100;

    BusySpinner();

    void paint(juce::Graphics& g) override;

    int getCounter() const { return counter; }
    // The colour of segment i for the given animation step.
    juce::Colour segmentColour(int segment, int step) const;

    static juce::Colour tailColour() { return juce::Colour(0xFF555555).brighter(0.7f); }
    static juce::Colour headColour() { return juce::Colour(0xFFD3D3D3).brighter(0.7f); }

private:
    void timerCallback() override;

    int counter = 0;
};
} // namespace Velorix

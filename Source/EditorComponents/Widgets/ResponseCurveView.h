#pragma once

#include "FrequencyResponse.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Velorix
{
// A small plot of magnitude responses: level in dB against frequency on a
// log scale from 20 Hz to 20 kHz, with a grid at the octaves and at 0 dB,
// and a legend naming each trace. It only draws what it is given: the
// page computes the responses and hands them over. Message thread only.
class ResponseCurveView : public juce::Component
{
public:
    struct Trace
    {
        FrequencyResponse response;
        juce::Colour colour;
        juce::String label;
        bool dimmed = false; // a block that is off
    };

    ResponseCurveView();

    // Replaces the traces; the first is drawn on top.
    void setTraces(std::vector<Trace> traces);
    const std::vector<Trace>& getTraces() const { return traces; }
    // The level range shown; levels outside it are drawn at its edges.
    void setRange(double minimumDecibels, double maximumDecibels);
    double getMinimumDecibels() const { return minimumDecibels; }
    double getMaximumDecibels() const { return maximumDecibels; }
    // The legend under the plot instead of in its top right corner (for
    // curves that reach the top of their range).
    void setLegendBelow(bool below);
    // A text shown instead of the plot's traces (nothing to show yet).
    void setPlaceholder(const juce::String& text);

    // The plot's arithmetic, within `plot` (the area inside the margins).
    static float xForFrequency(double frequency, juce::Rectangle<float> plot);
    static float yForDecibels(double decibels, double minimum, double maximum, juce::Rectangle<float> plot);
    // The area of the traces inside the component's bounds.
    juce::Rectangle<float> plotArea() const;
    // The dB lines of the grid for a range: 0 dB and steps of 6, 12 or 24 dB.
    static std::vector<double> decibelGrid(double minimum, double maximum);

    // The points of a trace within `plot`, as drawn.
    juce::Path tracePath(const FrequencyResponse& response, juce::Rectangle<float> plot) const;

    void paint(juce::Graphics& g) override;

    // Colours shared by the pages that show curves.
    static const juce::Colour eqColour;
    static const juce::Colour chainColour;
    static const juce::Colour cabinetColour;
    static const juce::Colour presetCabinetColour;

private:
    void paintGrid(juce::Graphics& g, juce::Rectangle<float> plot) const;
    void paintLegend(juce::Graphics& g, juce::Rectangle<float> plot) const;

    std::vector<Trace> traces;
    double minimumDecibels = -18.0;
    double maximumDecibels = 18.0;
    juce::String placeholder;
    bool legendBelow = false;
};
} // namespace Velorix

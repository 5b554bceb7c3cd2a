#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Velorix
{
// The small pictures: buttons with their off and on states, arrows, the
// signal-chain squares, readout windows, assignment lamps and list bars.
// Each draws into (0, 0, width, height) in layout units.
class ControlArt
{
public:
    static void browserBar(juce::Graphics& g, float width, float height, bool selected);
    static void pageTab(juce::Graphics& g, float width, float height, const juce::String& caption, bool on);
    // kind: 0 close, 1 maximise, 2 minimise
    static void windowButton(juce::Graphics& g, float width, float height, int kind, bool on);
    // A blank button the pages print their own text on.
    static void pushButton(juce::Graphics& g, float width, float height, bool on);
    static void chainBlock(juce::Graphics& g, float width, float height, bool light);
    static void readout(juce::Graphics& g, float width, float height);
    static void arrow(juce::Graphics& g, juce::Rectangle<float> area, bool pointsRight, bool on);
    // state: 0 not assigned, 1 assigned, 2 inverted
    static void assignBlock(juce::Graphics& g, juce::Rectangle<float> area, int state);
    static void stepButton(juce::Graphics& g, float width, float height, bool plus, bool on);
    static void bigButton(juce::Graphics& g, float width, float height, bool restore, bool on);

private:
    static void buttonFace(juce::Graphics& g, juce::Rectangle<float> area, float radius, bool on);
    static void glowText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const juce::Font& font,
                         juce::Colour colour);
    static void glowPath(juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness);
};
} // namespace Velorix

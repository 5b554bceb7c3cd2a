#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Velorix
{
// The drawing vocabulary every image shares: brushed chassis, raised
// panels, recessed wells, engraved legends, screws and LEDs. Coordinates
// are layout units; callers scale the context to pixels.
class PanelPainter
{
public:
    // The legend typeface, bold with open letter spacing.
    static juce::Font legendFont(float height, bool bold = true);

    // Text cut into the panel: a dark lip above, a faint light lip below.
    static void engrave(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height,
                        juce::Justification justification, juce::Colour ink);

    // A panel standing proud of the chassis, with its shadow and bevel.
    static void raisedPanel(juce::Graphics& g, juce::Rectangle<float> area, float radius);
    // A darker strip across the top of a panel that carries its title.
    static void headerStrip(juce::Graphics& g, juce::Rectangle<float> area, float radius);
    // A well sunk into the surface: shadowed top, lit bottom lip.
    static void recess(juce::Graphics& g, juce::Rectangle<float> area, float radius, juce::Colour fill);
    // A display window: a recess filled with dark glass and a faint sheen.
    static void displayWindow(juce::Graphics& g, juce::Rectangle<float> area, float radius);
    // A countersunk panel screw.
    static void screw(juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle);
    // A round lamp, dark or glowing.
    static void lamp(juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, bool lit);

    // Fine horizontal brushing over a region of pixels (not layout units).
    static void brush(juce::Image& image, juce::Rectangle<int> pixels, int seed, int amplitude);
};
} // namespace Velorix

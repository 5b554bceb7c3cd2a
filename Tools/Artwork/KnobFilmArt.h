#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Velorix
{
// Machined knobs as film strips: one frame per step of the value, stacked
// top to bottom. The light comes from the upper left in every frame; only
// the knob's knurling, pointer and value ring turn.
class KnobFilmArt
{
public:
    struct Geometry
    {
        juce::Point<float> centre;
        float skirtRadius;
        float capRadius;
        float ringRadius;
        float tickInner;
        float tickOuter;
    };

    // variant 0: the amplifier dial (83 x 83), 1: the effect dial (73 x 78)
    static Geometry geometryOf(int variant);
    // One frame at value 0..1 into (0, 0, frame width, frame height).
    static void paintFrame(juce::Graphics& g, const Geometry& geometry, float value);
    // The whole strip at the catalogue's pixel size.
    static juce::Image renderFilm(int variant, int frameWidth, int frameHeight, int frames, int scale);

private:
    static void paintScale(juce::Graphics& g, const Geometry& geometry, float value);
    static void paintBody(juce::Graphics& g, const Geometry& geometry, float angle);
};
} // namespace Velorix

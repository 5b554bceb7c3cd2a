/*
 * Draws a rotary knob with its tick scale and value ring, frame by frame, into one tall image.
 * Rendering picks a geometry, turns each frame number into a value from 0 to 1, and paints the
 * scale before the body, so the knob's shadow falls over the ring. The value becomes an angle
 * through one shared sweep, which keeps ticks, ring and pointer aligned. Radii and widths are in
 * unscaled frame units; only the rendering step deals with the pixel scale.
 */
#include "KnobFilmArt.h"

#include "ArtworkPalette.h"

namespace Velorix
{
using namespace ArtworkPalette;

namespace
{
// From -135 degrees through 270 degrees to +135, so value 0.5 gives -135 + 135 = 0, straight up.
constexpr float sweepStart = -0.75f * juce::MathConstants<float>::pi;
constexpr float sweep = 1.5f * juce::MathConstants<float>::pi;
// Angles run clockwise from straight up; the light sits at the upper left.
constexpr float lightAngle = -0.25f * juce::MathConstants<float>::pi;
constexpr int tickCount = 11;
constexpr int ridgeCount = 36;

// Sine for x and minus cosine for y put angle 0 at the top and let it grow clockwise, as JUCE
// measures arcs and pie segments. With another convention the ticks would part from the ring.
juce::Point<float> polar(juce::Point<float> centre, float radius, float angle)
{
    return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}
} // namespace

KnobFilmArt::Geometry KnobFilmArt::geometryOf(int variant)
{
    // The amplifier dial leaves its lower edge to the value readout, the
    // effect dial its lower edge to the name caption.
    if (variant == 0)
        return {{41.5f, 33.0f}, 22.5f, 16.0f, 27.5f, 30.0f, 32.5f};
    return {{36.5f, 30.0f}, 16.5f, 11.5f, 20.5f, 22.5f, 24.5f};
}

void KnobFilmArt::paintScale(juce::Graphics& g, const Geometry& k, float value)
{
    for (int i = 0; i < tickCount; ++i)
    {
        const float position = float(i) / float(tickCount - 1);
        const float angle = sweepStart + sweep * position;
        const bool major = i == 0 || i == tickCount - 1 || i == tickCount / 2;
        const auto inner = polar(k.centre, major ? k.tickInner - 0.6f : k.tickInner, angle);
        const auto outer = polar(k.centre, k.tickOuter, angle);
        // The margin absorbs rounding, so the tick at 3 / 10 still lights for a value that comes
        // out just under 0.3. Value 0 lights the first tick.
        const bool lit = position <= value + 0.001f;
        g.setColour(juce::Colours::black.withAlpha(0.6f));
        g.drawLine({inner.translated(0.0f, -0.35f), outer.translated(0.0f, -0.35f)}, 1.0f);
        g.setColour(lit ? amberBright : legendDim);
        g.drawLine({inner, outer}, major ? 1.0f : 0.8f);
    }

    juce::Path track;
    track.addCentredArc(k.centre.x, k.centre.y, k.ringRadius, k.ringRadius, 0.0f, sweepStart, sweepStart + sweep, true);
    g.setColour(juce::Colours::black.withAlpha(0.75f));
    g.strokePath(track, juce::PathStrokeType(2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour(juce::Colours::white.withAlpha(0.05f));
    g.strokePath(track, juce::PathStrokeType(2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                 juce::AffineTransform::translation(0.0f, 0.5f));
    g.setColour(juce::Colour(0xff0d0c0b));
    g.strokePath(track, juce::PathStrokeType(1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    juce::Path lit;
    // The floor keeps a visible dot at value 0: 270 * 0.004 is about 1 degree of arc, widened by
    // the rounded caps.
    lit.addCentredArc(k.centre.x, k.centre.y, k.ringRadius, k.ringRadius, 0.0f, sweepStart,
                      sweepStart + sweep * juce::jmax(value, 0.004f), true);
    // Widest and faintest first: the narrower strokes must land on top to read as a bright core in
    // a glow.
    g.setColour(amber.withAlpha(0.22f));
    g.strokePath(lit, juce::PathStrokeType(4.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour(amber);
    g.strokePath(lit, juce::PathStrokeType(1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour(amberBright.withAlpha(0.8f));
    g.strokePath(lit, juce::PathStrokeType(0.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void KnobFilmArt::paintBody(juce::Graphics& g, const Geometry& k, float angle)
{
    const auto c = k.centre;
    const auto disc = [c](float radius) { return juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(c); };

    // Shadow cast down and to the right, away from the light.
    const auto shadowCentre = c.translated(1.2f, 2.2f);
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.7f), shadowCentre.x, shadowCentre.y,
                                           juce::Colours::transparentBlack, shadowCentre.x + k.skirtRadius + 3.5f,
                                           shadowCentre.y, true));
    g.fillEllipse(disc(k.skirtRadius + 3.5f).withCentre(shadowCentre));

    // Knurled skirt: dark anodised, ridges lit by where they face.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff4a453f), c.x - k.skirtRadius, c.y - k.skirtRadius,
                                           juce::Colour(0xff121110), c.x + k.skirtRadius, c.y + k.skirtRadius, false));
    g.fillEllipse(disc(k.skirtRadius));
    for (int i = 0; i < ridgeCount; ++i)
    {
        // Ridges sit 360 / 36 = 10 degrees apart and turn with the pointer while the light stays
        // put, so their brightness is worked out anew for each angle.
        const float ridge = angle + juce::MathConstants<float>::twoPi * float(i) / float(ridgeCount);
        // 1 facing the light, 0.5 side-on, 0 away from it. Squared, that gives white alphas of
        // 0.30, 0.105 and 0.04.
        const float facing = 0.5f + 0.5f * std::cos(ridge - lightAngle);
        const auto inner = polar(c, k.capRadius + 1.2f, ridge);
        const auto outer = polar(c, k.skirtRadius - 0.4f, ridge);
        g.setColour(juce::Colours::black.withAlpha(0.45f));
        g.drawLine({polar(c, k.capRadius + 1.2f, ridge + 0.045f), polar(c, k.skirtRadius - 0.4f, ridge + 0.045f)},
                   0.7f);
        g.setColour(juce::Colours::white.withAlpha(0.04f + 0.26f * facing * facing));
        g.drawLine({inner, outer}, 0.55f);
    }
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.drawEllipse(disc(k.skirtRadius), 0.6f);
    g.setColour(juce::Colours::white.withAlpha(0.12f));
    g.drawEllipse(disc(k.skirtRadius - 0.6f).translated(-0.2f, -0.2f), 0.4f);

    // Machined aluminium cap with concentric turning marks and a fixed sheen.
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.fillEllipse(disc(k.capRadius + 0.9f).translated(0.3f, 0.5f));
    g.setGradientFill(juce::ColourGradient(metalLight, c.x - k.capRadius, c.y - k.capRadius, metalDark,
                                           c.x + k.capRadius, c.y + k.capRadius, false));
    g.fillEllipse(disc(k.capRadius));
    for (float r = 1.5f; r < k.capRadius; r += 0.75f)
    {
        // r * 4 runs 6, 9, 12, 15 and so on, so its parity flips at each ring and light and dark
        // alternate. A different ring step needs a different test.
        g.setColour((int(r * 4.0f) % 2 == 0 ? juce::Colours::white : juce::Colours::black).withAlpha(0.05f));
        g.drawEllipse(disc(r), 0.35f);
    }
    for (const float sheen : {lightAngle, lightAngle + juce::MathConstants<float>::pi})
    {
        juce::Path wedge;
        wedge.addPieSegment(disc(k.capRadius - 0.3f), sheen - 0.35f, sheen + 0.35f, 0.0f);
        // The exact comparison holds because the first loop value is lightAngle itself; the
        // opposite wedge gets the weaker reflection.
        g.setColour(juce::Colours::white.withAlpha(sheen == lightAngle ? 0.28f : 0.10f));
        g.fillPath(wedge);
    }
    g.setColour(juce::Colours::white.withAlpha(0.45f));
    g.drawEllipse(disc(k.capRadius - 0.3f), 0.4f);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.drawEllipse(disc(k.capRadius), 0.5f);

    // Pointer: a groove filled with amber, cut from near the centre to the rim.
    const juce::Line<float> pointer(polar(c, k.capRadius * 0.2f, angle), polar(c, k.capRadius - 1.4f, angle));
    g.setColour(juce::Colours::black.withAlpha(0.85f));
    g.drawLine(pointer, 2.6f);
    g.setColour(amber);
    g.drawLine(pointer, 1.5f);
    g.setColour(amberBright);
    g.drawLine(pointer.withShortenedStart(0.8f).withShortenedEnd(0.8f), 0.6f);
    // A lit notch on the skirt repeats the pointer where the fingers are.
    const auto notch = polar(c, (k.capRadius + k.skirtRadius) * 0.5f + 0.3f, angle);
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.fillEllipse(juce::Rectangle<float>(2.4f, 2.4f).withCentre(notch));
    g.setColour(amberBright);
    g.fillEllipse(juce::Rectangle<float>(1.5f, 1.5f).withCentre(notch));
}

void KnobFilmArt::paintFrame(juce::Graphics& g, const Geometry& geometry, float value)
{
    paintScale(g, geometry, value);
    paintBody(g, geometry, sweepStart + sweep * value);
}

juce::Image KnobFilmArt::renderFilm(int variant, int frameWidth, int frameHeight, int frames, int scale)
{
    juce::Image film(juce::Image::ARGB, frameWidth * scale, frameHeight * frames * scale, true);
    juce::Graphics g(film);
    const auto geometry = geometryOf(variant);
    for (int frame = 0; frame < frames; ++frame)
    {
        // Clip and transform must end with the frame; otherwise the transforms would pile up and
        // the clip regions of two frames would intersect to nothing.
        juce::Graphics::ScopedSaveState state(g);
        const int top = frame * frameHeight * scale;
        // Set while the context still counts in film pixels; after the transform these numbers
        // would be scaled again. It keeps a frame's drawing out of its neighbours.
        g.reduceClipRegion(0, top, frameWidth * scale, frameHeight * scale);
        g.addTransform(juce::AffineTransform::scale(float(scale)).translated(0.0f, float(top)));
        // First frame 0, last frame 1: with 5 frames, frame 2 shows 2 / 4 = 0.5. A single frame
        // shows 0 instead of dividing by zero.
        paintFrame(g, geometry, frames > 1 ? float(frame) / float(frames - 1) : 0.0f);
    }
    return film;
}
} // namespace Velorix

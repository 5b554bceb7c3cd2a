/*
 * Draws the surface parts with JUCE by stacking translucent fills on the caller's context, from
 * the outermost shadow inward. The order of the fills is the picture: each covers the earlier ones
 * except where those stick out. The methods keep no state between calls, but they leave the
 * context's colour, font or gradient changed, so callers set their own afterwards. displayWindow
 * builds on recess, and engrave on legendFont. brush stands apart, since it rewrites the pixels of
 * a finished image directly.
 */
#include "PanelPainter.h"

#include "ArtworkPalette.h"

namespace Velorix
{
using namespace ArtworkPalette;

juce::Font PanelPainter::legendFont(float height, bool bold)
{
    juce::Font font("DejaVu Sans", height, bold ? juce::Font::bold : juce::Font::plain);
    // The kerning factor is a share of the font height, so the letter spacing grows with the text:
    // at height 10 each gap gains 0.8 units.
    font.setExtraKerningFactor(0.08f);
    return font;
}

void PanelPainter::engrave(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height,
                           juce::Justification justification, juce::Colour ink)
{
    // Three passes of the same text, half a unit apart. The ink goes last so that the two lips
    // show only as thin edges around it. Text too wide for the area is cut without an ellipsis.
    g.setFont(legendFont(height));
    g.setColour(juce::Colours::black.withAlpha(0.7f));
    g.drawText(text, area.translated(0.0f, -0.5f), justification, false);
    g.setColour(juce::Colours::white.withAlpha(0.10f));
    g.drawText(text, area.translated(0.0f, 0.5f), justification, false);
    g.setColour(ink);
    g.drawText(text, area, justification, false);
}

void PanelPainter::raisedPanel(juce::Graphics& g, juce::Rectangle<float> area, float radius)
{
    // Both shadows are shifted down by as much as, or more than, they grow, so none shows above
    // the panel. For a panel from y 10 to 50, this one spans 10 to 53 and the tighter one 10.5 to
    // 51.5. The radius grows with the rectangle to keep the corners concentric.
    g.setColour(juce::Colours::black.withAlpha(0.18f));
    g.fillRoundedRectangle(area.translated(0.0f, 1.5f).expanded(1.5f), radius + 1.5f);
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    g.fillRoundedRectangle(area.translated(0.0f, 1.0f).expanded(0.5f), radius + 0.5f);

    g.setGradientFill(juce::ColourGradient(panelFace.brighter(0.08f), 0.0f, area.getY(), panelFace.darker(0.12f), 0.0f,
                                           area.getBottom(), false));
    g.fillRoundedRectangle(area, radius);

    // The highlight starts and ends one radius in, on the straight part of the top edge, so it
    // does not run across the rounded corners.
    g.setColour(juce::Colours::white.withAlpha(0.09f));
    g.drawLine(area.getX() + radius, area.getY() + 0.25f, area.getRight() - radius, area.getY() + 0.25f, 0.5f);
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.drawRoundedRectangle(area, radius, 0.6f);
}

void PanelPainter::headerStrip(juce::Graphics& g, juce::Rectangle<float> area, float radius)
{
    // The gradient runs opposite to raisedPanel's, dark at the top, which makes the strip look
    // sunk into the panel.
    g.setGradientFill(juce::ColourGradient(panelHeader.darker(0.1f), 0.0f, area.getY(), panelHeader.brighter(0.05f),
                                           0.0f, area.getBottom(), false));
    g.fillRoundedRectangle(area, radius);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.drawRoundedRectangle(area, radius, 0.5f);
    // This line lies just below the strip, outside `area`; anything painted there later hides it.
    g.setColour(juce::Colours::white.withAlpha(0.06f));
    g.drawLine(area.getX() + radius, area.getBottom() + 0.4f, area.getRight() - radius, area.getBottom() + 0.4f, 0.5f);
}

void PanelPainter::recess(juce::Graphics& g, juce::Rectangle<float> area, float radius, juce::Colour fill)
{
    g.setColour(juce::Colours::white.withAlpha(0.07f));
    g.fillRoundedRectangle(area.translated(0.0f, 0.6f), radius);
    g.setColour(fill);
    g.fillRoundedRectangle(area, radius);

    // The clip set below must end with this method, or whatever the caller draws next would be cut
    // to this well.
    juce::Graphics::ScopedSaveState state(g);
    juce::Path shape;
    shape.addRoundedRectangle(area, radius);
    g.reduceClipRegion(shape);
    // The shadow takes 35% of the height but at most 4 units: a well 10 high gets 3.5, one 20 high
    // gets 4.
    const float depth = juce::jmin(4.0f, area.getHeight() * 0.35f);
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.55f), 0.0f, area.getY(),
                                           juce::Colours::transparentBlack, 0.0f, area.getY() + depth, false));
    // Filling the whole area is harmless, because the gradient stays transparent below `depth`.
    g.fillRect(area);
    g.setColour(juce::Colours::black.withAlpha(0.65f));
    // The stroke is centred on the edge and the clip removes its outer half, so 0.4 of the 0.8
    // units remain visible.
    g.drawRoundedRectangle(area, radius, 0.8f);
}

void PanelPainter::displayWindow(juce::Graphics& g, juce::Rectangle<float> area, float radius)
{
    recess(g, area, radius, glass);
    const auto inner = area.reduced(1.5f);
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.05f), 0.0f, inner.getY(),
                                           juce::Colours::white.withAlpha(0.0f), 0.0f, inner.getCentreY(), false));
    // The sheen fades out at the centre line, where this half-height shape ends. The clamp keeps
    // the corner radius from going negative when `radius` is below 1.
    g.fillRoundedRectangle(inner.withHeight(inner.getHeight() * 0.5f), juce::jmax(0.0f, radius - 1.0f));
}

void PanelPainter::screw(juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle)
{
    const auto disc = juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(centre);
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.fillEllipse(disc.expanded(0.8f).translated(0.0f, 0.4f));
    g.setGradientFill(juce::ColourGradient(metalLight.darker(0.2f), disc.getX(), disc.getY(), metalDark.darker(0.4f),
                                           disc.getRight(), disc.getBottom(), false));
    g.fillEllipse(disc);
    // The slot is built horizontally and then turned about the centre by `slotAngle`, in radians.
    // A radius of 4 gives a slot 6 long and 1.12 thick.
    const auto slot = juce::Line<float>(centre.translated(-radius * 0.75f, 0.0f), centre.translated(radius * 0.75f, 0.0f));
    juce::Path path;
    path.addLineSegment(slot, radius * 0.28f);
    path.applyTransform(juce::AffineTransform::rotation(slotAngle, centre.x, centre.y));
    g.setColour(juce::Colours::black.withAlpha(0.75f));
    g.fillPath(path);
}

void PanelPainter::lamp(juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, bool lit)
{
    const auto disc = juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(centre);
    if (lit)
    {
        // The halo ellipse and its gradient both reach 2.6 radii from the centre, so the glow has
        // faded to nothing at its rim and shows no hard edge.
        g.setGradientFill(juce::ColourGradient(colour.withAlpha(0.45f), centre.x, centre.y,
                                               colour.withAlpha(0.0f), centre.x + radius * 2.6f, centre.y, true));
        g.fillEllipse(disc.expanded(radius * 1.6f));
    }
    g.setColour(juce::Colours::black.withAlpha(0.7f));
    g.fillEllipse(disc.expanded(0.7f));
    const auto core = lit ? colour : colour.darker(2.6f).withSaturation(0.5f);
    g.setGradientFill(juce::ColourGradient(lit ? core.brighter(0.9f) : core.brighter(0.4f), centre.x,
                                           centre.y - radius * 0.3f, core.darker(lit ? 0.3f : 0.2f), centre.x,
                                           centre.y + radius, true));
    g.fillEllipse(disc);
    g.setColour(juce::Colours::white.withAlpha(lit ? 0.55f : 0.18f));
    g.fillEllipse(juce::Rectangle<float>(radius * 0.7f, radius * 0.45f)
                      .withCentre(centre.translated(-radius * 0.25f, -radius * 0.45f)));
}

void PanelPainter::brush(juce::Image& image, juce::Rectangle<int> pixels, int seed, int amplitude)
{
    // Clipping comes first because the pixel access below must stay inside the image; a region
    // wholly outside it changes nothing.
    pixels = pixels.getIntersection(image.getBounds());
    if (pixels.isEmpty())
        return;
    juce::Image::BitmapData data(image, pixels.getX(), pixels.getY(), pixels.getWidth(), pixels.getHeight(),
                                 juce::Image::BitmapData::readWrite);
    // The fixed seed makes the brushing repeatable: the same seed, region size and amplitude give
    // the same pattern.
    juce::Random random(seed);
    for (int y = 0; y < data.height; ++y)
    {
        const int rowShift = random.nextInt(3) - 1;
        for (int x = 0; x < data.width;)
        {
            // Each streak is 6 to 95 pixels long, cut at the region's right edge, and shares one
            // delta. With amplitude 2 the streak adds -2 to 2 and the row -1 to 1, so a channel
            // moves by at most 3.
            const int end = juce::jmin(data.width, x + 6 + random.nextInt(90));
            const int delta = rowShift + random.nextInt(2 * amplitude + 1) - amplitude;
            for (; x < end; ++x)
            {
                auto* pixel = data.getPixelPointer(x, y);
                const int limit = data.pixelStride == 4 ? pixel[3] : 255; // colour never exceeds alpha
                for (int channel = 0; channel < 3; ++channel)
                    pixel[channel] = juce::uint8(juce::jlimit(0, limit, pixel[channel] + delta));
            }
        }
    }
}
} // namespace Velorix

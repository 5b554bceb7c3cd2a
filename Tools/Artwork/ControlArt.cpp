/*
 * Paints each control as a stack of layers, back to front: a dark surround or shadow, a gradient
 * face, thin highlights, then the glyph, caption or lamp. The order matters because later layers
 * cover earlier ones, and each layer sets its own colour or gradient since the context keeps the
 * last one used. Several buttons share one face painter, and the lit glyphs and captions go
 * through the two glow helpers, which lay a faint, wider copy under the sharp one. Nothing is kept
 * between calls; the state arrives as arguments.
 */
#include "ControlArt.h"

#include "ArtworkPalette.h"
#include "PanelPainter.h"

namespace Velorix
{
using namespace ArtworkPalette;

// An unselected row paints only a dark and a light hairline along its bottom edge and returns,
// leaving the rest of the context untouched. A selected row is filled completely.
void ControlArt::browserBar(juce::Graphics& g, float width, float height, bool selected)
{
    if (!selected)
    {
        g.setColour(juce::Colours::black.withAlpha(0.5f));
        g.fillRect(0.0f, height - 1.0f, width, 0.5f);
        g.setColour(juce::Colours::white.withAlpha(0.05f));
        g.fillRect(0.0f, height - 0.5f, width, 0.5f);
        return;
    }
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff4a3318), 0.0f, 0.0f, juce::Colour(0xff2c1f11), 0.0f, height,
                                           false));
    g.fillRect(0.0f, 0.0f, width, height);
    // The amber wash runs sideways and reaches zero alpha at 80% of the width, so the right end
    // shows the plain brown gradient beneath.
    g.setGradientFill(juce::ColourGradient(amber.withAlpha(0.22f), 0.0f, 0.0f, amber.withAlpha(0.0f), width * 0.8f,
                                           0.0f, false));
    g.fillRect(0.0f, 0.0f, width, height);
    g.setColour(amber.withAlpha(0.55f));
    g.fillRect(0.0f, 0.0f, width, 0.5f);
    g.fillRect(0.0f, height - 0.5f, width, 0.5f);
    // Drawn last, so the bright marker at the left edge also covers the ends of the two amber
    // hairlines.
    g.setColour(amberBright);
    g.fillRect(0.0f, 0.0f, 2.5f, height);
}

// The shared button body. Off, it shades from light at the top to dark at the bottom, as if
// raised; on, the gradient is reversed and darker, as if pressed in, with an amber rim. The shadow
// reaches 1 unit below the area, so callers that want it whole must leave that margin.
void ControlArt::buttonFace(juce::Graphics& g, juce::Rectangle<float> area, float radius, bool on)
{
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.fillRoundedRectangle(area.expanded(0.5f).translated(0.0f, 0.5f), radius + 0.5f);
    const auto top = on ? juce::Colour(0xff1d1a17) : juce::Colour(0xff423c36);
    const auto bottom = on ? juce::Colour(0xff2a2621) : juce::Colour(0xff25211e);
    g.setGradientFill(juce::ColourGradient(top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle(area, radius);
    if (on)
    {
        // Strokes are centred on their outline, so the soft ring covers 0.1 to 1.7 units inside
        // the edge and the sharp one drawn over it covers 0.2 to 0.8. Both stay within the face.
        g.setColour(amber.withAlpha(0.35f));
        g.drawRoundedRectangle(area.reduced(0.9f), radius, 1.6f);
        g.setColour(amber.withAlpha(0.9f));
        g.drawRoundedRectangle(area.reduced(0.5f), radius, 0.6f);
    }
    else
    {
        // The highlight is shortened by the corner radius at both ends to keep it on the straight
        // part of the top edge.
        g.setColour(juce::Colours::white.withAlpha(0.14f));
        g.drawLine(area.getX() + radius, area.getY() + 0.5f, area.getRight() - radius, area.getY() + 0.5f, 0.5f);
        g.setColour(juce::Colours::black.withAlpha(0.7f));
        g.drawRoundedRectangle(area, radius, 0.6f);
    }
}

// The halo is four faint copies shifted 0.6 units left, right, up and down. Where they overlap
// their alpha adds up, so it is denser near the letters and thins outward. The full-strength text
// goes on top to stay sharp.
void ControlArt::glowText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                          const juce::Font& font, juce::Colour colour)
{
    g.setFont(font);
    g.setColour(colour.withAlpha(0.18f));
    for (const auto offset : {juce::Point<float>(-0.6f, 0.0f), juce::Point<float>(0.6f, 0.0f),
                              juce::Point<float>(0.0f, -0.6f), juce::Point<float>(0.0f, 0.6f)})
        g.drawText(text, area + offset, juce::Justification::centred, false);
    g.setColour(colour);
    g.drawText(text, area, juce::Justification::centred, false);
}

// The halo stroke is 2.6 times as wide as the core: a thickness of 2.4 gives a halo of 6.24, which
// shows 1.92 units on each side. Leave that much room around the path or the glow is cut off.
void ControlArt::glowPath(juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness)
{
    g.setColour(colour.withAlpha(0.25f));
    g.strokePath(path, juce::PathStrokeType(thickness * 2.6f, juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded));
    g.setColour(colour);
    g.strokePath(path, juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void ControlArt::pageTab(juce::Graphics& g, float width, float height, const juce::String& caption, bool on)
{
    // Neighbouring tabs overlap by a few units; the face keeps clear of the ends.
    const auto face = juce::Rectangle<float>(2.5f, 1.0f, width - 5.0f, height - 2.0f);
    // The off face is used in both states; a lit tab is told apart by the amber wash, the glowing
    // caption and the lamp slot.
    buttonFace(g, face, 3.0f, false);
    if (on)
    {
        g.setGradientFill(juce::ColourGradient(amber.withAlpha(0.16f), 0.0f, face.getBottom(), amber.withAlpha(0.0f),
                                               0.0f, face.getY(), false));
        g.fillRoundedRectangle(face, 3.0f);
    }
    // The caption area stops 5 units above the face's bottom and the lamp slot begins at 4.5, so
    // the two do not meet.
    const auto textArea = face.withTrimmedBottom(5.0f).withTrimmedTop(1.0f);
    const auto font = PanelPainter::legendFont(9.5f);
    if (on)
        glowText(g, caption, textArea, font, amberBright);
    else
        PanelPainter::engrave(g, caption, textArea, 9.5f, juce::Justification::centred, legend.darker(0.15f));

    // The lamp slot under the caption: dark when off, lit when the page shows.
    const auto slot = juce::Rectangle<float>(face.getX() + 14.0f, face.getBottom() - 4.5f, face.getWidth() - 28.0f, 2.0f);
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.fillRoundedRectangle(slot.expanded(0.5f), 1.5f);
    if (on)
    {
        // The halo goes over the dark surround but under the lit slot, so it only shows as a rim
        // around the lamp.
        g.setColour(amber.withAlpha(0.3f));
        g.fillRoundedRectangle(slot.expanded(1.5f, 1.2f), 2.0f);
        // A radial gradient whose radius is half the slot's length: brightest in the middle, plain
        // amber at both ends.
        g.setGradientFill(juce::ColourGradient(amberBright, slot.getCentreX(), slot.getY(), amber, slot.getX(),
                                               slot.getY(), true));
        g.fillRoundedRectangle(slot, 1.0f);
    }
    else
    {
        g.setColour(amberDeep.darker(1.2f));
        g.fillRoundedRectangle(slot, 1.0f);
    }
}

void ControlArt::windowButton(juce::Graphics& g, float width, float height, int kind, bool on)
{
    const auto centre = juce::Point<float>(width * 0.5f, height * 0.5f);
    // The 1 unit taken off leaves room for the shadow, which reaches 0.6 + 0.4 = 1 unit below the
    // disc. A 20 by 20 button gets a radius of 9, the disc ends at 19 and the shadow at 20.
    const float radius = juce::jmin(width, height) * 0.5f - 1.0f;
    const auto disc = juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(centre);
    g.setColour(juce::Colours::black.withAlpha(0.7f));
    g.fillEllipse(disc.expanded(0.6f).translated(0.0f, 0.4f));
    g.setGradientFill(juce::ColourGradient(on ? juce::Colour(0xff1f1c19) : juce::Colour(0xff48423b), centre.x,
                                           disc.getY(), on ? juce::Colour(0xff2d2925) : juce::Colour(0xff221f1c),
                                           centre.x, disc.getBottom(), false));
    g.fillEllipse(disc);
    g.setColour(juce::Colours::white.withAlpha(on ? 0.05f : 0.14f));
    g.drawEllipse(disc.reduced(0.4f), 0.5f);

    // Half the glyph's size. Its corners lie about 0.59 of the radius from the centre, so even the
    // diagonals of the cross stay well inside the disc.
    const float s = radius * 0.42f;
    juce::Path glyph;
    if (kind == 0)
    {
        glyph.startNewSubPath(centre.translated(-s, -s));
        glyph.lineTo(centre.translated(s, s));
        glyph.startNewSubPath(centre.translated(s, -s));
        glyph.lineTo(centre.translated(-s, s));
    }
    else if (kind == 1)
    {
        // The glyph is stroked, not filled, so this shows as an outlined square.
        glyph.addRectangle(juce::Rectangle<float>(2.0f * s, 2.0f * s).withCentre(centre));
    }
    else
    {
        // Any kind other than 0 or 1 ends up here. The bar sits below the centre.
        glyph.startNewSubPath(centre.translated(-s, s * 0.6f));
        glyph.lineTo(centre.translated(s, s * 0.6f));
    }
    if (on)
        glowPath(g, glyph, kind == 0 ? signalRed.brighter(0.3f) : amberBright, 1.3f);
    else
    {
        g.setColour(legend.darker(0.1f));
        g.strokePath(glyph, juce::PathStrokeType(1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    }
}

void ControlArt::pushButton(juce::Graphics& g, float width, float height, bool on)
{
    // The corner radius is capped at 3 but shrinks on low buttons: a height of 12 gives 1.8.
    buttonFace(g, juce::Rectangle<float>(1.0f, 1.0f, width - 2.0f, height - 2.0f), juce::jmin(3.0f, height * 0.15f), on);
}

// The bevel is made of two nested fills: the full area in the ring's gradient, then a face 2 units
// smaller on each side, which leaves the ring visible. The light flag changes only colours and the
// gloss strength, so both variants have the same geometry.
void ControlArt::chainBlock(juce::Graphics& g, float width, float height, bool light)
{
    const auto area = juce::Rectangle<float>(1.5f, 1.5f, width - 3.0f, height - 3.0f);
    const float radius = 5.0f;
    const auto top = light ? juce::Colour(0xfff6f6f6) : juce::Colour(0xff4a4642);
    const auto bottom = light ? juce::Colour(0xffc4c4c4) : juce::Colour(0xff2e2b28);
    g.setColour(juce::Colours::black.withAlpha(0.45f));
    g.fillRoundedRectangle(area.translated(0.0f, 1.0f).expanded(0.8f), radius + 0.8f);
    // Bevel ring: lit from above.
    g.setGradientFill(juce::ColourGradient(light ? juce::Colours::white : juce::Colour(0xff625d57), 0.0f, area.getY(),
                                           light ? juce::Colour(0xff8c8c8c) : juce::Colour(0xff1f1d1b), 0.0f,
                                           area.getBottom(), false));
    g.fillRoundedRectangle(area, radius);
    const auto face = area.reduced(2.0f);
    g.setGradientFill(juce::ColourGradient(top, 0.0f, face.getY(), bottom, 0.0f, face.getBottom(), false));
    g.fillRoundedRectangle(face, radius - 1.5f);
    g.setColour(juce::Colours::white.withAlpha(light ? 0.35f : 0.06f));
    // A gloss over roughly the upper 45% of the face, inset so the bevel ring stays free of it.
    g.fillRoundedRectangle(face.withHeight(face.getHeight() * 0.45f).reduced(1.0f, 0.5f), radius - 2.0f);
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.drawRoundedRectangle(area, radius, 0.6f);
}

void ControlArt::readout(juce::Graphics& g, float width, float height)
{
    PanelPainter::displayWindow(g, juce::Rectangle<float>(1.0f, 1.0f, width - 2.0f, height - 2.0f), 3.0f);
}

// Takes an area instead of a size, so it can be drawn anywhere in a larger picture. The triangle
// keeps 12% clear on each side: in a 10 by 10 area at the origin, a right arrow has its base at x
// = 1.2 and its tip at (8.8, 5).
void ControlArt::arrow(juce::Graphics& g, juce::Rectangle<float> area, bool pointsRight, bool on)
{
    juce::Path triangle;
    const auto box = area.reduced(area.getWidth() * 0.12f, area.getHeight() * 0.12f);
    if (pointsRight)
        triangle.addTriangle(box.getTopLeft(), {box.getRight(), box.getCentreY()}, box.getBottomLeft());
    else
        triangle.addTriangle(box.getTopRight(), {box.getX(), box.getCentreY()}, box.getBottomRight());
    if (on)
    {
        g.setColour(amber.withAlpha(0.3f));
        g.strokePath(triangle, juce::PathStrokeType(1.6f, juce::PathStrokeType::curved));
        g.setColour(amberBright);
    }
    else
    {
        // A dark copy shifted up by 0.4 leaves a shaded upper edge, so the unlit arrow looks cut
        // into the panel.
        g.setColour(juce::Colours::black.withAlpha(0.7f));
        g.fillPath(triangle, juce::AffineTransform::translation(0.0f, -0.4f));
        g.setColour(legendDim);
    }
    // Uses the colour set last in whichever branch ran.
    g.fillPath(triangle);
}

// The socket is drawn for every state. State 0 adds only a faint outline and returns; the others
// get a lit lens, amber for 1 and red otherwise, and the crossbar appears for 2 alone.
void ControlArt::assignBlock(juce::Graphics& g, juce::Rectangle<float> area, int state)
{
    const auto socket = area.reduced(1.0f);
    PanelPainter::recess(g, socket, 2.5f, well);
    if (state == 0)
    {
        g.setColour(legendDim.withAlpha(0.35f));
        g.drawRoundedRectangle(socket.reduced(3.0f), 1.5f, 0.6f);
        return;
    }
    const auto colour = state == 1 ? amber : signalRed;
    const auto lens = socket.reduced(1.6f);
    g.setColour(colour.withAlpha(0.35f));
    g.fillRoundedRectangle(lens.expanded(0.8f), 2.5f);
    // The radial gradient is centred 2 units below the lens's top, and its radius is the lens
    // height plus 1, so the hot spot sits high and the colour deepens towards the bottom.
    g.setGradientFill(juce::ColourGradient(colour.brighter(0.8f), lens.getCentreX(), lens.getY() + 2.0f,
                                           colour.darker(0.3f), lens.getCentreX(), lens.getBottom() + 3.0f, true));
    g.fillRoundedRectangle(lens, 1.8f);
    g.setColour(juce::Colours::white.withAlpha(0.35f));
    g.fillRoundedRectangle(lens.withHeight(lens.getHeight() * 0.35f).reduced(1.5f, 0.6f), 1.0f);
    if (state == 2)
    {
        // Inverted: a bar across the lit lens, the sign of an inverse.
        g.setColour(juce::Colour(0xff2a0d08).withAlpha(0.85f));
        g.fillRoundedRectangle(juce::Rectangle<float>(lens.getWidth() * 0.62f, 1.8f).withCentre(lens.getCentre()), 0.8f);
    }
}

void ControlArt::stepButton(juce::Graphics& g, float width, float height, bool plus, bool on)
{
    const auto area = juce::Rectangle<float>(0.5f, 0.5f, width - 1.0f, height - 1.0f);
    buttonFace(g, area, 2.0f, on);
    const auto centre = area.getCentre();
    // The arm length follows the width alone: a 14 unit wide button has an area of 13 and arms of
    // 3.51.
    const float s = area.getWidth() * 0.27f;
    juce::Path glyph;
    glyph.startNewSubPath(centre.translated(-s, 0.0f));
    glyph.lineTo(centre.translated(s, 0.0f));
    if (plus)
    {
        // The upright stroke turns the minus into a plus; the horizontal one is common to both.
        glyph.startNewSubPath(centre.translated(0.0f, -s));
        glyph.lineTo(centre.translated(0.0f, s));
    }
    g.setColour(on ? amberBright : legend);
    g.strokePath(glyph, juce::PathStrokeType(1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

// The icon is a square sized from the width only and ends at y = width - 10, while the lamp is
// centred at y = height - 16. The button therefore has to be clearly taller than it is wide, or
// the two run into each other.
void ControlArt::bigButton(juce::Graphics& g, float width, float height, bool restore, bool on)
{
    const auto area = juce::Rectangle<float>(2.0f, 2.0f, width - 4.0f, height - 4.0f);
    buttonFace(g, area, 6.0f, on);

    // The icon: a tray with an arrow into it (backup) or a returning arrow (restore).
    const auto iconArea = juce::Rectangle<float>(area.getX() + 12.0f, area.getY() + 16.0f, area.getWidth() - 24.0f,
                                                 area.getWidth() - 24.0f);
    juce::Path icon;
    const float l = iconArea.getX(), r = iconArea.getRight(), t = iconArea.getY(), b = iconArea.getBottom();
    const float cx = iconArea.getCentreX();
    // The tray is one open line: 12 units down the left side, along the floor and up the right
    // side.
    icon.startNewSubPath(l, b - 12.0f);
    icon.lineTo(l, b);
    icon.lineTo(r, b);
    icon.lineTo(r, b - 12.0f);
    if (restore)
    {
        // The shaft starts 8 units above the tray's floor and rises to 2 below the icon's top,
        // where the head's arms spread 9 units to each side.
        icon.startNewSubPath(cx, b - 8.0f);
        icon.lineTo(cx, t + 2.0f);
        icon.startNewSubPath(cx - 9.0f, t + 11.0f);
        icon.lineTo(cx, t + 2.0f);
        icon.lineTo(cx + 9.0f, t + 11.0f);
    }
    else
    {
        // The same arrow turned downwards, with its tip 6 units above the tray's floor so that it
        // does not touch.
        icon.startNewSubPath(cx, t);
        icon.lineTo(cx, b - 6.0f);
        icon.startNewSubPath(cx - 9.0f, b - 15.0f);
        icon.lineTo(cx, b - 6.0f);
        icon.lineTo(cx + 9.0f, b - 15.0f);
    }
    if (on)
        glowPath(g, icon, amberBright, 2.4f);
    else
    {
        // The dark copy shifted up by 0.6 must come first; the lighter stroke then covers all but
        // its upper edge, which makes the unlit icon look engraved.
        g.setColour(juce::Colours::black.withAlpha(0.6f));
        g.strokePath(icon, juce::PathStrokeType(2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                     juce::AffineTransform::translation(0.0f, -0.6f));
        g.setColour(legend.darker(0.1f));
        g.strokePath(icon, juce::PathStrokeType(2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    // The lamp under the icon.
    PanelPainter::lamp(g, {area.getCentreX(), area.getBottom() - 14.0f}, 3.2f, amber, on);
}
} // namespace Velorix

/*
 * Turns one catalogue entry into a finished image by choosing the drawing code for its family.
 * Backgrounds and knob films build their own images, whereas the other families share one path: a
 * transparent canvas, a transform to layout units, then a switch that maps the entry's variant and
 * on flag to the arguments of the painter.
 */
#include "ArtworkRenderer.h"

#include "BackgroundArt.h"
#include "ControlArt.h"
#include "KnobFilmArt.h"

namespace Velorix
{
juce::Image ArtworkRenderer::render(const ArtworkEntry& entry, int scale)
{
    if (entry.family == ArtFamily::PageBackground)
        return BackgroundArt::render(entry.variant, scale);
    if (entry.family == ArtFamily::KnobFilm)
        return KnobFilmArt::renderFilm(entry.variant, entry.width, entry.height, entry.frames, scale);

    // The final true clears the pixels, so whatever a control leaves unpainted stays transparent.
    // A 153 x 26 tab at scale 2 gets 306 x 52 pixels.
    juce::Image image(juce::Image::ARGB, entry.width * scale, entry.height * scale, true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(float(scale)));
    paintControl(g, entry);
    return image;
}

void ArtworkRenderer::paintControl(juce::Graphics& g, const ArtworkEntry& entry)
{
    const float w = float(entry.width), h = float(entry.height);
    const juce::Rectangle<float> whole(w, h);
    switch (entry.family)
    {
    case ArtFamily::BrowserBar:
        ControlArt::browserBar(g, w, h, entry.on);
        break;
    case ArtFamily::PageTab:
        ControlArt::pageTab(g, w, h, entry.caption, entry.on);
        break;
    case ArtFamily::WindowButton:
        ControlArt::windowButton(g, w, h, entry.variant, entry.on);
        break;
    case ArtFamily::PushButton:
    case ArtFamily::LoadButton:
        ControlArt::pushButton(g, w, h, entry.on);
        break;
    case ArtFamily::ChainBlock:
        ControlArt::chainBlock(g, w, h, entry.variant == 1);
        break;
    case ArtFamily::Readout:
        ControlArt::readout(g, w, h);
        break;
    case ArtFamily::ReadoutArrow:
    case ArtFamily::PresetArrow:
        ControlArt::arrow(g, whole, entry.variant == 1, entry.on);
        break;
    case ArtFamily::AssignBlock:
        ControlArt::assignBlock(g, whole, entry.variant);
        break;
    case ArtFamily::StepButton:
        ControlArt::stepButton(g, w, h, entry.variant == 1, entry.on);
        break;
    case ArtFamily::BigButton:
        ControlArt::bigButton(g, w, h, entry.variant == 1, entry.on);
        break;
    // render returns before this point for both families. Naming them keeps the switch complete
    // without a default, so compilers can warn when a new family is left out.
    case ArtFamily::PageBackground:
    case ArtFamily::KnobFilm:
        break;
    }
}
} // namespace Velorix

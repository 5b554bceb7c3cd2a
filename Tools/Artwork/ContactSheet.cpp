/*
 * Builds the sheet in two passes: the first walks the catalogue and flows the images into rows,
 * left to right, in layout units; the second creates a canvas of the height found and draws each
 * placed image with its id beneath. Knob films are first cut down to a strip of sample frames, so
 * they are placed like ordinary images.
 */
#include "ContactSheet.h"

#include "ArtworkPalette.h"

namespace Velorix
{
namespace
{
constexpr int gap = 12;
constexpr int labelHeight = 12;
// Exactly two 1052-wide images fit in a row: the second starts at 12 + 1052 + 12 = 1076 and ends
// at 2128, and the last gap brings it to 2140, which is not greater than the board width, so no
// wrap happens.
constexpr int boardWidth = 2 * 1052 + gap * 3;
} // namespace

juce::Image ContactSheet::knobFrames(const ArtworkEntry& entry, const juce::Image& film)
{
    const int frameWidth = film.getWidth();
    const int frameHeight = film.getHeight() / entry.frames;
    // Frame 98 is read, so a film needs at least 99 frames stacked from top to bottom.
    const int shown[] = {0, 24, 49, 74, 98};
    juce::Image row(juce::Image::ARGB, frameWidth * 5, frameHeight, true);
    juce::Graphics g(row);
    for (int i = 0; i < 5; ++i)
        g.drawImage(film, i * frameWidth, 0, frameWidth, frameHeight, 0, shown[i] * frameHeight, frameWidth,
                    frameHeight);
    return row;
}

juce::Image ContactSheet::render(const std::map<int, juce::Image>& imagesById, int scale)
{
    // Lay out in layout units first, then draw at the sheet's scale.
    struct Placed
    {
        int id;
        juce::Image image;
        juce::Rectangle<int> area;
    };
    std::vector<Placed> placed;
    int x = gap, y = gap, rowHeight = 0;
    for (const auto& entry : artworkCatalogue())
    {
        const auto found = imagesById.find(entry.id);
        // A catalogue entry with no image is skipped and takes no space.
        if (found == imagesById.end())
            continue;
        auto image = entry.family == ArtFamily::KnobFilm ? knobFrames(entry, found->second) : found->second;
        const int width = image.getWidth() / artworkScale, height = image.getHeight() / artworkScale;
        if (x + width + gap > boardWidth)
        {
            x = gap;
            y += rowHeight + labelHeight + gap;
            rowHeight = 0;
        }
        placed.push_back({entry.id, image, {x, y, width, height}});
        x += width + gap;
        // The tallest image sets the row height, so the next row clears it.
        rowHeight = juce::jmax(rowHeight, height);
    }
    const int boardHeight = y + rowHeight + labelHeight + gap;

    juce::Image sheet(juce::Image::RGB, boardWidth * scale, boardHeight * scale, true);
    juce::Graphics g(sheet);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.fillAll(ArtworkPalette::chassis.darker(0.3f));
    g.addTransform(juce::AffineTransform::scale(float(scale)));
    g.setFont(9.0f);
    for (const auto& item : placed)
    {
        const auto area = item.area.toFloat();
        g.setColour(juce::Colours::black.withAlpha(0.25f));
        g.fillRect(area);
        g.setOpacity(1.0f); // images take the context's opacity
        g.drawImage(item.image, area, juce::RectanglePlacement::stretchToFit);
        g.setColour(ArtworkPalette::legendDim);
        g.drawText(juce::String(item.id), area.withY(area.getBottom()).withHeight(float(labelHeight)),
                   juce::Justification::centredLeft, false);
    }
    return sheet;
}
} // namespace Velorix

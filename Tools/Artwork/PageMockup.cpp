/*
 * Composes a still picture of one page from the finished artwork, looked up by image id in a map
 * that every painter receives. Control runs from render, which sets up the canvas and its scale
 * and lays down the background, through paintFrame for the tabs and window buttons, to the one
 * painter that belongs to the page; the library page has none and ends after the frame. The
 * painters share no state beyond the graphics context and work in units of a 1052 x 677 page.
 * Later drawing covers earlier drawing, so pictures come before the texts that lie on them.
 */
#include "PageMockup.h"

#include "ArtworkCatalogue.h"
#include "ArtworkPalette.h"
#include "GlobalPageLayout.h"
#include "ImageIds.h"

namespace Velorix
{
using namespace ArtworkPalette;
using R = juce::Rectangle<float>;

namespace
{
using Images = std::map<int, juce::Image>;

// An id without a picture gives a null image instead of an error. Looking up with find also leaves
// the caller's const map as it is, where operator[] would have to insert an entry.
juce::Image imageOf(const Images& images, int id)
{
    const auto found = images.find(id);
    return found == images.end() ? juce::Image() : found->second;
}

// Stretches the picture to the area without keeping its proportions, so the area has to have the
// artwork's own shape. A null image draws nothing, which leaves a gap in the mockup where artwork
// is absent.
void place(juce::Graphics& g, const Images& images, int id, R area)
{
    g.setOpacity(1.0f); // images take the context's opacity
    g.drawImage(imageOf(images, id), area, juce::RectanglePlacement::stretchToFit);
}

// Text that is too long is first broken over at most two lines and squeezed to no less than 70 %
// of its width. The area is rounded to whole units before the fit, so fractional positions do not
// carry over to the text.
void text(juce::Graphics& g, const juce::String& s, R area, float height, juce::Colour colour,
          juce::Justification justification = juce::Justification::centred, bool bold = false)
{
    g.setFont(juce::Font(height, bold ? juce::Font::bold : juce::Font::plain));
    g.setColour(colour);
    g.drawFittedText(s, area.toNearestInt(), justification, 2, 0.7f);
}

// One knob frame of a film at value 0..1, fitted into the area.
void knob(juce::Graphics& g, const Images& images, int id, R area, float value)
{
    // The film holds knobFrameCount frames of equal height below one another, so the division must
    // come out even or the later frames would be cut at drifting heights.
    const auto film = imageOf(images, id);
    const int frameHeight = film.getHeight() / knobFrameCount;
    // Adding 0.5 before the cut to int rounds to the nearest frame: value 0 gives frame 0 and
    // value 1 gives knobFrameCount - 1, the last one. A value outside 0..1 would point outside the
    // film.
    const int frame = int(float(knobFrameCount - 1) * value + 0.5f);
    g.setOpacity(1.0f);
    g.drawImage(film.getClippedImage({0, frame * frameHeight, film.getWidth(), frameHeight}), area,
                juce::RectanglePlacement::centred);
}

// Multiplies each colour channel by the tint and keeps the alpha, so a light grey picture takes on
// the hue while its shading and soft edges stay. A channel of 0.8 under a tint of 0.5 becomes 0.4;
// a white tint changes nothing.
juce::Image tinted(const juce::Image& source, juce::Colour tint)
{
    // juce::Image objects share their pixels when copied, so without createCopy the tint would be
    // written into the picture in the caller's map, and the next block would be tinted on top of
    // it.
    auto copy = source.createCopy();
    juce::Image::BitmapData data(copy, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            const auto c = data.getPixelColour(x, y);
            data.setPixelColour(x, y,
                                juce::Colour::fromFloatRGBA(c.getFloatRed() * tint.getFloatRed(),
                                                            c.getFloatGreen() * tint.getFloatGreen(),
                                                            c.getFloatBlue() * tint.getFloatBlue(), c.getFloatAlpha()));
        }
    return copy;
}
} // namespace

// Expects page 0..6, as the page number is also used as an offset into the image ids. Scale
// multiplies the pixel size: 2 gives 2104 x 1354 pixels.
juce::Image PageMockup::render(const Images& images, int page, int scale)
{
    juce::Image image(juce::Image::RGB, 1052 * scale, 677 * scale, true);
    juce::Graphics g(image);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    // From here on the painters use the same layout units at every scale. The transform has to be
    // in place before the first drawing call, or that part would land unscaled in the upper left
    // corner.
    g.addTransform(juce::AffineTransform::scale(float(scale)));
    // The backgrounds of pages 0 to 5 must have consecutive ids in page order, starting at
    // editBackground; page 3, for example, takes editBackground + 3. The library background is
    // named on its own and need not follow them.
    place(g, images, page == 6 ? ImageId::libraryBackground : ImageId::editBackground + page, R(1052.0f, 677.0f));
    paintFrame(g, images, page);
    if (page == 0)
        paintEditPage(g, images);
    else if (page == 1)
        paintFootswitchPage(g, images);
    else if (page == 2)
        paintMidiPage(g, images);
    else if (page == 3)
        paintCabinetsPage(g, images);
    else if (page == 4)
        paintGlobalPage(g, images);
    else if (page == 5)
        paintBackupPage(g, images);
    return image;
}

void PageMockup::paintFrame(juce::Graphics& g, const Images& images, int page)
{
    using namespace ImageId;
    // The order is the page order, because the index is compared with the page number to find the
    // lit tab.
    const int tabs[] = {editTabOff,   footswitchTabOff, midiCCTabOff, cabinetsTabOff,
                        globalTabOff, backupTabOff,     libraryTabOff};
    // The picture of a lit tab must have the id right after its unlit one. Seven tabs of 131 units
    // starting at 2 end at 919, exactly where the file button begins.
    for (int i = 0; i < 7; ++i)
        place(g, images, tabs[i] + (i == page ? 1 : 0), R(2.0f + 131.0f * float(i), 45.0f, 131.0f, 26.0f));
    place(g, images, ImageId::fileOff, R(919.0f, 45.0f, 131.0f, 26.0f));
    place(g, images, ImageId::minimiseOff, R(973.0f, 15.0f, 18.0f, 18.0f));
    place(g, images, ImageId::maximiseOff, R(995.0f, 15.0f, 18.0f, 18.0f));
    place(g, images, ImageId::closeOff, R(1017.0f, 15.0f, 18.0f, 18.0f));
    text(g, "Connecting...", R(40.0f, 12.0f, 322.0f, 24.0f), 14.0f, legend.brighter(0.3f),
         juce::Justification::centredLeft);
}

void PageMockup::paintEditPage(juce::Graphics& g, const Images& images)
{
    // Preset list.
    const char* names[] = {"Clean Machine", "Crunch Rhythm", "Lead Boost", "Ambient Wash", "Blues Drive",
                           "Metal Gate", "Acoustic Sim", "Funk Chorus"};
    // The list shows 23 rows of 24 units. The first 12 carry names, repeating after eight (row 8
    // shows the first name again), and the rest are dimmed to half strength as empty places.
    for (int row = 0; row < 23; ++row)
    {
        const auto area = R(0.0f, 74.0f + 24.0f * float(row), 162.0f, 24.0f);
        const bool selected = row == 1;
        // Unselected rows get a ground in two alternating shades before their picture goes on top.
        // The selected row has no ground of its own, so image 8 lies directly on the page
        // background.
        if (!selected)
        {
            g.setColour(row % 2 == 0 ? juce::Colour(0xff1d1b18) : juce::Colour(0xff211e1b));
            g.fillRect(area);
        }
        place(g, images, selected ? 8 : 7, area);
        const auto colour = selected ? amberBright : legend;
        // The number takes the units from 4 to 31 and the name starts at 35, so the two never
        // touch. Row 1 reads 002, the same preset that the name line shows further down.
        text(g, juce::String(row + 1).paddedLeft('0', 3), area.withWidth(31.0f).withTrimmedLeft(4.0f), 13.0f,
             colour.withMultipliedAlpha(row < 12 ? 1.0f : 0.5f), juce::Justification::centredLeft);
        text(g, row < 12 ? juce::String(names[row % 8]) : juce::String("(Empty)"),
             area.withTrimmedLeft(35.0f), 13.0f, colour.withMultipliedAlpha(row < 12 ? 1.0f : 0.5f),
             juce::Justification::centredLeft, row == 1);
    }
    // Drawn after the rows on purpose: the last row ends at 74 + 23 * 24 = 626, which is 5 units
    // below the top edge of this button.
    place(g, images, ImageId::managerButtonOff, R(5.0f, 621.0f, 152.0f, 51.0f));
    text(g, "PRESET MANAGER", R(5.0f, 621.0f, 152.0f, 51.0f), 14.0f, legend);

    // Name line, arrows, SAVE, SAVE AS.
    text(g, "002 - Crunch Rhythm *", R(198.0f, 89.0f, 635.0f, 26.0f), 16.0f, amberBright,
         juce::Justification::centredLeft);
    // The two arrows, like SAVE and SAVE AS below, are shown in different states, so that the off
    // and the on artwork can be compared side by side.
    place(g, images, ImageId::presetArrowLeftOff, R(847.0f, 95.0f, 12.0f, 15.0f));
    place(g, images, ImageId::presetArrowRightOn, R(868.0f, 95.0f, 12.0f, 15.0f));
    place(g, images, ImageId::saveAsOff, R(893.0f, 89.0f, 68.0f, 26.0f));
    text(g, "SAVE", R(893.0f, 89.0f, 68.0f, 26.0f), 12.0f, legend);
    place(g, images, ImageId::saveAsOn, R(969.0f, 89.0f, 68.0f, 26.0f));
    text(g, "SAVE AS", R(969.0f, 89.0f, 68.0f, 26.0f), 12.0f, amberBright);

    // Signal chain with every block at its first place.
    struct Block
    {
        const char* name;
        // Picks the hue of a lit block; the place in the chain comes from the position in the
        // array instead.
        int index;
        bool on;
    };
    const Block chain[] = {{"GTE", 9, true},  {"RTN", 11, false}, {"VOL", 13, true},  {"WAH", 12, false},
                           {"CMP", 10, true}, {"PRE", 15, false}, {"PSH", 19, false}, {"BST", 2, true},
                           {"PQ1", 16, false}, {"PQ2", 17, false}, {"PQ3", 18, false}, {"GEQ", 14, true},
                           {"CHO", 5, true},  {"FLA", 6, false},  {"PHA", 7, false},  {"TRE", 8, false},
                           {"ECO", 3, true},  {"AMP", 0, true},   {"RVB", 4, true},   {"CAB", 1, true}};
    const auto light = imageOf(images, ImageId::chainLightGreyBlock),
               dark = imageOf(images, ImageId::chainDarkGreyBlock);
    // Half the height of a block in the main row: those blocks span 196 to 236, so the line passes
    // behind their centres.
    const float lineY = 216.0f;
    juce::Path line;
    // The left edge of the second block, the one that is raised. The factor 1.0 is its position in
    // the chain, so moving RTN in the array means changing it here too, or the loop would rise
    // beside the block.
    const float loopX = 172.0f + 21.0f + 42.0f * 1.0f;
    line.startNewSubPath(180.0f, lineY);
    line.lineTo(loopX + 6.0f, lineY);
    line.cubicTo(loopX + 11.0f, lineY, loopX + 16.0f, lineY - 5.0f, loopX + 16.0f, lineY - 10.0f);
    // The line climbs to 168, the middle of the raised block (148 to 188), and the second part
    // starts again at 155, also behind it. The blocks are drawn later and hide both ends, so
    // signal seems to enter and leave the block.
    line.lineTo(loopX + 16.0f, lineY - 48.0f);
    line.startNewSubPath(loopX + 24.0f, lineY - 21.0f - 40.0f);
    line.lineTo(loopX + 24.0f, lineY - 10.0f);
    line.cubicTo(loopX + 24.0f, lineY - 5.0f, loopX + 29.0f, lineY, loopX + 34.0f, lineY);
    line.lineTo(1034.0f, lineY);
    g.setColour(juce::Colour(0xff8b1515));
    g.strokePath(line, juce::PathStrokeType(1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    for (int order = 0; order < 20; ++order)
    {
        const auto& block = chain[order];
        const bool raised = juce::String(block.name) == "RTN";
        const auto area = R(172.0f + 21.0f + 42.0f * float(order), raised ? 148.0f : 196.0f, 40.0f, 40.0f);
        // Spreads the hues over 16 steps and wraps after that: index 9 gives 0.5625, while index
        // 16 comes back to 0, the hue of index 0.
        const float hue = std::fmod(float(block.index) / 16.0f, 1.0f);
        const bool selected = order == 16;
        juce::Image picture;
        // The selected block is paler and brighter than other lit ones (saturation 0.8 at full
        // value against 1.0 at 0.9). An unlit block that is not selected needs no tint, as it has
        // a dark picture of its own.
        if (selected)
            picture = block.on ? tinted(light, juce::Colour::fromHSV(hue, 0.8f, 1.0f, 1.0f))
                               : tinted(light, juce::Colour::fromHSV(0.0f, 0.0f, 0.25f, 1.0f));
        else
            picture = block.on ? tinted(light, juce::Colour::fromHSV(hue, 1.0f, 0.9f, 1.0f)) : dark;
        g.setOpacity(1.0f);
        g.drawImage(picture, area, juce::RectanglePlacement::stretchToFit);
        text(g, block.name, area, 14.0f, block.on ? juce::Colours::black : juce::Colour(0xff939393));
    }

    // Amplifier.
    const char* knobNames[] = {"GAIN", "BASS", "MIDS", "TREBLE", "PRESENCE", "MASTER"};
    // Includes both ends of the range, so the first and the last frame of the dial film appear in
    // the picture.
    const float values[] = {0.62f, 0.5f, 0.35f, 0.71f, 0.0f, 1.0f};
    for (int i = 0; i < 6; ++i)
    {
        const float x = 111.0f * float(i);
        text(g, knobNames[i], R(289.0f + x, 279.0f, 83.0f, 17.0f), 12.0f, legend);
        knob(g, images, ImageId::mainDialFilm, R(291.0f + x, 296.0f, 83.0f, 83.0f), values[i]);
        // Has to follow the knob, since the readout at 360 to 377 lies within the knob's area,
        // which reaches down to 379. The 0..1 value is shown on a scale of ten: 0.62 reads 6.2.
        text(g, juce::String(values[i] * 10.0f, 1), R(289.0f + x, 360.0f, 83.0f, 17.0f), 12.0f, amberBright);
    }

    // Routing.
    text(g, "ROUTING", R(179.0f, 395.0f, 253.0f, 23.0f), 14.0f, legend, juce::Justification::centredLeft, true);
    const char* rows[] = {"COMPRESSOR", "GRAPHIC EQ", "PARAMETRIC EQ 1", "PARAMETRIC EQ 2", "PARAMETRIC EQ 3",
                          "CHORUS",     "FLANGER",    "PHASER",          "TREMOLO",         "PITCHSHIFTER",
                          "BOOST",      "ECHO",       "VOLUME",          "LOOP"};
    // These three arrays run parallel to the row captions: the number of choices, the margin taken
    // from both sides of the 105 unit field, and an extra move to the right. A new row needs an
    // entry in each of them.
    const int options[] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 2, 3, 5};
    const int insets[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 3};
    const int shifts[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 11};
    for (int r = 0; r < 14; ++r)
    {
        const float y = 421.0f + 18.0f * float(r);
        text(g, rows[r], R(188.0f, y, 140.0f, 18.0f), 12.0f, legend, juce::Justification::centredLeft);
        // Whole-number division drops the remainder: two choices get 52 units each, three get (105
        // - 4) / 3 = 33 and five get (105 - 6) / 5 = 19. The five LOOP cells therefore start at
        // 328 + 3 + 11 = 342.
        const int w = (105 - 2 * insets[r]) / options[r];
        for (int k = 0; k < options[r]; ++k)
        {
            // Two choices mean a place before or after; with more of them the cells are numbered
            // from 1.
            const juce::String label = options[r] == 2 ? (k == 0 ? "PRE" : "POST") : juce::String(k + 1);
            // Sample choice: every third row, starting with the first, marks its second cell and
            // the others mark their first, so both positions show up.
            const bool chosen = k == (r % 3 == 0 ? 1 : 0);
            text(g, label, R(float(328 + insets[r] + shifts[r] + k * w), y, float(w), 18.0f), 12.0f,
                 chosen ? amberBright : legendDim, juce::Justification::centred, true);
        }
    }

    // Effect block panel: a line of knobs, then a line of menus.
    text(g, "Echo", R(450.0f, 395.0f, 597.0f, 22.0f), 14.0f, legend, juce::Justification::centred, true);
    const float panelX = 450.0f, panelY = 417.0f;
    const char* fxNames[] = {"Level", "Time", "Feedback", "Mod Rate", "Mod Depth", "Tone"};
    for (int k = 0; k < 6; ++k)
    {
        const float x = panelX + 40.0f + 87.0f * float(k), y = panelY + 2.0f;
        // Spreads the six knobs evenly from 0 to 1 in steps of 0.2, which shows the pointer across
        // its whole travel.
        const float value = float(k) / 5.0f;
        // The knob comes before its texts, because its 78 unit area starts above the lower edge of
        // the readout and runs on behind the caption.
        knob(g, images, ImageId::effectDialFilm, R(x, y + 17.0f, 73.0f, 78.0f), value);
        text(g, juce::String(value * 100.0f, 0) + " %", R(x - 1.0f, y, 70.0f, 19.0f), 12.0f, amberBright);
        text(g, fxNames[k], R(x - 1.0f, y + 74.0f, 70.0f, 16.0f), 12.0f, legend);
    }
    const char* menuCaptions[] = {"Mode", "Sync"};
    const char* menuValues[] = {"Tape Echo", "1/8 Dotted"};
    for (int w = 0; w < 2; ++w)
    {
        const float x = panelX + 258.0f * float(w), m = panelY + 96.0f;
        text(g, juce::String(menuCaptions[w]) + ":", R(x, m, 91.0f, 30.0f), 12.0f, legend,
             juce::Justification::centredRight);
        place(g, images, ImageId::readoutBox, R(x + 95.0f, m, 183.0f, 30.0f));
        text(g, menuValues[w], R(x + 95.0f, m, 183.0f, 30.0f), 12.0f, amberBright);
        // The arrows sit inside the box, so they follow it. The right one ends 10 units before the
        // box's right edge, here and in the short box below: 95 + 183 - 268 and 95 + 122 - 207
        // both give 10.
        place(g, images, w == 0 ? 37 : 36, R(x + 245.0f, m + 8.0f, 10.0f, 13.0f));
        place(g, images, ImageId::readoutArrowRightOff, R(x + 258.0f, m + 8.0f, 10.0f, 13.0f));
    }
    const float shortX = panelX, shortY = panelY + 129.0f;
    text(g, "Division:", R(shortX, shortY, 91.0f, 30.0f), 12.0f, legend, juce::Justification::centredRight);
    place(g, images, ImageId::readoutBoxShort, R(shortX + 95.0f, shortY, 122.0f, 30.0f));
    text(g, "Quarter", R(shortX + 95.0f, shortY, 122.0f, 30.0f), 12.0f, amberBright);
    place(g, images, ImageId::readoutArrowLeftOff, R(shortX + 184.0f, shortY + 8.0f, 10.0f, 13.0f));
    place(g, images, ImageId::readoutArrowRightOff, R(shortX + 197.0f, shortY + 8.0f, 10.0f, 13.0f));
}

void PageMockup::paintFootswitchPage(juce::Graphics& g, const Images& images)
{
    const char* legends[] = {"Not Assigned", "Assigned", "Invert"};
    for (int i = 0; i < 3; ++i)
        text(g, legends[i], R(423.0f + 112.0f * float(i), 100.0f, 93.0f, 16.0f), 12.0f, legend,
             juce::Justification::centredLeft);
    const char* columns[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "UP", "DOWN"};
    text(g, "FOOTSWITCH", R(32.0f, 149.0f, 106.0f, 21.0f), 12.0f, legend, juce::Justification::centredLeft, true);
    for (int c = 0; c < 12; ++c)
        text(g, columns[c], R(113.0f + 77.0f * float(c), 149.0f, 74.0f, 21.0f), 12.0f, legend,
             juce::Justification::centredLeft, true);
    const char* rowCaptions[] = {"MODE", "PRESET A", "PRESET B"};
    for (int r = 0; r < 3; ++r)
    {
        const float y = 177.0f + 26.0f * float(r);
        text(g, rowCaptions[r], R(32.0f, y, 76.0f, 21.0f), 12.0f, legend, juce::Justification::centredLeft);
        for (int c = 0; c < 12; ++c)
        {
            const float x = 113.0f + 77.0f * float(c);
            // Sample numbers rather than real assignments: the second row counts 11 to 22 and the
            // third 21 to 32. The arrows start 4 units inside the text field, so they are drawn
            // after it.
            text(g, r == 0 ? juce::String("FX") : juce::String(c + 1 + 10 * r), R(x, y, 54.0f, 21.0f), 12.0f,
                 amberBright);
            place(g, images, ImageId::readoutArrowLeftOff, R(x + 50.0f, y + 4.0f, 10.0f, 13.0f));
            place(g, images, ImageId::readoutArrowRightOff, R(x + 62.0f, y + 4.0f, 10.0f, 13.0f));
        }
    }
    const char* blocks[] = {"Amp",    "Boost",  "Echo",     "Reverb",     "Chorus",     "Flanger", "Phaser",
                            "Tremolo", "Pitchshifter", "Noise Gate", "Compressor", "Loop",    "Wah",
                            "Volume", "Graphic EQ", "Pre Filter", "PEQ-1", "PEQ-2", "PEQ-3"};
    for (int r = 0; r < 19; ++r)
    {
        text(g, blocks[r], R(32.0f, 259.0f + 21.0f * float(r), 107.0f, 21.0f), 12.0f, legend,
             juce::Justification::centredLeft);
        for (int c = 0; c < 12; ++c)
        {
            // Scatters the three states in a fixed pattern, so repeated renders are identical. Row
            // 1, column 2 gives 11 % 11 = 0 and state 1; row 2, column 11 fails that test but has
            // 13 % 13 = 0 and gets state 2. Where both tests hold, as at row 0, column 0, the
            // first wins.
            const int state = (r * 5 + c * 3) % 11 == 0 ? 1 : ((r + c) % 13 == 0 ? 2 : 0);
            // Relies on the three lamp pictures having consecutive ids from footswitchNotAssigned
            // on, in the order of the states.
            place(g, images, ImageId::footswitchNotAssigned + state,
                  R(142.0f + 77.0f * float(c), 261.0f + 21.0f * float(r), 16.0f, 16.0f));
        }
    }
}

void PageMockup::paintMidiPage(juce::Graphics& g, const Images& images)
{
    text(g, "Allocate MIDI CCs to the associated parameter.", R(358.0f, 115.0f, 334.0f, 20.0f), 12.0f, legend);
    const char* captions[] = {"WAH PEDAL", "VOL PEDAL", "EXPRESSION PEDAL A", "EXPRESSION PEDAL B", "TAP TEMPO",
                              "BYPASS", "LOOP", "VOLUME", "WAH", "BOOST", "EFFECT", "CHORUS", "FLANGER"};
    // The third column has one row fewer, as it lists the twelve footswitches while the first two
    // go through the thirteen captions.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < (c == 2 ? 12 : 13); ++r)
        {
            const float x = 301.0f * float(c), y = 27.0f * float(r);
            // The remainder makes the tenth switch read FS 0, in line with a row of digits that
            // ends in 0.
            text(g, c == 2 ? "FS " + juce::String((r + 1) % 10) : juce::String(captions[r]),
                 R(104.0f + x, 193.0f + y, 168.0f, 27.0f), 12.0f, legend, juce::Justification::centredLeft);
            // Offsetting by 13 per column keeps the sample numbers distinct: 20 to 32, 33 to 45
            // and 46 to 57.
            text(g, juce::String(20 + r + 13 * c), R(277.0f + x, 197.0f + y, 50.0f, 20.0f), 12.0f, amberBright);
            place(g, images, ImageId::minusOff, R(327.0f + x, 202.0f + y, 10.0f, 10.0f));
            place(g, images, r == 3 ? 47 : 46, R(342.0f + x, 202.0f + y, 10.0f, 10.0f));
        }
}

void PageMockup::paintCabinetsPage(juce::Graphics& g, const Images& images)
{
    for (int column = 0; column < 2; ++column)
    {
        const float x = 349.0f * float(column);
        text(g, "LOAD", R(218.0f + x, 143.0f, 62.0f, 20.0f), 12.0f, legend, juce::Justification::centred, true);
        text(g, "NAME / DESCRIPTION", R(310.0f + x, 143.0f, 173.0f, 20.0f), 12.0f, legend,
             juce::Justification::centredLeft, true);
        for (int row = 0; row < 16; ++row)
        {
            // Slots count down the first column and go on in the second, 0 to 15 and 16 to 31; the
            // button text adds 1.
            const int slot = 16 * column + row;
            const auto button = R(218.0f + x, 170.0f + 27.0f * float(row), 62.0f, 20.0f);
            // Slot 4 carries the highlighted button and slot 2 below the highlighted name, so the
            // two kinds of emphasis can be judged apart. Names stop after slot 8, which leaves the
            // second column with buttons alone.
            place(g, images, slot == 4 ? 49 : 48, button);
            text(g, "USER " + juce::String(slot + 1), button, 9.0f, slot == 4 ? amberBright : legend);
            text(g, slot < 9 ? "4x12 Vintage " + juce::String(slot + 1) : juce::String(),
                 R(314.0f + x, 170.0f + 27.0f * float(row), 169.0f, 20.0f), 12.0f, slot == 2 ? amberBright : legend,
                 juce::Justification::centredLeft);
        }
    }
}

void PageMockup::paintGlobalPage(juce::Graphics& g, const Images& images)
{
    // Every control where the page's own layout puts it, with sample values.
    using namespace GlobalPageLayout;
    // The layout gives whole-number rectangles, while the drawing helpers take float ones.
    const auto r = [](juce::Rectangle<int> bounds) { return bounds.toFloat(); };
    for (const auto& title : sectionTitles)
        text(g, title.text, r(titleBounds(title)), 12.0f, amberBright,
             title.horizontal < 0 ? juce::Justification::centredLeft : juce::Justification::centred, true);
    // Each knob gets the next value, wrapping below 1: 0.2, 0.37, 0.54, 0.71, 0.88, 0.05 and so
    // on. The readout maps 0..1 to -6..4 dB, so the first knob shows -4.0 dB.
    float value = 0.2f;
    for (const auto& spot : knobs)
    {
        knob(g, images, ImageId::effectDialFilm, r(knobBounds(spot)), value);
        text(g, juce::String(value * 10.0f - 6.0f, 1) + " dB", r(knobValueBounds(spot)), 12.0f, amberBright);
        text(g, spot.caption, r(knobCaptionBounds(spot)), 12.0f, legend);
        value = std::fmod(value + 0.17f, 1.0f);
    }
    // Shared by the menus and the number fields, which differ here just in the sample text. A
    // place whose captionWidth is not positive gets no caption.
    const auto box = [&](const BoxPlace& spot, const juce::String& shown) {
        if (spot.captionWidth > 0)
            text(g, spot.caption, r(boxCaptionBounds(spot)), 12.0f, legend, juce::Justification::centredRight);
        place(g, images, spot.isShort ? 40 : 35, r(boxBounds(spot)));
        // The text is centred in what remains of the box after 36 units on the right, not in the
        // whole box.
        text(g, shown, r(boxBounds(spot)).withTrimmedRight(36.0f), spot.isShort ? 14.0f : 12.0f, amberBright);
        place(g, images, ImageId::readoutArrowLeftOff, r(previousArrowBounds(spot)));
        place(g, images, ImageId::readoutArrowRightOff, r(nextArrowBounds(spot)));
    };
    for (const auto& menu : menus)
        box(menu, menu.isShort ? "PRESET" : "ALL OUTPUTS");
    for (const auto& field : numberFields)
        box(field, "440.0 Hz");
    for (const auto& toggle : toggles)
    {
        // One toggle is shown set, chosen by its parameter id, so reordering the layout's list
        // does not move the mark.
        place(g, images,
              toggle.parameterId == ParameterId::ampPowerAmp ? ImageId::footswitchAssigned
                                                             : ImageId::footswitchNotAssigned,
              r(toggleBounds(toggle)));
        text(g, toggle.caption, r(toggleCaptionBounds(toggle)), 12.0f, legend,
             toggle.captionBelow ? juce::Justification::centred : juce::Justification::centredLeft);
    }
    // Reads four choices from each group, so a group must provide at least that many; the second
    // is shown as chosen.
    for (const auto& group : radioGroups)
        for (int k = 0; k < 4; ++k)
        {
            place(g, images, k == 1 ? ImageId::footswitchAssigned : ImageId::footswitchNotAssigned,
                  r(radioBounds(group, k)));
            text(g, group.choices[k].caption, r(radioCaptionBounds(group, k)), 12.0f, legend,
                 juce::Justification::centredLeft);
        }
}

void PageMockup::paintBackupPage(juce::Graphics& g, const Images& images)
{
    // The buttons keep the x the page gives them; 276 is the height this
    // artwork suggests, between the title and the captions.
    text(g, "RESTORE", R(337.0f, 235.0f, 106.0f, 24.0f), 16.0f, legend, juce::Justification::centred, true);
    // Title, picture and captions share a centre line, x = 390 here and x = 666 for the backup
    // column; moving one of them means moving the others. One button is shown off and the other
    // on.
    place(g, images, ImageId::restoreOff, R(356.0f, 276.0f, 68.0f, 100.0f));
    text(g, "Load A Previously Saved", R(308.0f, 388.0f, 164.0f, 16.0f), 12.0f, legend);
    text(g, "Backup Into Velorix.", R(308.0f, 404.0f, 164.0f, 16.0f), 12.0f, legend);
    text(g, "BACKUP", R(613.0f, 235.0f, 106.0f, 24.0f), 16.0f, legend, juce::Justification::centred, true);
    place(g, images, ImageId::backupOn, R(632.0f, 276.0f, 68.0f, 100.0f));
    text(g, "Backup Your Velorix", R(584.0f, 388.0f, 164.0f, 16.0f), 12.0f, legend);
    text(g, "Settings To File.", R(584.0f, 404.0f, 164.0f, 16.0f), 12.0f, legend);
}
} // namespace Velorix

/*
 * Paints the full-size picture behind each page from a short description of that page. render
 * picks a builder by page index, gets back a Page of rectangles and texts, and lays it down in a
 * fixed order: chassis, panels, brushing, title bar, wells, details, legends. Each layer covers
 * the ones before it, so moving a step changes what stays visible and what gets brushed. The
 * builders paint nothing themselves; what the lists cannot express goes into the details function,
 * which render calls later. Places are in layout units, and one transform in render scales them to
 * pixels.
 */
#include "BackgroundArt.h"

#include "ArtworkPalette.h"
#include "ControlArt.h"
#include "LibraryPageLayout.h"
#include "PanelPainter.h"

namespace Velorix
{
using namespace ArtworkPalette;
using R = juce::Rectangle<float>;

namespace
{
constexpr float titleBarHeight = 44.0f;
constexpr float tabChannelBottom = 73.0f;

// The routing rows of the edit page: option count, inset and shift of the
// option buttons (x = 328 + inset + shift + k * (105 - 2 * inset) / n).
struct RoutingRow
{
    // Divides the row's width, so it must not be 0.
    int options;
    int inset;
    int shift;
};
// One entry per routing row, 14 in all, the count the loops in editPage run to. The last row {5,
// 3, 11} gives buttons (105 - 6) / 5 = 19 wide at x = 342, 361, 380, 399 and 418.
const RoutingRow routingRows[] = {{2, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0},
                                  {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 2, 3}, {2, 0, 0}, {3, 2, 3}, {5, 3, 11}};
// Fourteen rows of 18 run from 421 to 673, between the header strip that ends at 419 and the
// panel's edge at 675.
constexpr float routingTop = 421.0f;
constexpr float routingRowHeight = 18.0f;

// A dark line with a faint light one 0.6 to its right, so a vertical line reads as a groove with a
// lit edge.
void engravedLine(juce::Graphics& g, juce::Line<float> line)
{
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.drawLine(line, 0.6f);
    g.setColour(juce::Colours::white.withAlpha(0.06f));
    g.drawLine(line.getStart().x + 0.6f, line.getStart().y, line.getEnd().x + 0.6f, line.getEnd().y, 0.5f);
}

// Built from the bottom up: a soft shadow slightly below, the metal nut lit from the upper left,
// the black hole, and a faint ring 0.3 lower that catches light on the hole's rim.
void jack(juce::Graphics& g, juce::Point<float> centre)
{
    const auto nut = R(11.0f, 11.0f).withCentre(centre);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.fillEllipse(nut.expanded(0.8f).translated(0.0f, 0.6f));
    g.setGradientFill(juce::ColourGradient(metalLight, nut.getX(), nut.getY(), metalDark.darker(0.3f), nut.getRight(),
                                           nut.getBottom(), false));
    g.fillEllipse(nut);
    g.setColour(juce::Colours::black);
    g.fillEllipse(R(5.2f, 5.2f).withCentre(centre));
    g.setColour(juce::Colours::white.withAlpha(0.15f));
    g.drawEllipse(R(5.2f, 5.2f).withCentre(centre.translated(0.0f, 0.3f)), 0.4f);
}

// Puts a screw inside each corner, moved by inset towards the middle. With top false only the
// lower two are drawn, for panels whose header strip fills the upper corners.
void cornerScrews(juce::Graphics& g, R area, float inset, bool top)
{
    int turn = 0;
    for (const auto corner : {area.getTopLeft(), area.getTopRight(), area.getBottomLeft(), area.getBottomRight()})
    {
        const bool upper = corner.y < area.getCentreY();
        const auto centre = juce::Point<float>(corner.x < area.getCentreX() ? corner.x + inset : corner.x - inset,
                                               upper ? corner.y + inset : corner.y - inset);
        if (top || !upper)
            PanelPainter::screw(g, centre, 2.6f, 0.4f + 0.9f * float(turn));
        // Counts skipped corners too, so the lower screws get the same values, 2.2 and 3.1,
        // whether or not the upper ones are drawn.
        ++turn;
    }
}
} // namespace

juce::Image BackgroundArt::render(int pageIndex, int scale)
{
    // At scale 2 this is 2104 x 1354 pixels. The format has no alpha, so the chassis has to cover
    // the whole area.
    juce::Image image(juce::Image::RGB, designWidth * scale, designHeight * scale, true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(float(scale)));
    const auto page = pageOf(pageIndex);

    paintChassis(g);
    for (const auto& panel : page.panels)
    {
        PanelPainter::raisedPanel(g, panel.area, 4.0f);
        // The strip sits 4 units inside the panel's left, top and right edges: the routing panel
        // at 168, 390 with width 274 gets one at 172, 394, 266 wide and 25 high. A height of 0
        // means no strip.
        if (panel.headerHeight > 0.0f)
            PanelPainter::headerStrip(
                g, R(panel.area.getX() + 4.0f, panel.area.getY() + 4.0f, panel.area.getWidth() - 8.0f, panel.headerHeight),
                2.5f);
    }
    // The fine brushing goes over chassis and panels alike; wells, glass and
    // legends are laid in smooth afterwards.
    PanelPainter::brush(image, image.getBounds(), 1000 + pageIndex, 2);

    // The bar's base colour is already there from paintChassis and has been brushed; this adds the
    // readout, the window button plate and the name on top.
    paintTitleBar(g);
    for (const auto& well : page.wells)
    {
        if (well.display)
            PanelPainter::displayWindow(g, well.area, 2.5f);
        else
            PanelPainter::recess(g, well.area, 2.5f, ArtworkPalette::well);
    }
    // Calling an empty std::function throws, and globalPage leaves this one unset.
    if (page.details)
        page.details(g);
    // Legends come last so that nothing drawn by details can cover them.
    for (const auto& legendText : page.legends)
        PanelPainter::engrave(g, legendText.text, legendText.area, legendText.height, legendText.justification, legend);
    return image;
}

// Fills the whole page first and then lays the title bar and tab channel over it, so the order of
// the fills matters.
void BackgroundArt::paintChassis(juce::Graphics& g)
{
    const float w = float(designWidth), h = float(designHeight);
    g.setGradientFill(juce::ColourGradient(chassis.brighter(0.04f), 0.0f, tabChannelBottom, chassis.darker(0.15f), 0.0f,
                                           h, false));
    g.fillRect(0.0f, 0.0f, w, h);
    g.setGradientFill(juce::ColourGradient(chassisDark.brighter(0.12f), 0.0f, 0.0f, chassisDark, 0.0f, titleBarHeight,
                                           false));
    g.fillRect(0.0f, 0.0f, w, titleBarHeight);
    // The tab channel the page buttons sit in.
    g.setColour(juce::Colour(0xff121110));
    g.fillRect(0.0f, titleBarHeight, w, tabChannelBottom - titleBarHeight);
    // A shadow that fades out over the channel's first 4 units, from 44 to 48, makes it look sunk
    // below the title bar.
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.6f), 0.0f, titleBarHeight,
                                           juce::Colours::transparentBlack, 0.0f, titleBarHeight + 4.0f, false));
    g.fillRect(0.0f, titleBarHeight, w, 4.0f);
    // Half a unit is one pixel at scale 2. The light lines lie just outside the channel, at 43.5
    // and 73, and the black one just inside its lower edge.
    g.setColour(juce::Colours::white.withAlpha(0.08f));
    g.fillRect(0.0f, titleBarHeight - 0.5f, w, 0.5f);
    g.fillRect(0.0f, tabChannelBottom, w, 0.5f);
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.fillRect(0.0f, tabChannelBottom - 0.5f, w, 0.5f);
    g.setColour(juce::Colours::black);
    g.drawRect(R(0.0f, 0.0f, w, h), 0.5f);
}

void BackgroundArt::paintTitleBar(juce::Graphics& g)
{
    // The status readout at the upper left and the plate of the window buttons.
    PanelPainter::displayWindow(g, R(8.0f, 10.0f, 358.0f, 28.0f), 3.0f);
    PanelPainter::recess(g, R(966.0f, 11.0f, 76.0f, 26.0f), 13.0f, juce::Colour(0xff141210));

    const juce::String name("VELORIX");
    auto font = PanelPainter::legendFont(19.0f);
    font.setExtraKerningFactor(0.42f);
    // Measures the name with its kerning included; the hairlines below are placed from this width.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, name, 0.0f, 0.0f);
    const float textWidth = glyphs.getBoundingBox(0, name.length(), true).getWidth();
    // Centred on x = 526, half of the 1052-unit page.
    const auto area = R(526.0f - 150.0f, 10.0f, 300.0f, 26.0f);
    // Kerning also follows the last letter; shift by half of it to centre the ink.
    const auto inkArea = area.translated(font.getExtraKerningFactor() * font.getHeight() * 0.5f, 0.0f);
    // Four layers, each over the last: a dark copy slightly higher, which gives the engraved edge,
    // then four faint amber copies around the name as a glow, then the gradient face.
    g.setFont(font);
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.drawText(name, inkArea.translated(0.0f, -0.6f), juce::Justification::centred, false);
    g.setColour(amber.withAlpha(0.16f));
    for (const auto offset : {juce::Point<float>(-0.8f, 0.0f), juce::Point<float>(0.8f, 0.0f),
                              juce::Point<float>(0.0f, -0.8f), juce::Point<float>(0.0f, 0.8f)})
        g.drawText(name, inkArea + offset, juce::Justification::centred, false);
    g.setGradientFill(juce::ColourGradient(amberBright, 0.0f, area.getY() + 6.0f, amber.darker(0.25f), 0.0f,
                                           area.getBottom() - 6.0f, false));
    g.drawText(name, inkArea, juce::Justification::centred, false);

    // Hairlines either side of the name.
    for (const float side : {-1.0f, 1.0f})
    {
        // With a text width of 200, the left line runs from 412 out to 342 and the right one from
        // 640 to 710.
        const float inner = 526.0f + side * (textWidth * 0.5f + 14.0f);
        const float outer = inner + side * 70.0f;
        g.setGradientFill(juce::ColourGradient(amber.withAlpha(0.7f), inner, 0.0f, amber.withAlpha(0.0f), outer, 0.0f,
                                               false));
        // On the left side outer is smaller than inner, so the two are sorted to keep the width
        // positive.
        g.fillRect(R::leftTopRightBottom(juce::jmin(inner, outer), 22.5f, juce::jmax(inner, outer), 23.3f));
    }
}

// Takes only x and width from area, which is why callers pass 0 for its top and height. Rows 0, 2,
// 4 and so on are darkened, and each row gets a line along its bottom edge.
void BackgroundArt::paintRowStripes(juce::Graphics& g, R area, float firstRowTop, float rowHeight, int rows)
{
    for (int row = 0; row < rows; ++row)
    {
        const auto stripe = R(area.getX(), firstRowTop + rowHeight * float(row), area.getWidth(), rowHeight);
        if (row % 2 == 0)
        {
            g.setColour(juce::Colours::black.withAlpha(0.16f));
            g.fillRect(stripe);
        }
        engravedLine(g, {stripe.getX(), stripe.getBottom(), stripe.getRight(), stripe.getBottom()});
    }
}

// Page 0 and any index without a case of its own give the edit page.
BackgroundArt::Page BackgroundArt::pageOf(int page)
{
    switch (page)
    {
    case 1:
        return footswitchPage();
    case 2:
        return midiPage();
    case 3:
        return cabinetsPage();
    case 4:
        return globalPage();
    case 5:
        return backupPage();
    case 6:
        return libraryPage();
    default:
        return editPage();
    }
}

BackgroundArt::Page BackgroundArt::editPage()
{
    Page page;
    page.panels = {
        {R(1.0f, 618.0f, 160.0f, 57.0f), 0.0f},    // under PRESET MANAGER
        {R(168.0f, 78.0f, 881.0f, 42.0f), 0.0f},   // preset name, arrows, SAVE, SAVE AS
        {R(168.0f, 265.0f, 881.0f, 120.0f), 0.0f}, // amplifier
        {R(168.0f, 390.0f, 274.0f, 285.0f), 25.0f}, // routing
        {R(445.0f, 390.0f, 606.0f, 285.0f), 23.0f}, // effect block
    };
    page.wells = {
        {R(0.0f, 73.5f, 163.0f, 543.0f), false}, // preset list
        {R(186.0f, 86.0f, 651.0f, 32.0f), true}, // preset name line
        {R(449.0f, 418.0f, 599.0f, 254.0f), false}, // effect parameters
    };
    page.legends = {
        {"AMPLIFIER", R(178.0f, 306.0f, 104.0f, 14.0f), 10.0f, juce::Justification::centred},
        {"IN", R(168.0f, 196.0f, 18.0f, 10.0f), 6.5f, juce::Justification::centred},
        {"OUT", R(1028.0f, 196.0f, 22.0f, 10.0f), 6.5f, juce::Justification::centred},
    };
    // Captures nothing, so it can be called after this builder has returned. The bay is painted
    // here rather than listed as a panel, which keeps it free of brushing; the IN and OUT legends
    // lie inside it and show because they are engraved afterwards.
    page.details = [](juce::Graphics& g) {
        // The signal-chain bay: a slightly lighter floor so the signal line reads.
        PanelPainter::raisedPanel(g, R(168.0f, 124.0f, 881.0f, 137.0f), 4.0f);
        PanelPainter::recess(g, R(172.0f, 128.0f, 873.0f, 129.0f), 3.0f, juce::Colour(0xff36322d));
        jack(g, {177.0f, 216.0f});
        jack(g, {1039.0f, 216.0f});
        // Amplifier: a rule under its legend and screws in the corners.
        g.setColour(amber.withAlpha(0.6f));
        // Centred on x = 230, like the AMPLIFIER legend above it.
        g.fillRect(R(196.0f, 323.0f, 68.0f, 0.8f));
        // Repeats the amplifier panel's rectangle from the list above; the two must change
        // together.
        cornerScrews(g, R(168.0f, 265.0f, 881.0f, 120.0f), 7.0f, true);

        // Routing: striped rows, each option button in its own slot.
        paintRowStripes(g, R(172.0f, 0.0f, 266.0f, 0.0f), routingTop, routingRowHeight, 14);
        for (int r = 0; r < 14; ++r)
        {
            const auto& row = routingRows[r];
            // Whole-number division drops the remainder: two options in 105 units are 52 wide
            // each, three with inset 2 are 33.
            const int width = (105 - 2 * row.inset) / row.options;
            const float y = routingTop + routingRowHeight * float(r);
            for (int k = 0; k < row.options; ++k)
            {
                const float x = float(328 + row.inset + row.shift + k * width);
                // The slot leaves 1 unit free on either side, and 2.5 above and below its height
                // of 13 fill the 18-unit row.
                PanelPainter::recess(g, R(x + 1.0f, y + 2.5f, float(width) - 2.0f, 13.0f), 2.0f, well);
            }
        }
    };
    return page;
}

BackgroundArt::Page BackgroundArt::footswitchPage()
{
    Page page;
    page.panels = {
        {R(396.0f, 94.0f, 356.0f, 28.0f), 0.0f},   // legend
        {R(24.0f, 142.0f, 1020.0f, 112.0f), 28.0f}, // switch modes and presets
        {R(24.0f, 256.0f, 1020.0f, 408.0f), 0.0f},  // block assignment grid
    };
    // Three rows of twelve wells, the first at x = 113 and the last at 960, all below the header
    // strip that ends at 174.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 12; ++column)
            page.wells.push_back({R(113.0f + 77.0f * float(column), 177.0f + 26.0f * float(row), 54.0f, 21.0f), true});
    page.details = [](juce::Graphics& g) {
        // Samples of the three assignment states for the legend panel, at x = 405, 517 and 629.
        for (int state = 0; state < 3; ++state)
            ControlArt::assignBlock(g, R(405.0f + 112.0f * float(state), 100.0f, 16.0f, 16.0f), state);
        // Nineteen rows of 21 end at 658, which is also where the vertical lines below stop.
        paintRowStripes(g, R(28.0f, 0.0f, 1012.0f, 0.0f), 259.0f, 21.0f, 19);
        // Twelve columns need thirteen edges, hence the <=. Each line runs 2 units left of its
        // column's wells, in one piece for the switch rows and another for the grid.
        for (int column = 0; column <= 12; ++column)
        {
            const float x = 113.0f + 77.0f * float(column) - 2.0f;
            engravedLine(g, {x, 176.0f, x, 251.0f});
            engravedLine(g, {x, 259.0f, x, 658.0f});
        }
    };
    return page;
}

BackgroundArt::Page BackgroundArt::midiPage()
{
    Page page;
    page.panels.push_back({R(350.0f, 110.0f, 350.0f, 30.0f), 0.0f});
    for (int column = 0; column < 3; ++column)
    {
        const float x = 301.0f * float(column);
        // The third column has one row fewer. The details function captures nothing and works the
        // count out again, so both places must agree.
        const int rows = column == 2 ? 12 : 13;
        page.panels.push_back({R(96.0f + x, 158.0f, 268.0f, 394.0f), 24.0f});
        for (int row = 0; row < rows; ++row)
            page.wells.push_back({R(277.0f + x, 197.0f + 27.0f * float(row), 50.0f, 20.0f), true});
        page.legends.push_back({"CONTROL", R(108.0f + x, 162.0f, 150.0f, 24.0f), 8.0f, juce::Justification::centredLeft});
        page.legends.push_back({"CC", R(277.0f + x, 162.0f, 50.0f, 24.0f), 8.0f, juce::Justification::centred});
        page.legends.push_back({"-  +", R(324.0f + x, 162.0f, 32.0f, 24.0f), 8.0f, juce::Justification::centred});
    }
    page.details = [](juce::Graphics& g) {
        for (int column = 0; column < 3; ++column)
            paintRowStripes(g, R(100.0f + 301.0f * float(column), 0.0f, 260.0f, 0.0f), 193.0f, 27.0f,
                            column == 2 ? 12 : 13);
    };
    return page;
}

BackgroundArt::Page BackgroundArt::cabinetsPage()
{
    Page page;
    for (const float x : {208.0f, 557.0f})
    {
        page.panels.push_back({R(x, 136.0f, 286.0f, 474.0f), 26.0f});
        // Wells of 20 in rows of 27 leave 7 units, split evenly by starting the stripes at 166.5,
        // 3.5 above the first well.
        for (int row = 0; row < 16; ++row)
            page.wells.push_back({R(x + 102.0f, 170.0f + 27.0f * float(row), 173.0f, 20.0f), true});
    }
    page.legends.push_back({"USER CABINETS", R(326.0f, 96.0f, 400.0f, 24.0f), 14.0f, juce::Justification::centred});
    page.details = [](juce::Graphics& g) {
        for (const float x : {208.0f, 557.0f})
            paintRowStripes(g, R(x + 4.0f, 0.0f, 278.0f, 0.0f), 166.5f, 27.0f, 16);
        g.setColour(amber.withAlpha(0.6f));
        g.fillRect(R(466.0f, 121.0f, 120.0f, 0.8f));
    };
    return page;
}

BackgroundArt::Page BackgroundArt::globalPage()
{
    Page page;
    // Sections in two columns; each title label sits in its panel's strip.
    const float left = 30.0f, leftWidth = 470.0f, right = 540.0f, rightWidth = 490.0f;
    // Tops and bottoms pair up by index, and each section starts 4 units below the one before: the
    // first ends at 273, the second begins at 277.
    const float leftTops[] = {94.0f, 277.0f, 422.0f, 496.0f, 570.0f};
    const float leftBottoms[] = {273.0f, 418.0f, 492.0f, 566.0f, 672.0f};
    for (int i = 0; i < 5; ++i)
        page.panels.push_back({R(left, leftTops[i], leftWidth, leftBottoms[i] - leftTops[i]), 20.0f});
    const float rightTops[] = {94.0f, 190.0f, 287.0f, 383.0f};
    const float rightBottoms[] = {186.0f, 283.0f, 379.0f, 477.0f};
    for (int i = 0; i < 4; ++i)
        page.panels.push_back({R(right, rightTops[i], rightWidth, rightBottoms[i] - rightTops[i]), 20.0f});
    // Two rows of paired panels carry the right column on. The left one ends at 788 and the other
    // spans 792 to 1030, so the gap is again 4 and the outer edge matches the wide panels.
    for (const float top : {481.0f, 578.0f})
    {
        page.panels.push_back({R(right, top, 248.0f, 93.0f), 20.0f});
        page.panels.push_back({R(792.0f, top, 238.0f, 93.0f), 20.0f});
    }
    return page;
}

BackgroundArt::Page BackgroundArt::backupPage()
{
    Page page;
    page.panels = {
        {R(290.0f, 226.0f, 200.0f, 206.0f), 36.0f}, // restore
        {R(566.0f, 226.0f, 200.0f, 206.0f), 36.0f}, // backup
    };
    // Only the lower screws: the header strip covers y = 230 to 266, and upper ones would land on
    // it at 233.
    page.details = [](juce::Graphics& g) {
        cornerScrews(g, R(290.0f, 226.0f, 200.0f, 206.0f), 7.0f, false);
        cornerScrews(g, R(566.0f, 226.0f, 200.0f, 206.0f), 7.0f, false);
    };
    return page;
}
} // namespace Velorix

namespace Velorix
{
// Takes its places from LibraryPageLayout instead of writing them out here, so a change to that
// layout moves the artwork too once the images are drawn again.
BackgroundArt::Page BackgroundArt::libraryPage()
{
    using namespace LibraryPageLayout;
    const auto title = float(titleHeight);
    Page page;
    for (const auto& panel : {collectionsPanel, presetsPanel, slotsPanel})
        page.panels.push_back({panel.toFloat(), title});
    // Lists get plain wells, while the search, tags and note fields get display glass.
    for (const auto& list : {collections, table, slots})
        page.wells.push_back({wellAround(list).toFloat(), false});
    for (const auto& field : {search, tags, note})
        page.wells.push_back({wellAround(field).toFloat(), true});
    const auto left = juce::Justification::centredLeft;
    page.legends = {
        {"COLLECTIONS", collectionsTitle.toFloat(), 8.0f, left},
        {"SEARCH", searchCaption.toFloat(), 8.0f, left},
        {"UNIT SLOTS", slotsTitle.toFloat(), 8.0f, left},
        {"TAGS", tagsCaption.toFloat(), 8.0f, left},
        {"NOTE", noteCaption.toFloat().withHeight(22.0f), 8.0f, left},
    };
    page.details = [](juce::Graphics& g)
    {
        // A rule between the table and the selected preset's details.
        const float y = float(details.getY()) - 3.0f;
        // Inside this function, details and table are the rectangles of LibraryPageLayout, not the
        // member being assigned. The line lies 3 units above the details area and spans the
        // table's width.
        engravedLine(g, {float(table.getX()), y, float(table.getRight()), y});
    };
    return page;
}
} // namespace Velorix

/*
 * Builds EffectParameters panels, lays them out and checks where the knobs, menus, labels and
 * response curve land. Most tests fill a panel through build(), which turns a block's layout table
 * into places; the rest add widgets by hand to pin down single distances. Geometry is read back
 * through getLines(), whose places hold pointers to the child components, so layOut() has to run
 * before bounds mean anything. expectPlacesInOrder() holds the rules for a panel in general, while
 * the tests add exact pixel values, the stepping of the arrows and the placing of the curve.
 */
#include "BlockLayouts.h"
#include "EffectParameters.h"
#include "LayoutProperties.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Velorix;
using namespace Velorix::Testing;

namespace
{
// Fills the panel from a block's table the way the edit page does, with
// the widgets only (no service).
void build(EffectParameters& panel, int32_t block)
{
    // Clearing first lets a test build one panel again for another block. A block without a table
    // then adds nothing, yet layOut() still runs below and brings the panel to its empty size.
    panel.clear();
    if (const auto* layout = blockLayout(block))
        for (const auto& group : layout->groups)
        {
            // One line per group of the table. The line indexes used in the tests, such as
            // getLines()[3] for the echo, are therefore group indexes.
            panel.startNewLine();
            for (const auto& row : group)
            {
                // A row may carry no label; it becomes an empty string. The order of the branches
                // matters: an empty row is settled first, and parameter 13 comes before the menu
                // kinds, so it gets the cabinet selector whatever menu or knob kind its row has.
                const juce::String label(row.label != nullptr ? row.label : "");
                if (row.kind == LayoutEmpty)
                    panel.addEmpty();
                else if (row.paramId == 13)
                    panel.addCabinetSelector(label);
                else if (row.kind == LayoutMenu)
                    panel.addMenu(label, true);
                else if (row.kind == LayoutIntMenu)
                    panel.addIntMenu(label, true);
                else if (row.kind == LayoutTempoMenu)
                    panel.addShortMenu(label, true);
                else
                    panel.addKnob(label);
            }
        }
    // Runs once after the last row, since the tests read bounds and panel size straight after
    // build().
    panel.layOut();
}

juce::String captionOf(const EffectParameters::PanelPlace& place)
{
    auto* caption = dynamic_cast<SimpleLabel*>(place.caption);
    return caption != nullptr ? caption->getText() : juce::String("<none>");
}

// Turns the kinds into plain ints so that a whole line can be compared with one vector: a knob
// counts as 1 and a menu as 2, so five knobs are std::vector<int>(5, 1).
std::vector<int> kindsOf(const EffectParameters::Line& line)
{
    std::vector<int> kinds;
    for (const auto& place : line)
        kinds.push_back(place.kind);
    return kinds;
}

// Every name label and caption lies behind the control of its place.
void expectCaptionsBehind(const EffectParameters& panel)
{
    // JUCE paints children in index order, so a lower index means further back. The caption must
    // have the lower index, or it would be drawn over its control where the two overlap.
    for (const auto& line : panel.getLines())
        for (const auto& place : line)
        {
            if (place.caption != nullptr)
            {
                EXPECT_LT(panel.getIndexOfChildComponent(place.caption), panel.getIndexOfChildComponent(place.control))
                    << captionOf(place);
            }
        }
}

// What a panel must look like, whatever its lines hold: a knob's value label
// over it and its name label under it, centred on it; a menu right of its
// caption and level with it, its arrows inside its right end; the controls
// of a line left to right, menus beside knobs within the knobs' height; each
// line below the one before; no two controls and no two labels overlapping;
// nothing wider than the panel.
void expectPlacesInOrder(const EffectParameters& panel)
{
    // These two gather the parts of the whole panel for the overlap checks at the end; the
    // variables inside the loop start afresh with each line.
    std::vector<Part> controls, labels;
    // The bottom of the last line that had anything in it. The next such line must not start above
    // it.
    int lineTop = 0;
    for (const auto& line : panel.getLines())
    {
        // Holds the line's controls in the order of their places, which the left-to-right check
        // below relies on.
        std::vector<Part> lineControls;
        juce::Rectangle<int> knobSpan, lineArea;
        const auto extendLine = [&lineArea](const Part& part)
        { lineArea = lineArea.isEmpty() ? part.bounds : lineArea.getUnion(part.bounds); };
        for (const auto& place : line)
        {
            // An empty place has no control. It is passed over here, so its gap shows up only as a
            // larger distance between its neighbours.
            if (place.control == nullptr)
                continue;
            const std::string name = captionOf(place).toStdString();
            // A copy that can be changed, because a knob's box is trimmed below. The caption is
            // dereferenced without a check: a place with a control must have a caption too.
            Part control = partOf(*place.control, name);
            const Part caption = partOf(*place.caption, name + " caption");
            // The meaning of `secondary` depends on the kind: for a knob it is the value label
            // above, for a menu the left arrow.
            if (place.kind == EffectParameters::KnobPlace)
            {
                const Part value = partOf(*place.secondary, name + " value");
                // y grows downwards, so the value label has the smaller centre and the name label
                // the larger one.
                EXPECT_LT(value.bounds.getCentreY(), control.bounds.getCentreY()) << value;
                EXPECT_GT(caption.bounds.getCentreY(), control.bounds.getCentreY()) << caption;
                // The labels' middles lie 2 px left of the knob's.
                expectUnder(value, control, 2);
                expectUnder(caption, control, 2);
                labels.push_back(value);
                extendLine(value);
                // Taken before the box is trimmed, so the span covers the knobs' full height. It
                // starts empty, and getUnion() ignores an empty rectangle, so the first knob sets
                // it.
                knobSpan = knobSpan.getUnion(control.bounds);
                // A knob's box reaches one pixel past its line into the
                // next; allow that pixel, nothing more.
                control.bounds.removeFromBottom(1);
            }
            else
            {
                expectLeftOf(caption, control);
                expectLevel(caption, control);
                // A menu may come without arrows, as the cabinet selector does. Then `secondary`
                // is null as well and must not be dereferenced.
                if (place.nextButton != nullptr)
                {
                    const Part left = partOf(*place.secondary, name + " left"),
                               right = partOf(*place.nextButton, name + " right");
                    expectRow({left, right});
                    for (const auto& arrow : {left, right})
                    {
                        // Being inside the menu is not enough: the arrow must also start right of
                        // the menu's middle.
                        EXPECT_TRUE(control.bounds.contains(arrow.bounds)) << arrow << " / " << control;
                        EXPECT_GT(arrow.bounds.getX(), control.bounds.getCentreX()) << arrow << " / " << control;
                    }
                }
            }
            labels.push_back(caption);
            lineControls.push_back(control);
            // For a knob this is the trimmed box. With the full one the line would end a pixel
            // lower, and the line below would be reported as overlapping it.
            extendLine(control);
            extendLine(caption);
        }
        // Starts at 1 to compare neighbours, so a line with one control or none has nothing to
        // compare.
        for (size_t i = 1; i < lineControls.size(); ++i)
            expectLeftOf(lineControls[i - 1], lineControls[i]);
        for (const auto& control : lineControls)
        {
            // Without a knob in the line there is no height to keep within, and the menus are not
            // tested against one.
            if (!knobSpan.isEmpty())
            {
                EXPECT_TRUE(knobSpan.getVerticalRange().contains(control.bounds.getVerticalRange())) << control;
            }
        }
        // A line of nothing but empty places has no area; it leaves lineTop as it was.
        if (!lineArea.isEmpty())
        {
            // Equal is allowed: a line may start exactly where the one above ends.
            EXPECT_GE(lineArea.getY(), lineTop) << "a line overlaps the one above";
            lineTop = lineArea.getBottom();
        }
        controls.insert(controls.end(), lineControls.begin(), lineControls.end());
    }
    // Controls and labels are compared among themselves, not with each other, so a label that
    // reaches over its own control is not reported here.
    expectApart(controls);
    expectApart(labels);
    expectInside({0, 0, EffectParameters::panelWidth, panel.getHeight()}, controls);
    expectInside({0, 0, EffectParameters::panelWidth, panel.getHeight()}, labels);
}
} // namespace

TEST(EffectParametersTest, CabinetBlockHasTheSelectorAndOneLineOfFiveKnobs)
{
    EffectParameters panel;
    build(panel, CabinetBlock);
    const auto& lines = panel.getLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(kindsOf(lines[0]), std::vector<int>{2});
    EXPECT_EQ(kindsOf(lines[1]), std::vector<int>{2});
    EXPECT_EQ(kindsOf(lines[2]), std::vector<int>(5, 1));

    const auto& selector = lines[1][0];
    EXPECT_EQ(captionOf(selector), "Cabinet:");
    EXPECT_EQ(selector.nextButton, nullptr);
    EXPECT_EQ(selector.secondary, nullptr);
    ASSERT_NE(dynamic_cast<ParameterPopupMenu*>(selector.control), nullptr);
    EXPECT_EQ(dynamic_cast<ParameterMenu*>(selector.control), nullptr) << "the selector is a plain read-out";

    const auto& enable = lines[0][0];
    EXPECT_EQ(captionOf(enable), "Enable:");
    EXPECT_NE(enable.nextButton, nullptr);

    const char* const names[] = {"Level", "Bottom", "Air", "Rolloff", "Peak Q"};
    std::vector<Part> knobs, values, captions;
    for (size_t i = 0; i < 5; ++i)
    {
        const auto& knob = lines[2][i];
        EXPECT_EQ(captionOf(knob), names[i]);
        EXPECT_NE(dynamic_cast<ParameterKnob*>(knob.control), nullptr);
        EXPECT_NE(dynamic_cast<ParameterLabel*>(knob.secondary), nullptr);
        knobs.push_back(partOf(*knob.control, names[i]));
        values.push_back(partOf(*knob.secondary, names[i]));
        captions.push_back(partOf(*knob.caption, names[i]));
    }
    // Knobs, value labels and captions are three rows of their own; each has to be evenly spaced
    // by itself.
    for (const auto* row : {&knobs, &values, &captions})
        expectEvenlySpaced(*row);
    // The knobs' line follows the two menu lines.
    EXPECT_EQ(values[0].bounds.getY(), EffectParameters::firstLineTop + 2 * EffectParameters::menuLineHeight);
    expectPlacesInOrder(panel);
    expectCaptionsBehind(panel);
    // The knob line starts at 2 + 2 * 33 = 68. It reaches 17 + 78 = 95 px down, one more than the
    // 94 px of a knob line, which gives 163.
    EXPECT_EQ(panel.getHeight(), 68 + 17 + 78) << "the lowest child's bottom";
    // Five knobs stand 87 px apart from x = 40, so the last starts at 40 + 4 * 87 = 388 and the
    // panel ends 73 px further, at 461.
    EXPECT_EQ(panel.getWidth(), 40 + 87 * 4 + 73);
}

TEST(EffectParametersTest, MenusBesideKnobsAreLoweredAndFollowTheKnobs)
{
    EffectParameters panel;
    const auto first = panel.addKnob("Drive");
    const auto second = panel.addKnob("Tone");
    auto* menu = panel.addMenu("Type", true);
    panel.startNewLine();
    auto* tempo = panel.addShortMenu("Tempo", false);
    panel.layOut();

    ASSERT_EQ(panel.getLines().size(), 2u) << "the first place opens a line by itself";
    // The first knob stands at 40 and the next one 87 px on, at 127.
    EXPECT_EQ(first.knob->getX(), 40);
    EXPECT_EQ(second.knob->getX(), 127);
    // The menu's place follows two knob places (86 px each for menus), 30 px
    // lower than the knobs' line.
    const auto& menuPlace = panel.getLines()[0][2];
    EXPECT_EQ(menuPlace.control, menu);
    EXPECT_EQ(menuPlace.caption->getPosition(), juce::Point<int>(172, EffectParameters::firstLineTop + 30));
    expectLeftOf(partOf(*second.knob, "Tone"), partOf(*menu, "Type"));

    // A line of menus only is 33 px below a knob line's 94.
    const auto& tempoPlace = panel.getLines()[1][0];
    EXPECT_EQ(tempoPlace.control, tempo);
    EXPECT_EQ(tempoPlace.caption->getPosition(),
              juce::Point<int>(0, EffectParameters::firstLineTop + EffectParameters::knobLineHeight));
    EXPECT_LT(tempo->getWidth(), menu->getWidth()) << "a short menu";
    EXPECT_EQ(tempoPlace.nextButton, nullptr) << "no arrows asked for";
    // The second line starts at 2 + 94 = 96, and the lowest child ends 30 px below that.
    EXPECT_EQ(panel.getHeight(), 126);
    expectPlacesInOrder(panel);
    expectCaptionsBehind(panel);
}

TEST(EffectParametersTest, LinesStackByTheirKind)
{
    struct Case
    {
        int32_t block;
        std::vector<int> knobXs; // of the second line
        int height;
    };
    // A menu line moves the next line down by 33 px and a knob line by 94, starting from 2. The
    // last knob line then reaches 95 px below its own top, so the gate's panel is 162 + 95 = 257
    // px high.
    const Case cases[] = {
        // The graphic EQ's empty place leaves one knob's gap before "Level".
        {GraphicEQBlock, {40, 127, 214, 301, 475}, 129 + 95},
        // menu, knobs, menu, knobs: lines at 2, 35, 129, 162
        {GateBlock, {40, 127, 214, 301}, 162 + 95},
    };
    for (const auto& c : cases)
    {
        EffectParameters panel;
        build(panel, c.block);
        std::vector<int> xs;
        // Places without a control are left out, so the graphic EQ's gap appears as the jump from
        // 301 to 475, two steps of 87.
        for (const auto& place : panel.getLines()[1])
            if (place.control != nullptr)
                xs.push_back(place.control->getX());
        EXPECT_EQ(xs, c.knobXs) << c.block;
        EXPECT_EQ(panel.getHeight(), c.height) << c.block;
    }

    // The echo's tempo menus are short, after four knobs, in the fourth line
    // (menus at 2 and 35, knobs at 68, then 162).
    EffectParameters panel;
    build(panel, DelayBlock);
    // The fifth place of the fourth line. The short menu's x counts 87 px for each of the four
    // knobs before it, giving 348, whereas the full menu in the test above counts 86. Its y is 162
    // + 30 = 192.
    const auto& tempo = panel.getLines()[3][4];
    EXPECT_EQ(tempo.kind, EffectParameters::ShortMenuPlace);
    EXPECT_EQ(tempo.caption->getPosition(), juce::Point<int>(4 * 87, 162 + 30));
    EXPECT_NE(tempo.nextButton, nullptr);
}

TEST(EffectParametersTest, EveryBlocksPanelKeepsItsPlacesInOrderAndApart)
{
    for (const int32_t block : blockTypesWithLayout())
    {
        // The checks fail inside shared helpers, so the trace is what tells which block was being
        // built.
        SCOPED_TRACE(block);
        EffectParameters panel;
        build(panel, block);
        // A panel without lines would pass the checks below without testing anything.
        ASSERT_FALSE(panel.getLines().empty());
        expectPlacesInOrder(panel);
    }
}

TEST(EffectParametersTest, BlocksWithoutTableGiveAnEmptyPanel)
{
    EffectParameters panel;
    // Filled first, so that the emptiness found below has to come from build() clearing the panel.
    build(panel, AmpBlock);
    EXPECT_GT(panel.getNumChildComponents(), 0);
    for (const int32_t block : {0, 20, 21, 22, 24})
    {
        build(panel, block);
        EXPECT_EQ(panel.getNumChildComponents(), 0) << block;
        EXPECT_TRUE(panel.getLines().empty()) << block;
        // An empty panel measures 1 x 1, not 0 x 0.
        EXPECT_EQ(panel.getBounds().getWidth(), 1) << block;
        EXPECT_EQ(panel.getBounds().getHeight(), 1) << block;
    }
}

TEST(EffectParametersTest, ArrowsStepTheirMenu)
{
    EffectParameters panel;
    auto* menu = panel.addIntMenu("Voices", true);
    panel.layOut();
    ParameterWidgetInfo info;
    // Voices run from 1 to 4, and starting at 2 leaves room for a step either way.
    info.minimum = 1.0;
    info.maximum = 4.0;
    menu->setParameterInfo(&info);
    menu->setValue(2.0);
    std::vector<double> sent;
    // Connected after setValue(), so the list holds what the arrows send and nothing from the
    // setup.
    menu->valueChanged = [&sent](double v) { sent.push_back(v); };

    const auto& place = panel.getLines()[0][0];
    auto* left = dynamic_cast<SimpleImageButton*>(place.secondary);
    auto* right = dynamic_cast<SimpleImageButton*>(place.nextButton);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    left->onClick();
    right->onClick();
    // Both steps start from 2: left sends 1 and right sends 3. Had the first click moved the
    // menu's own value to 1, the second would have sent 2. The new value is reported, and showing
    // it is left to whoever listens.
    EXPECT_EQ(sent, (std::vector<double>{1.0, 3.0}));
}

TEST(EffectParametersTest, EqBlocksCurveSitsBesideTheControlsWithinTheViewport)
{
    // The edit page's viewport over the panel: 597 x 254.
    const juce::Rectangle<int> viewport{0, 0, 597, 254};
    for (const int32_t block : {15, 16, 17, 18, 19})
    {
        SCOPED_TRACE(block);
        EffectParameters panel;
        build(panel, block);
        auto* curve = panel.addResponseCurve();
        // build() has already laid the panel out, but the curve came afterwards and gets its place
        // from this second pass.
        panel.layOut();
        const auto bounds = curve->getBounds();
        EXPECT_TRUE(viewport.contains(bounds)) << bounds.toString();
        EXPECT_GE(bounds.getWidth(), EffectParameters::curveMinimumWidth);
        EXPECT_GE(bounds.getHeight(), EffectParameters::curveMinimumHeight);
        for (auto* child : panel.getChildren())
        {
            if (child != curve)
            {
                // Rectangles that merely share an edge do not intersect, so the curve may touch a
                // neighbour.
                EXPECT_FALSE(child->getBounds().intersects(bounds)) << child->getBounds().toString();
            }
        }
    }
}

TEST(EffectParametersTest, CurvePlaceFollowsTheLinesWidths)
{
    using Extent = EffectParameters::LineExtent;
    // Each extent is a line's top, bottom and right edge; `expected` is x, y, width and height.
    struct Case
    {
        const char* name;
        std::vector<Extent> lines;
        juce::Rectangle<int> expected;
    };
    // The curve starts 14 px right of the widest line beside it and ends at x = 590. In the first
    // case that is 287 + 14 = 301, leaving 289. In the second the line reaching 548 leaves too
    // little, so the curve sits beside the last line, from 129 + 4 = 133 to that line's bottom at
    // 223. In the third no line leaves room, so it goes 4 px below them, at 100, from x = 14 with
    // the full 576 px and a height of 110.
    const Case cases[] = {
        {"beside every line", {{2, 35, 268}, {35, 68, 268}, {68, 162, 287}}, {301, 2, 289, 160}},
        {"beside the last lines only", {{2, 35, 268}, {35, 129, 548}, {129, 223, 287}}, {301, 133, 289, 90}},
        {"below when no line leaves room", {{2, 96, 548}}, {14, 100, 576, 110}},
        {"alone in an empty panel", {}, {14, 2, 576, 110}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EffectParameters::responseCurveBounds(c.lines), c.expected) << c.name;
}

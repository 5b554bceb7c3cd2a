/*
 * Drives the knob, label and menu widgets by calling their mouse, key and setter methods directly
 * with made-up events. Most tests hand a widget its description with setParameterInfo, give it a
 * value with setValue, send input and read the outcome from a Reports object hooked to
 * valueChanged. A knob shows a dragged value at once, while labels and menus only report it and
 * keep their text until setValue is called again. Typed text has its effect later, so those tests
 * run the message loop before looking.
 */
#include "MessagePump.h"
#include "FilmStripKnob.h"
#include "ImageIds.h"
#include "ImagePackResource.h"
#include "ImageRegistry.h"
#include "ParameterIntMenu.h"
#include "ParameterKnob.h"
#include "ParameterLabel.h"
#include "ParameterMenu.h"
#include "ParameterWidgetInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Velorix;

namespace
{
// A mouse event at `at` of a press at `pressedAt`, in `component`'s space.
juce::MouseEvent mouseAt(juce::Component& component, juce::Point<float> pressedAt, juce::Point<float> at,
                         juce::ModifierKeys mods = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier))
{
    const auto now = juce::Time::getCurrentTime();
    // The press position goes along with the event, so a widget can measure how far the mouse has
    // moved. The last argument, the dragged flag, is set once the two points differ.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, pressedAt, now, 1, at != pressedAt);
}

// Presses at (30, 40) and drags `distance` pixels down (negative: up).
void drag(juce::Component& component, int distance, bool shift = false)
{
    juce::ModifierKeys mods(juce::ModifierKeys::leftButtonModifier | (shift ? juce::ModifierKeys::shiftModifier : 0));
    const juce::Point<float> press(30.0f, 40.0f);
    // One press and one move, with no release: a widget that reports on moves yields exactly one
    // report per call, which the size checks in the tests rely on. The next call's press starts a
    // new drag.
    component.mouseDown(mouseAt(component, press, press, mods));
    component.mouseDrag(mouseAt(component, press, press.translated(0.0f, float(distance)), mods));
}

// The text editor hands Return, Escape and focus loss on asynchronously.
void pumpMessages()
{
    Testing::pumpMessages(20);
}

ParameterWidgetInfo rangeInfo(double minimum, double maximum, double step, const juce::String& unit = {})
{
    ParameterWidgetInfo info;
    info.minimum = minimum;
    info.maximum = maximum;
    info.step = step;
    info.unitText = unit;
    return info;
}

juce::String labelOf(double value)
{
    return "v" + juce::String(juce::roundToInt(value));
}

ParameterWidgetInfo choiceInfo(std::vector<double> values)
{
    ParameterWidgetInfo info;
    for (double v : values)
        info.choices.push_back({labelOf(v), v});
    info.isChoice = true;
    return info;
}

// Collects what a widget reports.
struct Reports
{
    std::vector<double> values;
    void attach(iParameterWidget& widget)
    {
        // The callback points at this object, so it has to stay in place for as long as the widget
        // may report.
        widget.valueChanged = [this](double v) { values.push_back(v); };
    }
};
} // namespace

TEST(ParameterWidgetsTest, KnobFrameFollowsTheValueWithinTheRange)
{
    FilmStripKnob knob;
    // One column of 99 rows, so a frame is 10 x 12 pixels and frame n starts at y = 12 * n.
    knob.setImage(juce::Image(juce::Image::ARGB, 10, 12 * 99, true), 1, 99);
    knob.setRange(0.0, 10.0);
    EXPECT_EQ(knob.getFrameCount(), 99);
    struct Case
    {
        double value;
        int frame;
    };
    // The expected frame is the position in the range times 98, plus a half, rounded down. 5.0
    // gives 49.5 and so frame 49; 0.05 gives 0.99 and stays on frame 0, while 0.06 gives 1.088 and
    // reaches frame 1. Values outside the range use the end frames.
    for (const Case c : {Case{0.0, 0}, {5.0, 49}, {10.0, 98}, {11.0, 98}, {-1.0, 0}, {0.05, 0}, {0.06, 1}})
    {
        knob.setValue(c.value);
        EXPECT_EQ(knob.frameForValue(c.value), c.frame) << c.value;
        EXPECT_EQ(knob.getSourceRectangle(), juce::Rectangle<int>(0, 12 * c.frame, 10, 12)) << c.value;
    }

    // A grid is read row by row: 2 columns x 3 rows, the last frame at the
    // bottom right.
    knob.setImage(juce::Image(juce::Image::ARGB, 20, 30, true), 2, 3);
    EXPECT_EQ(knob.getFrameCount(), 6);
    // The last frame, 5, lies in column 5 % 2 = 1 and row 5 / 2 = 2, hence x = 10 and y = 20.
    knob.setValue(10.0);
    EXPECT_EQ(knob.getSourceRectangle(), juce::Rectangle<int>(10, 20, 10, 10));
    knob.setValue(4.0); // 5 * 0.4 + 0.5 = 2.5: frame 2, first column of the second row
    EXPECT_EQ(knob.getSourceRectangle(), juce::Rectangle<int>(0, 10, 10, 10));

    // No range: the first frame, and a drag picks nothing.
    knob.setRange(3.0, 3.0);
    knob.setValue(3.0);
    EXPECT_EQ(knob.getSourceRectangle(), juce::Rectangle<int>(0, 0, 10, 10));
    int drags = 0;
    knob.onValueChange = [&drags] { ++drags; };
    drag(knob, -50);
    EXPECT_EQ(drags, 0);
}

TEST(ParameterWidgetsTest, KnobFrameIsFittedAndCentred)
{
    FilmStripKnob knob;
    // A frame is 146 x 156 pixels. It is scaled by the smaller of width / 146 and height / 156,
    // and the space left over is halved: at 100 x 78 the scale is 0.5, the picture is 73 wide, and
    // x is (100 - 73) / 2 = 13.5.
    knob.setImage(juce::Image(juce::Image::ARGB, 146, 156 * 99, true), 1, 99);
    struct Case
    {
        int width, height;
        juce::Rectangle<float> drawn;
    };
    const Case cases[] = {
        {73, 78, {0.0f, 0.0f, 73.0f, 78.0f}},
        {100, 78, {13.5f, 0.0f, 73.0f, 78.0f}}, // too wide: full height, centred across
        {73, 100, {0.0f, 11.0f, 73.0f, 78.0f}}, // too tall: full width, centred down
        {146, 312, {0.0f, 78.0f, 146.0f, 156.0f}},
    };
    for (const auto& c : cases)
    {
        knob.setSize(c.width, c.height);
        const auto drawn = knob.drawnRectangle();
        EXPECT_NEAR(drawn.getX(), c.drawn.getX(), 0.01) << c.width << "x" << c.height;
        EXPECT_NEAR(drawn.getY(), c.drawn.getY(), 0.01) << c.width << "x" << c.height;
        EXPECT_NEAR(drawn.getWidth(), c.drawn.getWidth(), 0.01) << c.width << "x" << c.height;
        EXPECT_NEAR(drawn.getHeight(), c.drawn.getHeight(), 0.01) << c.width << "x" << c.height;
    }
}

TEST(ParameterWidgetsTest, KnobFilmIsTakenAtTheDetailItIsDrawnAt)
{
    loadImagePack(builtInImagePackReader());
    {
        // The inner block destroys the knob and the local image before the pack is released below.
        FilmStripKnob knob;
        knob.setFilm(ImageId::mainDialFilm, 1, 99, 99);
        knob.setSize(83, 83);
        knob.setValue(0.5);
        const auto full = getImage(ImageId::mainDialFilm);
        // The scale goes up and then below where it began, so a film kept from an earlier, sharper
        // drawing would show up as a wrong frame size.
        for (const float scale : {1.0f, 2.0f, 0.75f})
        {
            const auto drawn = knob.createComponentSnapshot(knob.getLocalBounds(), true, scale);
            const int detail = ImageRegistry::detailFor(scale);
            // Multiplying before dividing keeps the whole-number arithmetic from losing the
            // fraction detail / fullDetail.
            EXPECT_EQ(knob.getFrameWidth(), full.getWidth() * detail / ImageRegistry::fullDetail) << scale;
            EXPECT_EQ(knob.getFrameHeight() * 99, full.getHeight() * detail / ImageRegistry::fullDetail) << scale;
            // The knob's middle shows the dial, not the empty background.
            EXPECT_GT(drawn.getPixelAt(drawn.getWidth() / 2, drawn.getHeight() / 2).getAlpha(), 0) << scale;
        }
    }
    releaseImagePack();
}

TEST(ParameterWidgetsTest, KnobDragDistancesFollowTheStepCount)
{
    struct Case
    {
        double minimum, maximum, step;
        int pixels, finePixels;
    };
    // The number of steps is the range divided by the step. 4000 steps give 400 pixels, or 4000
    // for the fine drag; 1000 steps give 100 and 1000. With 999 steps, or a step that is zero or
    // negative, the distances are 200 and 1000.
    const Case cases[] = {
        {0.0, 4000.0, 1.0, 400, 4000}, {-20.0, 20.0, 0.01, 400, 4000}, {0.0, 1000.0, 1.0, 100, 1000},
        {0.0, 999.0, 1.0, 200, 1000},  {0.0, 4000.0, 0.0, 200, 1000},  {0.0, 4000.0, -1.0, 200, 1000},
    };
    for (const auto& c : cases)
    {
        ParameterKnob knob;
        const auto info = rangeInfo(c.minimum, c.maximum, c.step);
        knob.setParameterInfo(&info);
        EXPECT_EQ(knob.dragPixels, c.pixels) << c.maximum << " step " << c.step;
        EXPECT_EQ(knob.fineDragPixels, c.finePixels) << c.maximum << " step " << c.step;
    }
}

TEST(ParameterWidgetsTest, KnobDragMovesFromThePressAndReportsEachStep)
{
    ParameterKnob knob;
    knob.setSize(73, 78);
    auto info = rangeInfo(0.0, 4000.0, 1.0);
    info.defaultValue = 1234.0;
    knob.setParameterInfo(&info);
    knob.setValue(2000.0);
    Reports reports;
    reports.attach(knob);

    // 100 pixels up is a quarter of 400, so 1000 is added to 2000; with Shift the same move is 100
    // / 4000 of the range and adds 100. The 5000-pixel drags run past the range and stop at its
    // ends.
    struct Case
    {
        int distance;
        bool shift;
        double value;
    };
    // 400 px for the whole range, 4000 px with Shift; up raises the value.
    for (const Case c : {Case{-100, false, 3000.0},
                         {100, false, 1000.0},
                         {-100, true, 2100.0},
                         {-400, true, 2400.0},
                         {-5000, false, 4000.0},
                         {5000, true, 0.0}})
    {
        knob.setValue(2000.0);
        reports.values.clear();
        drag(knob, c.distance, c.shift);
        ASSERT_EQ(reports.values.size(), 1u) << c.distance;
        EXPECT_DOUBLE_EQ(reports.values[0], c.value) << c.distance << (c.shift ? " fine" : "");
        EXPECT_DOUBLE_EQ(knob.getValue(), c.value) << "shown at once";
    }

    reports.values.clear();
    knob.mouseDoubleClick(mouseAt(knob, {30.0f, 40.0f}, {30.0f, 40.0f}));
    ASSERT_EQ(reports.values.size(), 1u);
    EXPECT_DOUBLE_EQ(reports.values[0], 1234.0);
    EXPECT_DOUBLE_EQ(knob.getValue(), 1234.0);

    // Without a description the range and the default stay as they were.
    knob.setParameterInfo(nullptr);
    EXPECT_DOUBLE_EQ(knob.getMaximum(), 4000.0);
    EXPECT_DOUBLE_EQ(knob.getDefaultValue(), 1234.0);
}

TEST(ParameterWidgetsTest, KnobCarriesOnWithoutAJumpWhenShiftChangesMidDrag)
{
    ParameterKnob knob;
    knob.setSize(73, 78);
    const auto info = rangeInfo(0.0, 4000.0, 1.0); // 400 px for the range, 4000 px with Shift
    knob.setParameterInfo(&info);
    knob.setValue(2000.0);
    const juce::ModifierKeys plain(juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys fine(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    const juce::Point<float> press(30.0f, 40.0f);
    auto dragTo = [&](float y, juce::ModifierKeys mods) {
        knob.mouseDrag(mouseAt(knob, press, {30.0f, y}, mods));
        return knob.getValue();
    };
    knob.mouseDown(mouseAt(knob, press, press, plain));
    EXPECT_DOUBLE_EQ(dragTo(-60.0f, plain), 3000.0);
    // Pixels already covered keep their worth: measured from the press at the fine pace, the 100
    // pixels would add only 100 and the value would drop from 3000 to 2100. The next 100 pixels
    // add 100, and the last 50 without Shift add 50 * 10 = 500.
    EXPECT_DOUBLE_EQ(dragTo(-60.0f, fine), 3000.0) << "Shift pressed: no jump";
    EXPECT_DOUBLE_EQ(dragTo(-160.0f, fine), 3100.0) << "then the fine pace";
    EXPECT_DOUBLE_EQ(dragTo(-160.0f, plain), 3100.0) << "Shift released: no jump";
    EXPECT_DOUBLE_EQ(dragTo(-210.0f, plain), 3600.0);
    knob.mouseUp(mouseAt(knob, press, {30.0f, -210.0f}, plain));
}

TEST(ParameterWidgetsTest, KnobKeysStepPageAndGoToTheEnds)
{
    ParameterKnob knob;
    auto info = rangeInfo(0.0, 10.0, 0.1);
    info.decimals = 1;
    info.unitText = "dB";
    knob.setParameterInfo(&info);
    knob.setValue(5.0);
    Reports reports;
    reports.attach(knob);
    struct Case
    {
        int key;
        double value;
    };
    // The keys build on each other; the value is not reset between cases. An arrow moves by one
    // step of 0.1, a page key by ten. The comparison allows a tolerance because 0.1 has no exact
    // binary form.
    for (const Case c : {Case{juce::KeyPress::upKey, 5.1},
                         {juce::KeyPress::downKey, 5.0},
                         {juce::KeyPress::pageUpKey, 6.0},
                         {juce::KeyPress::pageDownKey, 5.0},
                         {juce::KeyPress::endKey, 10.0},
                         {juce::KeyPress::upKey, 10.0},
                         {juce::KeyPress::homeKey, 0.0}})
    {
        // A key counts as handled even when it changes nothing, as with the up key at 10.0; that
        // is why seven keys lead to six reports.
        EXPECT_TRUE(knob.keyPressed(juce::KeyPress(c.key))) << c.key;
        EXPECT_NEAR(knob.getValue(), c.value, 1e-9) << c.key;
    }
    EXPECT_NEAR(reports.values.back(), 0.0, 1e-9);
    EXPECT_EQ(reports.values.size(), 6u) << "a key at the end changes nothing";
    EXPECT_FALSE(knob.keyPressed(juce::KeyPress('a')));

    knob.setTitle("GAIN");
    knob.setValue(7.5);
    knob.addToDesktop(0); // accessibility needs a window
    auto* handler = knob.getAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::slider);
    EXPECT_EQ(handler->getTitle(), "GAIN");
    ASSERT_NE(handler->getValueInterface(), nullptr);
    EXPECT_EQ(handler->getValueInterface()->getCurrentValueAsString(), "7.5 dB");
    knob.removeFromDesktop();
}

TEST(ParameterWidgetsTest, KnobLeavesTheWheelToTheComponentBehind)
{
    struct Behind : juce::Component
    {
        int wheels = 0;
        void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    } behind;
    ParameterKnob knob;
    behind.addAndMakeVisible(knob);
    juce::MouseWheelDetails wheel{0.0f, -0.5f, false, false, false};
    // A plain juce::Component passes wheel events on to its parent. The parent must see exactly
    // one here, so that a scrolling container keeps moving with the pointer over a knob.
    knob.mouseWheelMove(mouseAt(knob, {5.0f, 5.0f}, {5.0f, 5.0f}), wheel);
    EXPECT_EQ(behind.wheels, 1);
}

TEST(ParameterWidgetsTest, LabelFormatsWithTheStepsDigitsAndTheUnit)
{
    struct Case
    {
        double value, step;
        int unitCode;
        const char* text;
    };
    // The step sets the number of digits: 0.001 gives three, 1.0 and 10.0 none, and 1e-12 is
    // capped at nine. -7.25 lies exactly halfway at one digit, and the expected "-7.2" takes the
    // even digit instead of rounding away from zero.
    const Case cases[] = {
        {12.4, 1.0, 0, "12"},       {0.05, 0.001, 4, "0.050 mS"}, {3.456, 0.01, 1, "3.46 dB"},
        {-7.25, 0.5, 1, "-7.2 dB"}, {440.0, 0.0, 2, "440 Hz"},    {0.5, 1e-12, 0, "0.500000000"},
        {15.0, 10.0, 3, "15 kHz"},
    };
    for (const auto& c : cases)
    {
        ParameterLabel label;
        const auto info = rangeInfo(-100.0, 1000.0, c.step, ParameterWidgetInfo::unitTextFor(c.unitCode));
        label.setParameterInfo(&info);
        label.setValue(c.value);
        EXPECT_EQ(label.getText(), c.text) << c.value << " step " << c.step;
    }

    ParameterLabel label;
    label.setParameterInfo(nullptr);
    label.setValue(2.0);
    EXPECT_EQ(label.getText(), "2.0") << "one digit without a description";

    // Zero and negative steps count as no digits. 0.1 * 0.1 comes out slightly above 0.01 in
    // binary, so the search for the digits has to tolerate a small excess to arrive at 2.
    for (const auto& [step, digits] : std::vector<std::pair<double, int>>{
             {0.01, 2}, {0.5, 1}, {1.0, 0}, {0.0, 0}, {-0.1, 0}, {0.001, 3}, {0.05, 2}, {0.1 * 0.1, 2}, {1e-12, 9}})
        EXPECT_EQ(ParameterLabel::decimalsForStep(step), digits) << step;
}

TEST(ParameterWidgetsTest, LabelSendsTheTypedValueWithinTheRangeAndKeepsItsText)
{
    ParameterLabel label;
    label.setSize(70, 19);
    const auto info = rangeInfo(-5.0, 10.0, 0.1, "dB");
    label.setParameterInfo(&info);
    label.setValue(5.0);
    Reports reports;
    reports.attach(label);

    struct Case
    {
        const char* typed;
        double sent;
    };
    // The number at the start of the text is used and the rest ignored, so the unit may be typed
    // along. It is limited to the range but not rounded to the step: 7.25 is sent although the
    // step is 0.1. Text without a number counts as 0. Exponents too long for an int must still end
    // at the proper limit, or at 0 when negative.
    for (const Case c : {Case{"25", 10.0},
                         {"abc", 0.0},
                         {"-20", -5.0},
                         {"7.25 dB", 7.25},
                         {" 3", 3.0},
                         {"1e3", 10.0},
                         {"2e-1", 0.2},
                         {"1e99999999999", 10.0},
                         {"-1e+99999999999", -5.0},
                         {"1e-99999999999", 0.0}})
    {
        reports.values.clear();
        label.showEditor();
        // Fetched anew each time: a JUCE label creates an editor for each edit and deletes it
        // afterwards, so the pointer must not be used once the messages have been pumped.
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(c.typed, false);
        editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        pumpMessages();
        ASSERT_EQ(reports.values.size(), 1u) << c.typed;
        EXPECT_DOUBLE_EQ(reports.values[0], c.sent) << c.typed;
        EXPECT_EQ(label.getText(), "5.0 dB") << "the text waits for the confirmed value";
    }

    // Escape or a loss of focus drops the typing.
    for (const bool escape : {true, false})
    {
        reports.values.clear();
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        editor->setText("8", false);
        if (escape)
            editor->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
        else
            editor->focusLost(juce::Component::focusChangedDirectly);
        pumpMessages();
        EXPECT_EQ(label.getCurrentTextEditor(), nullptr);
        EXPECT_TRUE(reports.values.empty()) << (escape ? "escape" : "focus lost");
        EXPECT_EQ(label.getText(), "5.0 dB");
    }

    label.setValue(7.0);
    EXPECT_EQ(label.getText(), "7.0 dB");
}

TEST(ParameterWidgetsTest, LabelDragsAStepPerThreePixelsOnlyWhenEnabled)
{
    ParameterLabel label;
    const auto info = rangeInfo(0.0, 100.0, 1.0);
    label.setParameterInfo(&info);
    label.setValue(50.0);
    Reports reports;
    reports.attach(label);

    drag(label, -30);
    EXPECT_TRUE(reports.values.empty()) << "drag is off by default";

    label.dragEnabled = true;
    struct Case
    {
        int distance;
        double value;
    };
    // The distance is divided by 3 and the fraction dropped: 2 pixels are no step, 4 pixels down
    // are one. Even the 2-pixel drag reports, sending 50 again. 1000 pixels make 333 steps and
    // stop at the range's ends. Each case starts from 50, since the label does not take over what
    // it reports.
    for (const Case c : {Case{-30, 60.0}, {-2, 50.0}, {-3, 51.0}, {4, 49.0}, {-1000, 100.0}, {1000, 0.0}})
    {
        reports.values.clear();
        drag(label, c.distance);
        ASSERT_EQ(reports.values.size(), 1u) << c.distance;
        EXPECT_DOUBLE_EQ(reports.values[0], c.value) << c.distance;
    }
    EXPECT_EQ(label.getText(), "50") << "a drag only reports";
}

TEST(ParameterWidgetsTest, MenuShowsTheFirstNearestEntry)
{
    ParameterMenu menu;
    const auto info = choiceInfo({0.0, 1.0, 2.0});
    menu.setParameterInfo(&info);
    struct Case
    {
        double value;
        int index;
    };
    // A value halfway between two entries goes to the earlier one: 0.5 picks entry 0 and 1.5 entry
    // 1. Values outside the list take the nearest end.
    for (const Case c : {Case{1.6, 2}, {0.5, 0}, {1.5, 1}, {-7.0, 0}, {99.0, 2}, {1.0, 1}})
    {
        menu.setValue(c.value);
        EXPECT_EQ(menu.getCurrentIndex(), c.index) << c.value;
        EXPECT_EQ(menu.getText(), info.choices[size_t(c.index)].label) << c.value;
    }

    menu.setParameterInfo(nullptr);
    EXPECT_TRUE(menu.getItems().empty());
    menu.setValue(1.0);
    EXPECT_EQ(menu.getCurrentIndex(), -1);
    EXPECT_EQ(menu.getText(), "");
}

TEST(ParameterWidgetsTest, MenuArrowsStopAtTheEnds)
{
    ParameterMenu menu;
    const auto info = choiceInfo({10.0, 20.0, 30.0});
    menu.setParameterInfo(&info);
    Reports reports;
    reports.attach(menu);

    struct Case
    {
        double shown; // NAN: no current entry
        bool next;
        std::vector<double> sent;
    };
    // With no current entry both directions pick the first one, 10.0. At the first or last entry,
    // going further sends nothing; the list does not wrap round.
    const Case cases[] = {
        {NAN, true, {10.0}},   {NAN, false, {10.0}}, {10.0, false, {}},     {10.0, true, {20.0}},
        {20.0, false, {10.0}}, {30.0, true, {}},     {30.0, false, {20.0}},
    };
    // The arrow buttons and the arrow keys alike.
    for (const bool keys : {false, true})
        for (const auto& c : cases)
        {
            menu.setParameterInfo(&info); // no current entry
            if (!std::isnan(c.shown))
                menu.setValue(c.shown);
            reports.values.clear();
            if (keys)
                EXPECT_TRUE(menu.keyPressed(juce::KeyPress(c.next ? juce::KeyPress::downKey : juce::KeyPress::upKey)));
            else
                c.next ? menu.pickNext() : menu.pickPrevious();
            EXPECT_EQ(reports.values, c.sent) << c.shown << (c.next ? " next" : " previous") << (keys ? " key" : "");
            EXPECT_EQ(menu.getText(), std::isnan(c.shown) ? juce::String() : labelOf(c.shown))
                << "picking only reports";
        }
    EXPECT_FALSE(menu.keyPressed(juce::KeyPress('x')));

    ParameterMenu empty;
    reports.attach(empty);
    reports.values.clear();
    // Without a description there are no entries, and each pick must end quietly instead of
    // reaching into an empty list.
    empty.pickNext();
    empty.pickPrevious();
    empty.pickItem(0);
    EXPECT_TRUE(reports.values.empty());
}

TEST(ParameterWidgetsTest, MenuListHasOneItemPerEntryAndTheWidgetsWidth)
{
    // The using declarations make the two methods callable from the test, so the list can be
    // examined without opening a popup.
    struct OpenMenu : ParameterMenu
    {
        using ParameterMenu::listOptions;
        using ParameterMenu::makeList;
    } menu;
    menu.setSize(183, 30);
    const auto info = choiceInfo({-1.0, 5.0, 7.0});
    menu.setParameterInfo(&info);
    menu.setValue(5.0);

    std::vector<std::pair<int, juce::String>> listed;
    const auto list = menu.makeList();
    // Item IDs start at 1 because a JUCE popup menu returns 0 when it is dismissed. No item is
    // ticked, not even the current one, 5.0.
    for (juce::PopupMenu::MenuItemIterator it(list); it.next();)
    {
        EXPECT_FALSE(it.getItem().isTicked);
        listed.emplace_back(it.getItem().itemID, it.getItem().text);
    }
    const std::vector<std::pair<int, juce::String>> expected{{1, "v-1"}, {2, "v5"}, {3, "v7"}};
    EXPECT_EQ(listed, expected);

    const auto options = menu.listOptions();
    EXPECT_EQ(options.getTargetComponent(), &menu);
    EXPECT_EQ(options.getMinimumWidth(), 183);

    // Entry k of the list reports the value of entry k - 1.
    Reports reports;
    reports.attach(menu);
    // 5.0 is already current, so picking it reports nothing; only the pick of 7.0 does.
    menu.pickItem(2);
    menu.pickItem(3);
    EXPECT_EQ(reports.values, std::vector<double>{7.0});
}

TEST(ParameterWidgetsTest, IntMenuListsTheWholeNumbersOfTheRange)
{
    ParameterIntMenu menu;
    // Fractional ends are rounded inwards, -3.7 up to -3 and 3.9 down to 3, so that no entry lies
    // outside the range. Both ranges therefore give the same seven entries.
    for (const auto& [low, high] : std::vector<std::pair<double, double>>{{-3.0, 3.0}, {-3.7, 3.9}})
    {
        const auto info = rangeInfo(low, high, 1.0);
        menu.setParameterInfo(&info);
        juce::StringArray texts;
        std::vector<double> values;
        for (const auto& item : menu.getItems())
        {
            texts.add(item.label);
            values.push_back(item.value);
        }
        EXPECT_EQ(texts.joinIntoString(" "), "-3 -2 -1 0 1 2 3") << low << ".." << high;
        EXPECT_EQ(values, (std::vector<double>{-3, -2, -1, 0, 1, 2, 3}));
    }
    menu.setValue(-1.2);
    EXPECT_EQ(menu.getText(), "-1");

    menu.setParameterInfo(nullptr);
    EXPECT_TRUE(menu.getItems().empty());
    EXPECT_EQ(menu.getText(), "");
}

TEST(ParameterWidgetsTest, InfoFromTheParameterMapIsInDisplayUnits)
{
    ParameterInfo info;
    info.name = "Type";
    info.kind = ParameterValue::Integer;
    info.minimum = {ParameterValue::Integer, 2.0};
    info.maximum = {ParameterValue::Integer, 4.0};
    info.defaultValue = {ParameterValue::Integer, 3.0};
    info.step = 1.0;
    info.decimals = 0;
    // The style decides whether this is a choice: 1 makes it one, while 2 further down does not,
    // although the entries are still there.
    info.style = 1;
    info.unit = 5;
    info.choices = {{"  ONE", {ParameterValue::Integer, 2.0}}, {"TWO", {ParameterValue::Integer, 3.0}}};

    const auto widgetInfo = ParameterWidgetInfo::fromParameterInfo(info);
    EXPECT_EQ(widgetInfo.name, "Type");
    EXPECT_DOUBLE_EQ(widgetInfo.minimum, 2.0);
    EXPECT_DOUBLE_EQ(widgetInfo.maximum, 4.0);
    EXPECT_DOUBLE_EQ(widgetInfo.defaultValue, 3.0);
    EXPECT_TRUE(widgetInfo.isChoice);
    EXPECT_EQ(widgetInfo.unitText, "%");
    ASSERT_EQ(widgetInfo.choices.size(), 2u);
    EXPECT_EQ(widgetInfo.choices[0].label, "  ONE");
    EXPECT_DOUBLE_EQ(widgetInfo.choices[1].value, 3.0);

    info.style = 2;
    EXPECT_FALSE(ParameterWidgetInfo::fromParameterInfo(info).isChoice);

    // The position in the table is the unit code, so a new code needs its text here and a higher
    // loop limit.
    const char* const suffixes[] = {"", "dB", "Hz", "kHz", "mS", "%", " : 1", "bits", "deg", "cnt", "", ""};
    for (int code = 0; code <= 11; ++code)
        EXPECT_EQ(ParameterWidgetInfo::unitTextFor(code), suffixes[code]) << code;
    EXPECT_EQ(ParameterWidgetInfo::unitTextFor(-1), "");
}

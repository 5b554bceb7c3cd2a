/*
 * Checks how the editor's state reaches the user: StatusPresenter turns a service state into texts
 * and flags and passes them to a StatusBar and an OverlayComponent. Both cut the text at its first
 * newline; the bar shows the first part and the overlay shows both. The remaining tests cover the
 * smaller parts on their own: spinner colours, button clicks, text placement and the drawing of
 * progress bars. Components are mostly examined without a window; the button test needs one for
 * its SyntheticMouse.
 */
#include "BusySpinner.h"
#include "OverlayComponent.h"
#include "SimpleLabel.h"
#include "SimpleTextButton.h"
#include "StatusBar.h"
#include "StatusPresenter.h"
#include "VelorixLookAndFeel.h"

#include "SyntheticMouse.h"

#include <gtest/gtest.h>

using namespace Velorix;

namespace
{
// The newline is what separates the title from the instructions below it. The bar and overlay
// tests share this text.
const char* const updateText = "Firmware update required\nPlease choose 'Update Firmware' from the File menu.";
}

TEST(StatusDisplayTest, StatusBarShowsTheFirstLineInItsLook)
{
    StatusBar bar;
    bar.setBounds(12, 12, 350, 24);
    // The flag asks for the error look. The second call passes false and must bring the normal
    // colour back as well as the new text.
    bar.setStatusText(updateText, true);
    EXPECT_EQ(bar.getLabel().getText(), "Firmware update required");
    EXPECT_EQ(bar.getLabel().findColour(juce::Label::textColourId), juce::Colour(0xFFDE8C8C));
    bar.setStatusText("Refreshing...", false);
    EXPECT_EQ(bar.getLabel().getText(), "Refreshing...");
    EXPECT_EQ(bar.getLabel().findColour(juce::Label::textColourId), juce::Colour(0xFFE5E5E5));
    // The spinner is a square of the bar's height, 24, and the label takes the remaining 350 - 24
    // = 326. Both are in the bar's own coordinates, so its offset of 12 does not appear.
    EXPECT_EQ(bar.getSpinner().getBounds(), juce::Rectangle<int>(0, 0, 24, 24));
    EXPECT_EQ(bar.getLabel().getBounds(), juce::Rectangle<int>(24, 0, 326, 24));
}

TEST(StatusDisplayTest, OverlaySplitsTitleAndSubtitle)
{
    OverlayComponent overlay;
    struct Case
    {
        const char* text;
        const char* title;
        const char* subtitle;
    };
    // Only the first newline splits: "a\nb\nc" keeps its second one in the subtitle. Without a
    // newline the subtitle is empty, and with a leading one the title is.
    const Case cases[] = {
        {updateText, "Firmware update required", "Please choose 'Update Firmware' from the File menu."},
        {"Connecting...", "Connecting...", ""},
        {"\nsecond only", "", "second only"},
        {"a\nb\nc", "a", "b\nc"},
    };
    for (const auto& c : cases)
    {
        // One overlay serves all the cases, so a subtitle left over from the first would show up
        // in the second.
        overlay.setStatusText(c.text, true);
        EXPECT_EQ(overlay.getTitle(), c.title) << c.text;
        EXPECT_EQ(overlay.getSubtitle(), c.subtitle) << c.text;
    }
}

TEST(StatusDisplayTest, OverlayLayoutAndProgress)
{
    OverlayComponent overlay;
    overlay.setBounds(0, 0, 1052, 677);
    EXPECT_EQ(overlay.boxBounds().getPosition(), juce::Point<int>(326, 238));
    // Spinner and progress bar are centred across the width: (1052 - 48) / 2 = 502 and (1052 -
    // 300) / 2 = 376. The bar ends at y = 324, 15 above the spinner.
    EXPECT_EQ(overlay.getSpinner().getBounds(), juce::Rectangle<int>(502, 339, 48, 48));
    EXPECT_EQ(overlay.getProgressBar().getBounds(), juce::Rectangle<int>(376, 314, 300, 10));
    // The progress bar stays hidden until there is progress to show, and a negative value hides it
    // again.
    EXPECT_FALSE(overlay.getProgressBar().isVisible());
    overlay.setProgress(0.5);
    EXPECT_TRUE(overlay.getProgressBar().isVisible());
    EXPECT_DOUBLE_EQ(overlay.getProgress(), 0.5);
    overlay.setProgress(-1.0);
    EXPECT_FALSE(overlay.getProgressBar().isVisible());
}

TEST(StatusDisplayTest, PresenterFollowsTheStateTable)
{
    using State = VelorixEditorService::State;
    // lookOf needs no components, so the table can be checked directly. An empty overlay text
    // stands for a hidden overlay.
    const auto saving = StatusPresenter::lookOf(State::Saving, {});
    EXPECT_EQ(saving.barText, "Saving...");
    EXPECT_TRUE(saving.overlayText.isEmpty()) << "saving leaves the overlay hidden";
    EXPECT_TRUE(saving.busy);

    const auto error = StatusPresenter::lookOf(State::Error, "Timeout");
    // The detail is appended after a newline, which later makes it the overlay's subtitle and
    // keeps it out of the bar.
    EXPECT_EQ(error.barText, "An error occurred.\nTimeout");
    EXPECT_TRUE(error.errorLook);

    StatusBar bar;
    OverlayComponent overlay;
    StatusPresenter presenter(bar, overlay);
    // The same presenter shows one state after another from here on, so each call must also undo
    // what the previous state left. The -1.0 means no progress.
    presenter.show(State::Error, "Timeout", -1.0);
    EXPECT_EQ(bar.getLabel().getText(), "An error occurred.");
    EXPECT_EQ(overlay.getTitle(), "An error occurred.");
    EXPECT_EQ(overlay.getSubtitle(), "Timeout");

    presenter.show(State::Disconnected, {}, -1.0);
    EXPECT_EQ(bar.getLabel().getText(), "Disconnected");
    // Bar and overlay can carry different texts for one state: the bar names it, the overlay says
    // what to do.
    EXPECT_EQ(overlay.getTitle(), "Please connect Velorix");
    EXPECT_TRUE(overlay.isVisible());

    presenter.show(State::BackingUp, {}, 0.25);
    EXPECT_TRUE(overlay.getProgressBar().isVisible());
    EXPECT_TRUE(overlay.getSpinner().isVisible());
    EXPECT_TRUE(bar.getSpinner().isVisible());

    presenter.show(State::Ready, {}, 0.25);
    EXPECT_TRUE(bar.isVisible()) << "the bar stays shown, empty, when ready";
    EXPECT_EQ(bar.getLabel().getText(), "");
    EXPECT_FALSE(overlay.isVisible());
    // isVisible() gives a component's own flag, whatever its parent's is, so this is not implied
    // by the hidden overlay. The progress of 0.25 passed with Ready must be ignored.
    EXPECT_FALSE(overlay.getProgressBar().isVisible());
}

TEST(StatusDisplayTest, AUnitHeldByAnotherProgramIsNamedOnlyWhileDisconnected)
{
    using State = VelorixEditorService::State;
    const juce::String refusal = "The unit is in use by velorix-cli (process 1234)";
    // The third argument replaces both usual texts and turns on the error look. Nothing is in
    // progress, so the spinner has no reason to run.
    const auto held = StatusPresenter::lookOf(State::Disconnected, {}, refusal);
    EXPECT_EQ(held.barText, refusal);
    EXPECT_EQ(held.overlayText, refusal);
    EXPECT_TRUE(held.errorLook);
    EXPECT_FALSE(held.busy);
    // With a unit attached, another one that is held elsewhere is no news.
    EXPECT_EQ(StatusPresenter::lookOf(State::Ready, {}, refusal).barText, "");
    EXPECT_EQ(StatusPresenter::lookOf(State::Refreshing, {}, refusal).barText, "Refreshing...");

    StatusBar bar;
    OverlayComponent overlay;
    StatusPresenter presenter(bar, overlay);
    presenter.show(State::Disconnected, {}, -1.0, refusal);
    EXPECT_EQ(bar.getLabel().getText(), refusal);
    EXPECT_EQ(overlay.getTitle(), refusal);
    // Leaving out the last argument means no refusal. The presenter must not remember the one from
    // the call before.
    presenter.show(State::Disconnected, {}, -1.0);
    EXPECT_EQ(overlay.getTitle(), "Please connect Velorix") << "the plea comes back once the unit is free";
}

TEST(StatusDisplayTest, SpinnerHeadMovesClockwise)
{
    BusySpinner spinner;
    EXPECT_EQ(BusySpinner::tailColour(), juce::Colour(0xFF9B9B9B));
    EXPECT_EQ(BusySpinner::headColour(), juce::Colour(0xFFE5E5E5));
    // The arguments are segment and step. At step 0 the colours fade from the head at segment 0 to
    // the tail at segment 11 in elevenths, so segment 1 is 10/11 of the way to the head.
    EXPECT_EQ(spinner.segmentColour(0, 0), BusySpinner::headColour());
    EXPECT_EQ(spinner.segmentColour(1, 0),
              BusySpinner::tailColour().interpolatedWith(BusySpinner::headColour(), 10.0f / 11.0f));
    EXPECT_EQ(spinner.segmentColour(11, 0), BusySpinner::tailColour());
    // One step later the head has gone from segment 0 to segment 11: the index runs down and wraps
    // round.
    EXPECT_EQ(spinner.segmentColour(11, 1), BusySpinner::headColour());
}

TEST(StatusDisplayTest, ButtonClicksOnReleaseEvenOffTheButton)
{
    juce::Component parent;
    parent.setSize(200, 100);
    SimpleTextButton button("SAVE");
    parent.addAndMakeVisible(button);
    // The button covers x 10 to 78 and y 10 to 36, so (15, 15) is on it and (150, 80) is well
    // outside.
    button.setBounds(10, 10, 68, 26);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    SyntheticMouse mouse(parent);
    mouse.press({15, 15});
    EXPECT_TRUE(button.isPressed());
    // The framework keeps sending the mouse to the component where the press began, so the button
    // still hears of the drag and the release out here.
    mouse.moveTo({150, 80});
    mouse.release({150, 80});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.isPressed());
    // With no button held before it, this event is a plain move, and the click count must stay.
    mouse.release({15, 15});
    EXPECT_EQ(clicks, 1) << "a release without a press does nothing";
    mouse.click({15, 15});
    EXPECT_EQ(clicks, 2) << "and a click on it clicks once";
}

TEST(StatusDisplayTest, TextPlacementTableAndTransparentDefaults)
{
    using J = juce::Justification;
    // The first argument is horizontal and the second vertical, with -1 for left or top, 0 for the
    // centre and 1 for right or bottom. All nine pairs are listed.
    EXPECT_EQ(SimpleImageButton::placementJustification(-1, -1), J(J::topLeft));
    EXPECT_EQ(SimpleImageButton::placementJustification(0, -1), J(J::centredTop));
    EXPECT_EQ(SimpleImageButton::placementJustification(1, -1), J(J::topRight));
    EXPECT_EQ(SimpleImageButton::placementJustification(-1, 0), J(J::centredLeft));
    EXPECT_EQ(SimpleImageButton::placementJustification(0, 0), J(J::centred));
    EXPECT_EQ(SimpleImageButton::placementJustification(1, 0), J(J::centredRight));
    EXPECT_EQ(SimpleImageButton::placementJustification(-1, 1), J(J::bottomLeft));
    EXPECT_EQ(SimpleImageButton::placementJustification(0, 1), J(J::centredBottom));
    EXPECT_EQ(SimpleImageButton::placementJustification(1, 1), J(J::bottomRight));

    SimpleLabel label("ROUTING");
    label.setSize(60, 20);
    // A label whose colours were never set has a fully transparent text colour, so the text is
    // there but cannot be seen.
    EXPECT_EQ(label.getTextColour().getAlpha(), 0);
    const auto image = label.createComponentSnapshot(label.getLocalBounds());
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << "text with unset colours is invisible";
}

TEST(LookAndFeelTest, ProgressBarGreysAndLozengeWidth)
{
    EXPECT_EQ(VelorixLookAndFeel::greyLevel(0.9f), juce::Colour(0xFFE6E6E6));
    EXPECT_EQ(VelorixLookAndFeel::greyLevel(0.5f), juce::Colour(0xFF7F7F7F));
    // Levels below 0 or above 1 are held at black and white instead of wrapping round in the
    // colour byte.
    EXPECT_EQ(VelorixLookAndFeel::greyLevel(-0.1f), juce::Colour(0xFF000000));
    EXPECT_EQ(VelorixLookAndFeel::greyLevel(1.5f), juce::Colour(0xFFFFFFFF));
    // One pixel is left free at either end: 0.5 * (100 - 2) = 49, and 98 when full. Outside 0 to 1
    // the width is negative, so 1.0 is the last value that still gives a lozenge.
    EXPECT_FLOAT_EQ(VelorixLookAndFeel::lozengeWidth(0.5, 100), 49.0f);
    EXPECT_FLOAT_EQ(VelorixLookAndFeel::lozengeWidth(1.0, 100), 98.0f);
    EXPECT_LT(VelorixLookAndFeel::lozengeWidth(1.0001, 100), 0.0f);
    EXPECT_LT(VelorixLookAndFeel::lozengeWidth(-1.0, 100), 0.0f);
}

TEST(LookAndFeelTest, FullBarFillsAndStripesLeaveGaps)
{
    VelorixLookAndFeel lookAndFeel;
    // The progress bar keeps a reference to this variable, so it must live at least as long. The
    // value drawn is the one given to render.
    double progress = 1.0;
    juce::ProgressBar bar(progress);
    bar.setLookAndFeel(&lookAndFeel);
    const auto render = [&](double value) {
        juce::Image image(juce::Image::RGB, 100, 20, true);
        juce::Graphics g(image);
        lookAndFeel.drawProgressBar(g, bar, 100, 20, value, {});
        return image;
    };
    const auto background = juce::Colour(0xFFE6E6E6);
    const auto full = render(1.0);
    // Samples every eighth column from 2 to 90 at mid height: a full bar has no gap in any of
    // them.
    for (int x = 2; x < 98; x += 8)
        EXPECT_NE(full.getPixelAt(x, 10), background) << x;
    const auto half = render(0.5);
    // The lozenge for 0.5 is 49 wide, so column 25 lies inside it and column 75 on bare
    // background.
    EXPECT_NE(half.getPixelAt(25, 10), background);
    EXPECT_EQ(half.getPixelAt(75, 10), background);
    // Just past 1.0 the drawing changes from a lozenge to stripes.
    const auto stripes = render(1.0001);
    int backgroundPixels = 0;
    for (int x = 0; x < 100; ++x)
        backgroundPixels += stripes.getPixelAt(x, 10) == background ? 1 : 0;
    // Wide limits leave the place and width of the stripes open. They just require that both
    // stripes and gaps appear along the row.
    EXPECT_GT(backgroundPixels, 10);
    EXPECT_LT(backgroundPixels, 90);
    // Detaches the bar from the local look before both go out of scope.
    bar.setLookAndFeel(nullptr);
}

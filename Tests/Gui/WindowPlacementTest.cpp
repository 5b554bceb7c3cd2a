/*
 * Checks window geometry first as plain arithmetic on rectangles and widths, then on real
 * standalone windows. The window tests share a fixture with a temporary settings file and a
 * service, and follow a position from the settings into the window and back, the maximise toggle,
 * and the scaling of the content.
 */
#include "AppSettings.h"
#include "ContentZoom.h"
#include "StandaloneFilterWindow.h"
#include "WindowPlacement.h"

#include <gtest/gtest.h>

using namespace Velorix;

TEST(WindowPlacementTest, CentresWithIntegerHalves)
{
    // Each size is halved before subtracting: y is 1040/2 - 677/2 = 520 - 338 = 182, where halving
    // the difference of 363 would give 181.
    EXPECT_EQ(WindowPlacement::centred({0, 0, 1920, 1040}, 1052, 677), juce::Rectangle<int>(434, 182, 1052, 677));
    EXPECT_EQ(WindowPlacement::centred({100, 30, 1281, 801}, 1052, 677), juce::Rectangle<int>(214, 92, 1052, 677));
}

TEST(WindowPlacementTest, MaximiseFitsTheDisplayKeepingTheAspectRatio)
{
    const double r = WindowPlacement::designAspectRatio();
    struct Case
    {
        juce::Rectangle<int> current, area, expected;
    };
    // Fractions are cut off: 1040 * 1052 / 677 gives the width 1616, and 1280 * 677 / 1052 = 823.7
    // gives the height 823.
    const Case cases[] = {
        // Display wider than the window: full height, x kept, y clamped to the top.
        {{300, 200, 1052, 677}, {0, 0, 1920, 1040}, {300, 0, 1616, 1040}},
        // Too far right: pulled left so the window ends at the display's width.
        {{900, 100, 1052, 677}, {0, 0, 1920, 1040}, {304, 0, 1616, 1040}},
        // Display narrower than the window's ratio: full width.
        {{50, 50, 1052, 677}, {0, 0, 1280, 1024}, {0, 50, 1280, 823}},
        // A display area that starts below a top panel keeps the window below it.
        {{10, 10, 1052, 677}, {0, 40, 1920, 1040}, {10, 40, 1616, 1040}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowPlacement::maximised(c.current, c.area, r), c.expected) << c.current.toString();
}

TEST(WindowPlacementTest, ZoomScalesByWidthAndSurvivesAnEmptyContent)
{
    EXPECT_FLOAT_EQ(ContentZoom::scaleFor(2104, 1052), 2.0f);
    EXPECT_FLOAT_EQ(ContentZoom::scaleFor(526, 1052), 0.5f);
    // An empty content counts as one unit wide, which avoids a division by zero.
    EXPECT_FLOAT_EQ(ContentZoom::scaleFor(300, 0), 300.0f);
}

namespace
{
// Member order matters: the settings open the temporary file, so it must be constructed before
// them and outlive them.
class WindowTest : public testing::Test
{
protected:
    juce::TemporaryFile temporary{".settings"};
    std::unique_ptr<juce::PropertiesFile> settings = AppSettings::open(temporary.getFile());
    VelorixEditorService service;
};
} // namespace

TEST_F(WindowTest, OpensAtTheStoredPositionAndStoresItOnClose)
{
    // The position must be stored before the window is built, and the inner scope ends the
    // window's life so that its closing position can be read back.
    WindowPlacement::storePosition(settings.get(), {10, 20});
    {
        StandaloneFilterWindow window("Velorix", settings.get(), service);
        EXPECT_EQ(window.getBounds(), juce::Rectangle<int>(10, 20, 1052, 677));
        window.setTopLeftPosition(40, 50);
    }
    EXPECT_EQ(WindowPlacement::savedPosition(settings.get()), juce::Point<int>(40, 50));
}

TEST_F(WindowTest, MaximiseTogglesAndAnyOtherChangeClearsIt)
{
    StandaloneFilterWindow window("Velorix", settings.get(), service);
    window.setTopLeftPosition(300, 200);
    const auto before = window.getBounds();
    // The display area is passed in, so the result doesn't depend on the machine's screen.
    window.toggleMaximise({0, 0, 1920, 1040});
    EXPECT_TRUE(window.isMaximisedByToggle());
    EXPECT_EQ(window.getBounds(), juce::Rectangle<int>(300, 0, 1616, 1040));
    window.toggleMaximise({0, 0, 1920, 1040});
    EXPECT_FALSE(window.isMaximisedByToggle());
    EXPECT_EQ(window.getBounds(), before);

    window.toggleMaximise({0, 0, 1920, 1040});
    window.setTopLeftPosition(100, 100);
    EXPECT_FALSE(window.isMaximisedByToggle()) << "a move clears the maximised state";
    // Had the move left the state set, this call would restore the old bounds instead of
    // maximising.
    window.toggleMaximise({0, 0, 1920, 1040});
    EXPECT_TRUE(window.isMaximisedByToggle()) << "so the next click maximises again";
}

TEST_F(WindowTest, ContentScalesWithTheWindow)
{
    StandaloneFilterWindow window("Velorix", nullptr, service);
    auto& content = window.getMainComponent();
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(0, 0, 1052, 677));
    window.setSize(2104, 1354);
    EXPECT_EQ(window.getWidth(), 2104);
    // The doubled width, 2104 / 1052, reaches the content as a transform of 2.
    EXPECT_EQ(content.getTransform(), juce::AffineTransform::scale(2.0f));
}

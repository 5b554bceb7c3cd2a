#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace Velorix
{
// The arithmetic of the main window's placement: its design size, centring
// on a display, the bounds of the maximised window, and the position kept
// in the settings.
struct WindowPlacement
{
    static constexpr int designWidth = 1052;
    static constexpr int designHeight = 677;
    static constexpr int minimumWidth = 526;
    static constexpr int minimumHeight = 338;
    static constexpr int largestArtworkWidth = 2104;
    static constexpr int largestArtworkHeight = 1354;

    static double designAspectRatio() { return double(designWidth) / double(designHeight); }

    // A window of the given size centred in `area` (integer halves).
    static juce::Rectangle<int> centred(juce::Rectangle<int> area, int width, int height);

    // The largest window of aspect ratio `windowRatio` that fits the display's
    // usable `area`, kept at `current`'s position where it fits there.
    static juce::Rectangle<int> maximised(juce::Rectangle<int> current, juce::Rectangle<int> area,
                                          double windowRatio);

    // The stored window position, when both coordinates are stored.
    static std::optional<juce::Point<int>> savedPosition(juce::PropertiesFile* settings);
    static void storePosition(juce::PropertiesFile* settings, juce::Point<int> position);
};
} // namespace Velorix

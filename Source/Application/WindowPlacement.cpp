/*
 * Turns display areas and window sizes into integer rectangles, and carries the window's position
 * to and from the settings. The rectangle functions use nothing but their arguments, while the two
 * position functions share a pair of setting keys and need no settings object to be called.
 */
#include "WindowPlacement.h"

#include "AppSettings.h"

namespace Velorix
{
juce::Rectangle<int> WindowPlacement::centred(juce::Rectangle<int> area, int width, int height)
{
    // Each half is cut to an integer by itself: a width of 1052 in an area 1921 wide at x 0 starts
    // at 960 - 526 = 434.
    return {area.getX() + area.getWidth() / 2 - width / 2, area.getY() + area.getHeight() / 2 - height / 2, width,
            height};
}

juce::Rectangle<int> WindowPlacement::maximised(juce::Rectangle<int> current, juce::Rectangle<int> area,
                                                double windowRatio)
{
    // No height gives ratio 0 instead of a division by zero. For 1920 by 1040 at the origin and a
    // window ratio of 1.554, the height decides: 1616 by 1040, and a window at x 400 moves to 304.
    const double displayRatio = area.getHeight() > 0 ? double(area.getWidth()) / double(area.getHeight()) : 0.0;
    int w = 0;
    int h = 0;
    if (windowRatio > displayRatio)
    {
        w = area.getWidth();
        h = int(double(area.getWidth()) / windowRatio);
    }
    else
    {
        h = area.getHeight();
        w = int(double(area.getHeight()) * windowRatio);
    }
    int x = current.getX();
    int y = current.getY();
    if (area.getWidth() < x + w)
        x = area.getWidth() - w;
    if (area.getHeight() < y + h)
        y = area.getHeight() - h;
    return {juce::jmax(x, area.getX()), juce::jmax(y, area.getY()), w, h};
}

std::optional<juce::Point<int>> WindowPlacement::savedPosition(juce::PropertiesFile* settings)
{
    if (settings == nullptr)
        return std::nullopt;
    const int x = settings->getIntValue(AppSettings::windowXKey, AppSettings::noSavedPosition);
    const int y = settings->getIntValue(AppSettings::windowYKey, AppSettings::noSavedPosition);
    if (x == AppSettings::noSavedPosition || y == AppSettings::noSavedPosition)
        return std::nullopt;
    return juce::Point<int>(x, y);
}

void WindowPlacement::storePosition(juce::PropertiesFile* settings, juce::Point<int> position)
{
    if (settings == nullptr)
        return;
    settings->setValue(AppSettings::windowXKey, position.x);
    settings->setValue(AppSettings::windowYKey, position.y);
}
} // namespace Velorix

#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace Velorix
{
// The seven page backgrounds: one chassis with the title bar and the tab
// channel, and per page the panels, wells and engraved legends that sit
// under the page's controls. All places are the pages' layout units.
class BackgroundArt
{
public:
    static constexpr int designWidth = 1052;
    static constexpr int designHeight = 677;

    // page: 0 edit, 1 footswitches, 2 MIDI CC, 3 cabinets, 4 globals, 5 backup, 6 library
    static juce::Image render(int page, int scale);

    struct Panel
    {
        juce::Rectangle<float> area;
        float headerHeight; // a title strip across the top when > 0
    };
    struct Well
    {
        juce::Rectangle<float> area;
        bool display; // dark glass rather than a plain well
    };
    struct Legend
    {
        const char* text;
        juce::Rectangle<float> area;
        float height;
        juce::Justification justification;
    };
    struct Page
    {
        std::vector<Panel> panels;
        std::vector<Well> wells;
        std::vector<Legend> legends;
        // Page-specific drawing over the panels (rows, sockets, jacks).
        std::function<void(juce::Graphics&)> details;
    };

private:
    static Page pageOf(int page);
    static Page editPage();
    static Page footswitchPage();
    static Page midiPage();
    static Page cabinetsPage();
    static Page globalPage();
    static Page backupPage();
    static Page libraryPage();

    static void paintChassis(juce::Graphics& g);
    static void paintTitleBar(juce::Graphics& g);
    static void paintRowStripes(juce::Graphics& g, juce::Rectangle<float> area, float firstRowTop, float rowHeight,
                                int rows);
};
} // namespace Velorix

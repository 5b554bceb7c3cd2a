#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace Velorix
{
// A review picture of a page as the program lays it out: the background
// with the page's buttons, knobs, chain blocks and sample texts placed
// where the pages put them, at scale 1 (1052 x 677) or 2. It shows whether
// the artwork reads as one product; it is not the program's own drawing.
class PageMockup
{
public:
    // page: 0 edit, 1 footswitches, 2 MIDI CC, 3 cabinets, 4 globals, 5 backup, 6 library
    static juce::Image render(const std::map<int, juce::Image>& imagesById, int page, int scale);

private:
    static void paintFrame(juce::Graphics& g, const std::map<int, juce::Image>& images, int page);
    static void paintEditPage(juce::Graphics& g, const std::map<int, juce::Image>& images);
    static void paintFootswitchPage(juce::Graphics& g, const std::map<int, juce::Image>& images);
    static void paintMidiPage(juce::Graphics& g, const std::map<int, juce::Image>& images);
    static void paintCabinetsPage(juce::Graphics& g, const std::map<int, juce::Image>& images);
    static void paintGlobalPage(juce::Graphics& g, const std::map<int, juce::Image>& images);
    static void paintBackupPage(juce::Graphics& g, const std::map<int, juce::Image>& images);
};
} // namespace Velorix

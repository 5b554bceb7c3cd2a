#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// The program's look: JUCE's V3 look with grey progress bars drawn as a
// glass lozenge, or as moving stripes while the progress is unknown, and
// dark pop-up menus.
class VelorixLookAndFeel : public juce::LookAndFeel_V3
{
public:
    VelorixLookAndFeel();

    void drawProgressBar(juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                         const juce::String& text) override;

    // The framework's file chooser, its file-name box first to have the
    // keyboard with the proposed name (without its extension) selected.
    void layoutFileBrowserComponent(juce::FileBrowserComponent& browser,
                                    juce::DirectoryContentsDisplayComponent* fileList,
                                    juce::FilePreviewComponent* preview, juce::ComboBox* pathBox,
                                    juce::TextEditor* fileNameBox, juce::Button* upButton) override;
    // Readies a file-name box once: focused first, the name selected.
    static void prepareFileNameBox(juce::TextEditor& box);

    // A grey level l as an opaque colour: 0 for l <= 0, 255 for l >= 1,
    // else the integer part of l * 255.996.
    static juce::Colour greyLevel(float level);
    // Width of the lozenge for a determinate progress; negative when the
    // progress is outside 0..1 and the stripes are drawn instead.
    static float lozengeWidth(double progress, int width);

private:
    static void drawStripes(juce::Graphics& g, int width, int height, juce::Colour foreground);
};
} // namespace Velorix

#pragma once

#include "BusySpinner.h"
#include "iStatusDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// A dimmed layer over the whole window with a dark box holding a title, a
// second line, a busy spinner and a progress bar. While shown it takes the
// mouse and, from its next paint, the keyboard, so the pages beneath rest.
class OverlayComponent : public juce::Component, public iStatusDisplay
{
public:
    static constexpr int boxWidth = 400;
    static constexpr int boxHeight = 200;
    static constexpr int barWidth = 300;
    static constexpr int barHeight = 10;
    static constexpr int textRaise = 50;
    static constexpr int spinnerSize = 48;
    static constexpr float titleHeight = 24.0f;
    static constexpr float subtitleHeight = 12.0f;

    OverlayComponent();

    void setStatusText(const juce::String& text, bool errorLook) override;
    void setBusy(bool busy) override;
    void setShown(bool shown) override;
    void setProgress(double progress) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    const juce::String& getTitle() const { return title; }
    const juce::String& getSubtitle() const { return subtitle; }
    double getProgress() const { return progress; }
    const juce::ProgressBar& getProgressBar() const { return progressBar; }
    const BusySpinner& getSpinner() const { return spinner; }
    juce::Rectangle<int> boxBounds() const;

private:
    BusySpinner spinner;
    juce::String title;
    juce::String subtitle;
    double progress = -1.0;
    juce::ProgressBar progressBar{progress};
    bool focusPending = false;
};
} // namespace Velorix

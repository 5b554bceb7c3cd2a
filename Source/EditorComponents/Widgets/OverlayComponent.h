#pragma once

#include "BusySpinner.h"
#include "iStatusDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace Velorix
{
// A dimmed layer over the whole window with a dark box holding a title, a
// second line, a busy spinner and a progress bar. While shown it takes the
// mouse and, from its next paint, the keyboard, so the pages beneath rest.
// It may offer a row of buttons below the text (what can be done without a
// unit).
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
    static constexpr int offerHeight = 30;
    static constexpr int offerGap = 8;
    // The offers' row: this far below the box's top, this far in from its sides.
    static constexpr int offerTop = 120;
    static constexpr int offerInset = 12;

    // A button below the text: its caption and what it does.
    struct Offer
    {
        juce::String caption;
        std::function<void()> run;
    };

    OverlayComponent();

    void setStatusText(const juce::String& text, bool errorLook) override;
    void setBusy(bool busy) override;
    void setShown(bool shown) override;
    void setProgress(double progress) override;

    // Replaces the offered buttons; they show while offers are shown.
    void setOffers(std::vector<Offer> offers);
    void setOffersShown(bool shown);
    bool areOffersShown() const { return offersShown; }
    // The offered buttons, in their order.
    const std::vector<std::unique_ptr<juce::TextButton>>& getOfferButtons() const { return offerButtons; }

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
    std::vector<std::unique_ptr<juce::TextButton>> offerButtons;
    bool offersShown = false;
};
} // namespace Velorix

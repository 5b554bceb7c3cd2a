#pragma once

#include "VelorixEditorService.h"
#include "iStatusDisplay.h"

#include <juce_core/juce_core.h>

namespace Velorix
{
// Shows the editor service's state on the two status displays: the text
// the status bar and the overlay get for each state, whether it looks like
// an error, whether the service is busy and whether progress shows.
class StatusPresenter
{
public:
    static constexpr const char* libraryText = "Library";

    struct StateLook
    {
        juce::String barText;     // empty: the bar shows no text
        juce::String overlayText; // empty: the overlay is hidden
        bool busy = false;
        bool showsProgress = false;
        bool errorLook = false;
    };

    // `unitRefusal`: why no unit is attached while another program holds
    // one ("The unit is in use by ..."); shown instead of the plea to
    // connect the unit.
    // In library mode a unit that is away or idle shows "Library", and the
    // page stays usable.
    static StateLook lookOf(VelorixEditorService::State state, const juce::String& errorMessage,
                            const juce::String& unitRefusal = {}, bool library = false);

    // `bar` and `overlay` must outlive the presenter.
    StatusPresenter(iStatusDisplay& bar, iStatusDisplay& overlay);

    // `pageWorksWithoutUnit`: the page shown needs no unit, so no overlay
    // covers it while none is attached.
    void show(VelorixEditorService::State state, const juce::String& errorMessage, double progress,
              const juce::String& unitRefusal = {}, bool library = false, bool pageWorksWithoutUnit = false);
    // What the bar shows in Ready instead of nothing (its first line; the
    // rest is the bar's tooltip), until the service next shows another state.
    void setNotice(const juce::String& text, bool errorLook = false)
    {
        notice = text;
        noticeIsError = errorLook;
    }

    // Which of two compared presets plays ("A: Clean"), shown in Ready
    // instead of nothing; empty when none is compared.
    void setComparison(const juce::String& text) { comparison = text; }

private:
    static void apply(iStatusDisplay& display, const juce::String& text, bool alwaysShown, const StateLook& look,
                      double progress);

    iStatusDisplay& bar;
    iStatusDisplay& overlay;
    juce::String notice;
    bool noticeIsError = false;
    juce::String comparison;
};
} // namespace Velorix

#include "StatusPresenter.h"

namespace Velorix
{
namespace
{
using State = VelorixEditorService::State;

struct StateRow
{
    State state;
    const char* barText;
    const char* overlayText; // null: same as the bar
    bool busy;
    bool showsProgress;
    bool errorLook;
};

const char* const updateRequiredText =
    "Firmware update required\nPlease choose 'Update Firmware' from the File menu.";
const char* const powerCycleText =
    "Please power cycle Velorix\nHold the rightmost footswitch while connecting the power cable.";

const StateRow stateRows[] = {
    {State::Disconnected, "Disconnected", "Please connect Velorix", false, false, true},
    {State::Ready, "", "", false, false, false},
    {State::UpdateRequired, updateRequiredText, nullptr, false, false, true},
    {State::Connecting, "Connecting...", nullptr, true, false, false},
    {State::Refreshing, "Refreshing...", nullptr, true, false, false},
    {State::BackingUp, "Backing up...", nullptr, true, true, false},
    {State::Restoring, "Restoring...", nullptr, true, true, false},
    {State::UpdatingFirmware, "Updating firmware...", nullptr, true, true, false},
    {State::Saving, "Saving...", "", true, false, false},
    {State::UpdatingPresets, "Updating presets...", nullptr, true, true, false},
    {State::WaitingForBootloader, powerCycleText, nullptr, false, false, false},
};
} // namespace

StatusPresenter::StateLook StatusPresenter::lookOf(State state, const juce::String& errorMessage,
                                                   const juce::String& unitRefusal, bool library)
{
    if (library && (state == State::Disconnected || state == State::Ready))
        return {libraryText, "", false, false, false};
    if (state == State::Disconnected && unitRefusal.isNotEmpty())
        return {unitRefusal, unitRefusal, false, false, true};
    if (state == State::Error)
    {
        const juce::String text = "An error occurred.\n" + errorMessage;
        return {text, text, false, false, true};
    }
    for (const auto& row : stateRows)
        if (row.state == state)
            return {row.barText, row.overlayText != nullptr ? row.overlayText : row.barText, row.busy,
                    row.showsProgress, row.errorLook};
    return {};
}

StatusPresenter::StatusPresenter(iStatusDisplay& statusBar, iStatusDisplay& overlayDisplay)
    : bar(statusBar), overlay(overlayDisplay)
{
}

void StatusPresenter::show(State state, const juce::String& errorMessage, double progress,
                           const juce::String& unitRefusal, bool library, bool pageWorksWithoutUnit)
{
    StateLook look = lookOf(state, errorMessage, unitRefusal, library);
    if (pageWorksWithoutUnit && state == State::Disconnected)
        look.overlayText.clear();
    const bool resting = state == State::Ready || (library && state == State::Disconnected);
    if (!resting)
        notice.clear();
    else if (notice.isNotEmpty())
    {
        look.barText = notice;
        look.errorLook = noticeIsError;
    }
    else if (state == State::Ready && comparison.isNotEmpty())
        look.barText = comparison;
    // In Ready the bar stays shown with no text; every other empty text hides its display.
    apply(bar, look.barText, resting, look, progress);
    apply(overlay, look.overlayText, false, look, progress);
}

void StatusPresenter::apply(iStatusDisplay& display, const juce::String& text, bool alwaysShown,
                            const StateLook& look, double progress)
{
    const bool hasText = text.isNotEmpty() || alwaysShown;
    display.setShown(hasText);
    if (hasText)
        display.setStatusText(text, look.errorLook);
    display.setBusy(look.busy);
    display.setProgress(look.showsProgress ? progress : -1.0);
}
} // namespace Velorix

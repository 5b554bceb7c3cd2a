/*
 * Gathers what commands report into the model's pending updates, then turns each taken batch into
 * status bar, overlay and log output. The setters draw nothing themselves: they store a value,
 * record a change and leave the drawing to modelUpdated, which reads the service's state at that
 * moment and hands it to the presenter. Notices and comparison texts go to the presenter directly.
 * Questions and info boxes bypass the batch and open at once.
 */
#include "StatusHost.h"

#include "ImpulsePreviewDialog.h"
#include "Logging.h"

namespace Velorix
{
StatusHost::StatusHost(ParameterModel& parameterModel, iStatusDisplay& statusBar, iStatusDisplay& overlay,
                       DiscardedEditsFolder discardedEdits)
    : model(parameterModel), presenter(statusBar, overlay), discardedEditsFolder(std::move(discardedEdits))
{
    model.addListener(this);
    // Marks the status as changed so that the first pass shows the service's state without waiting
    // for a command or an edit.
    model.record([](PendingUpdates& updates) { updates.statusChanged = true; });
}

StatusHost::~StatusHost()
{
    // The model outlives the host and would otherwise keep a pointer to a destroyed listener.
    model.removeListener(this);
}

void StatusHost::modelUpdated(const PendingUpdates& taken)
{
    for (const auto& discarded : taken.discardedEdits)
        keepDiscardedEdits(discarded);
    // Failures follow the discarded edits, so when a batch holds both, a failure's notice is the
    // last one set.
    for (const auto& failure : taken.failures)
        showRecoveredFailure(failure);
    if (taken.statusChanged || !taken.discardedEdits.empty())
    {
        // State, error and library mode are read from the service now, not from the batch, so
        // several changes recorded before a pass lead to one show with the current values.
        auto& service = model.getService();
        const auto state = service.getState();
        const juce::String errorMessage(service.getErrorMessage());
        const bool library = service.isLibraryMode();
        logStateShown(state, errorMessage, library);
        presenter.show(state, errorMessage, taken.progress, unitRefusal, library, pageWorksWithoutUnit);
    }
    // Queued calls run last, after the displays have been brought up to date, so a box they open
    // appears over the current state.
    for (auto& message : taken.messages)
        message();
}

void StatusHost::keepDiscardedEdits(const PendingUpdates::DiscardedEdits& discarded)
{
    const juce::String number(model.getService().formatPresetNumber(discarded.slot));
    const auto file = discardedEditsFolder.keep(number, discarded.edits);
    const auto text = "Preset changed on the unit: unsaved edits to " + number + " were discarded";
    // The bar has room for the sentence; which preset it was and where its
    // edits went are the bar's tooltip, and in the log.
    const auto preset = number + " - " + juce::String(discarded.edits.name);
    // A default File from keep() is taken as failure, and the text then says so instead of naming
    // a path. With number "002" and name "Clean", a kept file gives "002 - Clean: the edits are
    // kept in" and its path.
    const auto kept = file == juce::File() ? preset + ": the edits could not be kept."
                                           : preset + ": the edits are kept in " + file.getFullPathName();
    log(Info, "Status shows: %s. %s", text.toRawUTF8(), kept.toRawUTF8());
    presenter.setNotice(text + "\n" + kept);
}

void StatusHost::showRecoveredFailure(const std::string& message)
{
    const juce::String text(message);
    log(Info, "Status shows: %s (the unit answers again)", text.toRawUTF8());
    presenter.setNotice(text + "\nThe operation failed; the unit answers again and the editor shows what it holds.",
                        true);
}

void StatusHost::showComparison(const juce::String& text)
{
    // A repeated text neither logs nor asks for a pass. The stored text starts empty, so ending a
    // comparison that was never shown does nothing.
    if (text == lastShownComparison)
        return;
    lastShownComparison = text;
    presenter.setComparison(text);
    log(Info, "Status shows: %s", text.isEmpty() ? "the comparison ended" : text.toRawUTF8());
    model.record([](PendingUpdates& updates) { updates.statusChanged = true; });
}

void StatusHost::setPageWorksWithoutUnit(bool works)
{
    if (works == pageWorksWithoutUnit)
        return;
    pageWorksWithoutUnit = works;
    model.record([](PendingUpdates& updates) { updates.statusChanged = true; });
}

void StatusHost::setUnitRefusal(const juce::String& refusal)
{
    if (refusal == unitRefusal)
        return;
    // Stored here because both the log line and the presenter read it during the pass; recording
    // the change is what brings it to the displays.
    unitRefusal = refusal;
    model.record([](PendingUpdates& updates) { updates.statusChanged = true; });
}

void StatusHost::logStateShown(VelorixEditorService::State state, const juce::String& errorMessage, bool library)
{
    // Passes that just move the progress end here, so a long transfer gives one log line instead
    // of one per step.
    if (state == lastShownState && unitRefusal == lastShownRefusal && library == lastShownLibrary)
        return;
    lastShownState = state;
    lastShownRefusal = unitRefusal;
    lastShownLibrary = library;
    const auto look = StatusPresenter::lookOf(state, errorMessage, unitRefusal, library);
    const auto text = look.overlayText.isNotEmpty() ? look.overlayText : look.barText;
    // The overlay's text is preferred and the bar's is the fallback. Newlines are replaced to keep
    // the entry on one line: "a\nb" is logged as "a / b".
    log(Info, "Status shows: %s", text.replace("\n", " / ").toRawUTF8());
}

void StatusHost::showError(const juce::String& message)
{
    // The message is captured by value because the box opens in a later pass, when the caller's
    // string may be gone.
    runOnMessageThread([message] {
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Error", message, "OK");
    });
}

void StatusHost::setProgress(double progress)
{
    model.record([progress](PendingUpdates& updates) {
        // The batch holds one progress value, so 0.6 recorded after 0.2 in the same batch replaces
        // it.
        updates.progress = progress;
        updates.statusChanged = true;
    });
}

void StatusHost::changePresetWhenReady(int slot)
{
    model.record([slot](PendingUpdates& updates) { updates.pendingPresetChange = slot; });
}

void StatusHost::redisplayAllPresets()
{
    model.record([](PendingUpdates& updates) {
        for (int row = 0; row < presetCount; ++row)
            updates.presetRows.push_back(row);
        updates.statusChanged = true;
    });
}

void StatusHost::runOnMessageThread(std::function<void()> call)
{
    model.record([call = std::move(call)](PendingUpdates& updates) { updates.messages.push_back(call); });
}

void StatusHost::askAsync(const juce::String& title, const juce::String& question, const juce::String& yes,
                          const juce::String& no, std::function<void(bool)> answer)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType(juce::MessageBoxIconType::QuestionIcon)
                             .withTitle(title)
                             .withMessage(question)
                             .withButton(yes)
                             .withButton(no);
    // With two buttons JUCE reports 1 for the first and 0 for the second or for Escape, so the yes
    // button must stay the first one added.
    juce::AlertWindow::showAsync(options, [answer = std::move(answer)](int button) { answer(button == 1); });
}

void StatusHost::confirmImpulseAsync(const VelorixData::Cabinet& cabinet, const juce::String& destination,
                                     std::function<void(bool)> answer)
{
    ImpulsePreviewDialog::launch(cabinet, destination, std::move(answer));
}

void StatusHost::showInfoAsync(const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::InfoIcon, title, message, "OK");
}
} // namespace Velorix

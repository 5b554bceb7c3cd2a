#pragma once

#include "CommandHost.h"
#include "DiscardedEditsFolder.h"
#include "ParameterModel.h"
#include "StatusPresenter.h"
#include "iStatusDisplay.h"

namespace Velorix
{
// Where every page's commands report: errors and progress reach the user
// in the model's next update pass, the service's state reaches the status
// bar and the overlay, and questions and notices open without waiting.
// Registered with the model before the pages, so a pass shows the state
// first. Message thread, apart from what CommandHost allows.
class StatusHost : public CommandHost, private ParameterModel::Listener
{
public:
    // The model and the two displays must outlive the host.
    StatusHost(ParameterModel& model, iStatusDisplay& statusBar, iStatusDisplay& overlay,
               DiscardedEditsFolder discardedEdits = DiscardedEditsFolder());
    ~StatusHost() override;

    StatusHost(const StatusHost&) = delete;
    StatusHost& operator=(const StatusHost&) = delete;

    // --- CommandHost ---
    // Queues an error box ("Error", the message, OK).
    void showError(const juce::String& message) override;
    void setProgress(double progress) override;
    void changePresetWhenReady(int slot) override;
    void redisplayAllPresets() override;
    void runOnMessageThread(std::function<void()> call) override;
    void askAsync(const juce::String& title, const juce::String& question, const juce::String& yes,
                  const juce::String& no, std::function<void(bool)> answer) override;
    void confirmImpulseAsync(const VelorixData::Cabinet& cabinet, const juce::String& destination,
                             std::function<void(bool)> answer) override;
    void showInfoAsync(const juce::String& title, const juce::String& message) override;
    void showComparison(const juce::String& text) override;

    // Why no unit is attached while another program holds one (empty when
    // none does); the displays show it while the editor is disconnected.
    // The page shown is of use with no unit: the plea to connect one does
    // not cover it.
    void setPageWorksWithoutUnit(bool works);
    void setUnitRefusal(const juce::String& refusal);

private:
    void modelUpdated(const PendingUpdates& changes) override;
    // Keeps edits the unit dropped in a preset file and says so in the bar.
    void keepDiscardedEdits(const PendingUpdates::DiscardedEdits& discarded);
    // An operation failed but the link came back: the bar says so in red.
    void showRecoveredFailure(const std::string& message);
    // One log line each time the displays change state.
    void logStateShown(VelorixEditorService::State state, const juce::String& errorMessage, bool library);

    ParameterModel& model;
    StatusPresenter presenter;
    DiscardedEditsFolder discardedEditsFolder;
    VelorixEditorService::State lastShownState = VelorixEditorService::State(-1);
    juce::String lastShownRefusal;
    bool lastShownLibrary = false;
    bool pageWorksWithoutUnit = false;
    juce::String unitRefusal; // message thread only
    juce::String lastShownComparison;
};
} // namespace Velorix

#pragma once

#include "BackupCommands.h"
#include "BackupComponent.h"
#include "BlockLayouts.h"
#include "CabinetCommands.h"
#include "CabinetsComponent.h"
#include "EffectParameters.h"
#include "FileSteps.h"
#include "ParameterKnob.h"
#include "ParameterLabel.h"
#include "ParameterWidgetRegistry.h"
#include "PendingUpdates.h"
#include "PresetCommands.h"
#include "PresetList.h"
#include "RoutingRow.h"
#include "SignalChainComponent.h"
#include "SimpleImageButton.h"
#include "SimpleLabel.h"
#include "SimpleTextButton.h"
#include "StatusPresenter.h"
#include "VelorixEditorService.h"
#include "iMainComponent.h"
#include "iStatusDisplay.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Velorix
{
class FootswitchAssignComponent;
class GlobalComponent;

// The first page: the unit's current preset, edited live. It holds the
// preset list, the preset name line with its arrows and buttons, the signal
// chain, the panel of the selected block, the routing rows and the
// amplifier knobs.
//
// It is the service's one listener for the whole interface: notices arrive
// on the service's threads, are recorded in PendingUpdates under the page's
// mutex and drawn by one update pass on the message thread. Every other
// page registers its parameter widgets here.
class EditComponent : public iMainComponent,
                      public SignalChainComponent::Handler,
                      public PresetList::Handler,
                      public VelorixEditorService::Listener,
                      public CabinetsComponent::Handler,
                      public BackupComponent::Handler,
                      private CommandHost,
                      private juce::AsyncUpdater
{
public:
    // The service and the two displays must outlive the page; `settings`
    // may be null.
    EditComponent(VelorixEditorService& service, juce::PropertiesFile* settings, iStatusDisplay& statusBar,
                  iStatusDisplay& overlay);
    ~EditComponent() override;

    EditComponent(const EditComponent&) = delete;
    EditComponent& operator=(const EditComponent&) = delete;

    // The global and footswitch pages that the update pass keeps in step
    // (null: none); each is followed by a full update.
    void setGlobalPage(GlobalComponent* page);
    void setFootswitchPage(FootswitchAssignComponent* page);
    // The cabinets page whose names the update pass keeps current (null:
    // none); it is filled at once.
    void setCabinetsPage(CabinetsComponent* page);

    // --- Parameter widgets (message thread) ---
    // Adds the widget under `id`, installs its change callback and shows the
    // parameter's description and value. Several ids per widget and several
    // widgets per id are allowed.
    void registerParameterWidget(iParameterWidget& widget, int32_t id);
    void unregisterParameterWidget(iParameterWidget& widget);
    void updateParameterWidget(iParameterWidget& widget, int32_t id, bool withInfo);

    // Queues an error box ("Error", the message, OK) for the next update
    // pass. Any thread.
    void showError(const juce::String& message) override;
    // Stores a long operation's progress (0 to 1) for the status displays.
    // Any thread.
    void setProgress(double progress) override;

    // The File menu: `menu` with the preset commands appended, shown at the
    // anchor (or at the mouse when there is none); carries out the page's
    // items and returns the chosen id (0: none). Message thread.
    int showFileMenu(juce::Component& anchor, const juce::PopupMenu& menu) override;
    int showFileMenu(juce::Component* anchor, const juce::PopupMenu& menu);
    // Whether unsaved edits of the current preset may be dropped; asks the
    // user (modally) when there are any. Message thread.
    bool askDiscardChanges();

    // --- VelorixEditorService::Listener (the service's threads: record and trigger only) ---
    void allDataChanged() override;
    void stateChanged(VelorixEditorService::State state) override;
    void presetEntryChanged(int32_t index) override;
    void currentPresetIndexChanged(int32_t index) override;
    void userCabinetEntryChanged(int32_t index) override;
    void parameterChanged(int32_t id, const VelorixParamMap::ParameterValue& value) override;
    void currentPresetChanged() override;

    // --- SignalChainComponent::Handler (message thread) ---
    void blockSelected(int32_t blockType) override;
    void blockEnableToggled(int32_t blockType) override;

    // --- PresetList::Handler (message thread) ---
    void presetSelected(int row) override;
    void presetRenamed(int row, const juce::String& newName) override;
    void presetMenuRequested(int row) override;
    void presetRenameRequested(int row) override;

    // --- CabinetsComponent::Handler (message thread) ---
    void renameCabinet(int index, const juce::String& name) override { cabinetCommands.renameCabinet(index, name); }
    void importCabinet(int index) override { cabinetCommands.importCabinet(index); }
    void exportCabinet(int index) override { cabinetCommands.exportCabinet(index); }
    void renameCabinetByDialog(int index) override { cabinetCommands.renameCabinetByDialog(index); }
    void copyCabinet(int index) override { cabinetCommands.copyCabinet(index); }
    void cabinetSelected(int index) override;

    // --- BackupComponent::Handler (message thread) ---
    void startBackup() override { backupCommands.startBackup(); }
    void startRestore() override { backupCommands.startRestore(); }
    void startFirmwareUpdate(bool fromFile) override { backupCommands.startFirmwareUpdate(fromFile); }

    // Preset navigation, as the arrows and the name line's chooser do it.
    void selectPreviousPreset();
    void selectNextPreset();
    void choosePreset(int index);

    // Runs the update pass now if one is pending (message thread; for tests
    // and benchmarks).
    void flushUpdates() { handleUpdateNowIfNeeded(); }

    // The children, for tests.
    PresetList& getPresetList() { return presetList; }
    SignalChainComponent& getSignalChain() { return signalChain; }
    EffectParameters& getPanel() { return panel; }
    SimpleTextButton& getPresetNameLine() { return presetNameLine; }
    SimpleImageButton& getSaveButton() { return saveButton; }
    SimpleImageButton& getSaveAsButton() { return saveAsButton; }
    SimpleLabel& getPitchNote() { return pitchNote; }
    SimpleLabel& getBlockNameLabel() { return blockNameLabel; }
    RoutingRow& getRoutingRow(int row) { return *routingRows[size_t(row)]; }
    ParameterKnob& getAmpKnob(int index) { return *ampKnobs[size_t(index)].knob; }
    ParameterLabel& getAmpValueLabel(int index) { return *ampKnobs[size_t(index)].value; }
    juce::Viewport& getPanelViewport() { return panelViewport; }
    ParameterPopupMenu* getCabinetSelector() { return cabinetSelector; }
    const ParameterWidgetRegistry& getRegistry() const { return registry; }
    PresetCommands& getPresetCommands() { return presetCommands; }
    SimpleImageButton& getPresetManagerButton() { return presetManagerButton; }
    bool isPresetModifiedShown() const { return presetModified; }
    // How many update passes have run.
    int getUpdatePassCount() const { return updatePassCount; }

    void resized() override;

private:
    struct AmpKnob
    {
        int32_t parameterId = 0;
        std::unique_ptr<SimpleLabel> name;
        std::unique_ptr<ParameterKnob> knob;
        std::unique_ptr<ParameterLabel> value;
    };

    // Records under the mutex, then triggers the pass.
    void record(const std::function<void(PendingUpdates&)>& change);

    void buildChildren();
    void buildAmpKnobs();
    void buildRoutingRows();
    void styleButton(SimpleImageButton& button, const juce::String& text);

    // The update pass and its steps (message thread).
    void handleAsyncUpdate() override;
    void updatePresetRows(const std::vector<int32_t>& rows);
    void updateCabinetRows(const std::vector<int32_t>& rows);
    void updateParameters(const PendingUpdates& taken);
    void updateAllWidgets(bool withInfo);
    void refreshCabinetName();
    // Redraws the EQ block's response curve from the current preset.
    void updateResponseCurve();
    void updatePresetNameLine();
    void rebuildPanel(int32_t block);
    void addPanelRow(const LayoutRow& row);
    void registerPanelWidget(iParameterWidget& widget, int32_t id);
    void showState(PendingUpdates& taken);
    // One log line each time the displays change state.
    void logStateShown(VelorixEditorService::State state, const juce::String& errorMessage);
    void updateChain();
    void updateRoutingRows();
    void changeToPendingPreset(int32_t index);

    void showCabinetMenu();
    void showPresetChooser();

    // --- CommandHost ---
    void changePresetWhenReady(int slot) override;
    void redisplayAllPresets() override;
    int32_t getSelectedBlock() override;
    void runOnMessageThread(std::function<void()> call) override;
    void askAsync(const juce::String& title, const juce::String& question, const juce::String& yes,
                  const juce::String& no, std::function<void(bool)> answer) override;
    void showInfoAsync(const juce::String& title, const juce::String& message) override;
    void confirmImpulseAsync(const VelorixData::Cabinet& cabinet, const juce::String& destination,
                             std::function<void(bool)> answer) override;
    // The modal "Discard changes?" question; true for Discard.
    bool confirmDiscard();
    bool readValue(int32_t id, ParameterValue& value);

    VelorixEditorService& service;
    juce::PropertiesFile* settings;
    StatusPresenter presenter;

    PresetList presetList;
    SimpleTextButton presetNameLine;
    SimpleImageButton previousArrow;
    SimpleImageButton nextArrow;
    SimpleImageButton saveButton;
    SimpleImageButton saveAsButton;
    SimpleImageButton presetManagerButton;
    SignalChainComponent signalChain;
    SimpleLabel pitchNote;
    SimpleLabel routingTitle;
    SimpleLabel blockNameLabel;
    juce::Viewport panelViewport;
    EffectParameters panel;
    std::vector<AmpKnob> ampKnobs;
    std::vector<std::unique_ptr<RoutingRow>> routingRows;

    ParameterWidgetRegistry registry;
    FileSteps fileSteps;
    PresetCommands presetCommands;
    CabinetCommands cabinetCommands;
    BackupCommands backupCommands;

    std::mutex pendingLock;
    PendingUpdates pending;

    // Message thread only.
    GlobalComponent* globalPage = nullptr;
    FootswitchAssignComponent* footswitchPage = nullptr;
    CabinetsComponent* cabinetsPage = nullptr;
    bool presetModified = false;
    std::vector<iParameterWidget*> panelWidgets;
    ParameterPopupMenu* cabinetSelector = nullptr;
    int updatePassCount = 0;
    VelorixEditorService::State lastShownState = VelorixEditorService::State(-1);
};
} // namespace Velorix

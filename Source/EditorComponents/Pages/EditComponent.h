#pragma once

#include "BlockLayouts.h"
#include "CommandHost.h"
#include "EditorCommands.h"
#include "EffectParameters.h"
#include "ParameterKnob.h"
#include "ParameterAttachment.h"
#include "ParameterLabel.h"
#include "ParameterModel.h"
#include "PendingUpdates.h"
#include "PresetList.h"
#include "RoutingRow.h"
#include "SignalChainComponent.h"
#include "SimpleImageButton.h"
#include "SimpleLabel.h"
#include "SimpleTextButton.h"
#include "VelorixEditorService.h"
#include "iMainComponent.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace Velorix
{
// The first page: the unit's current preset, edited live. It holds the
// preset list, the preset name line with its arrows and buttons, the signal
// chain, the panel of the selected block, the routing rows and the
// amplifier knobs.
//
// Its controls are bound to the parameter model; the rest of each of the
// model's update passes (preset rows, states, the selected block) it draws
// itself.
class EditComponent : public iMainComponent,
                      public SignalChainComponent::Handler,
                      public PresetList::Handler,
                      public ParameterModel::Listener
{
public:
    // The model (with its service), the host and the commands must outlive
    // the page, which tells the commands its selected preset and block.
    EditComponent(ParameterModel& model, CommandHost& host, EditorCommands& commands);
    ~EditComponent() override;

    EditComponent(const EditComponent&) = delete;
    EditComponent& operator=(const EditComponent&) = delete;

    // Queues an error box ("Error", the message, OK) for the next update
    // pass. Any thread.
    void showError(const juce::String& message) { host.showError(message); }

    // --- ParameterModel::Listener (message thread): the update pass ---
    void modelUpdated(const PendingUpdates& changes) override;

    // --- SignalChainComponent::Handler (message thread) ---
    void blockSelected(int32_t blockType) override;
    void blockEnableToggled(int32_t blockType) override;

    // --- PresetList::Handler (message thread) ---
    void presetSelected(int row) override;
    void presetRenamed(int row, const juce::String& newName) override;
    void presetMenuRequested(int row) override;
    void presetRenameRequested(int row) override;

    // Preset navigation, as the arrows and the name line's chooser do it.
    void selectPreviousPreset();
    void selectNextPreset();
    void choosePreset(int index);

    // Runs the model's update pass now if one is pending (message thread;
    // for tests and benchmarks).
    void flushUpdates() { model.flushUpdates(); }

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
    // The panel's bound controls, for tests.
    size_t getPanelAttachmentCount() const { return panelAttachments.size(); }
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

    // Records for the model's next pass and triggers it.
    void record(const std::function<void(PendingUpdates&)>& change) { model.record(change); }

    void buildChildren();
    void buildAmpKnobs();
    void buildRoutingRows();
    void followChain();
    void styleButton(SimpleImageButton& button, const juce::String& text);

    // The update pass's steps (message thread).
    void refreshCabinetName();
    // Redraws the EQ block's response curve from the current preset.
    void updateResponseCurve();
    void updatePresetNameLine();
    void rebuildPanel(int32_t block);
    void addPanelRow(const LayoutRow& row);
    void bindPanelWidget(iParameterWidget& widget, int32_t id);
    void followState(const PendingUpdates& taken);
    void changeToPendingPreset(int32_t index);

    void showCabinetMenu();
    void showPresetChooser();

    void changePreset(int row);

    ParameterModel& model;
    VelorixEditorService& service;
    CommandHost& host;
    EditorCommands& commands;

    PresetList presetList;
    SimpleTextButton presetNameLine;
    // In place of the preset list while no unit is attached (library mode).
    juce::Label noUnitNotice;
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

    // Message thread only.
    bool presetModified = false;
    // A refresh was seen running; the current row is selected once Ready.
    bool refreshSeen = false;
    int32_t selectedBlock = 1;
    std::vector<std::unique_ptr<ParameterAttachment>> ampAttachments;
    std::vector<std::unique_ptr<ParameterAttachment>> panelAttachments;
    // The chain, the routing rows, the cabinet's name and the EQ curves
    // follow their parameters.
    std::vector<std::unique_ptr<ParameterAttachment>> followers;
    // An EQ parameter changed: the curve is drawn again in the pass.
    bool responseCurveStale = false;
    ParameterPopupMenu* cabinetSelector = nullptr;
    int updatePassCount = 0;
};
} // namespace Velorix

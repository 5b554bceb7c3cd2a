// The edit page's update pass: everything the service's notices asked for,
// drawn once on the message thread.
#include "EditComponent.h"

#include "BlockLayouts.h"
#include "EditPageLayout.h"
#include "EditPageStyle.h"
#include "EqResponse.h"
#include "ParameterCatalogue.h"
#include "PresetRows.h"
#include "ResponseTraces.h"
#include "StatusPresenter.h"

#include <algorithm>
#include <utility>

namespace Velorix
{
// Each step runs only when its change was recorded, and later steps rely on earlier ones: the
// modified flag is read before the name line that shows it, and a pending preset change comes
// last.
void EditComponent::modelUpdated(const PendingUpdates& taken)
{
    ++updatePassCount;
    showPresetRows(presetList, service, taken.presetRows);
    // The flag is cleared as it is read, so one redraw answers however many EQ parameters raised
    // it.
    if (std::exchange(responseCurveStale, false))
        updateResponseCurve();
    if (taken.currentIndexChanged)
    {
        const int current = service.getCurrentPresetIndex();
        presetList.setCurrentRow(current);
        // A preset the player did not pick here (a footswitch on the unit,
        // a reorder): the selection goes with it. While the editor's own
        // change is on its way the selection already shows where it goes.
        if (!service.isChangingPreset())
            presetList.selectRow(current);
    }
    if (taken.presetStateChanged)
        presetModified = service.isCurrentPresetModified();
    // The name line names the current slot, which a rename may have changed.
    const auto& rows = taken.presetRows;
    // With current preset 5 and changed rows 2 and 5, the search finds 5 and the name line is
    // drawn again; with row 2 alone it is left as it was.
    const bool currentRowChanged = std::find(rows.begin(), rows.end(), service.getCurrentPresetIndex()) != rows.end();
    if (taken.currentIndexChanged || taken.presetStateChanged || currentRowChanged || taken.libraryModeChanged)
        updatePresetNameLine();
    if (taken.selectedBlockChanged)
        rebuildPanel(selectedBlock);
    if (taken.statusChanged)
        followState(taken);
    // -1 means that no change is waiting. Coming after followState, the row selected here wins
    // over the current row that a finished refresh selects.
    if (taken.pendingPresetChange != -1)
        changeToPendingPreset(taken.pendingPresetChange);
}

void EditComponent::updateResponseCurve()
{
    // There is a curve only while the panel shows an EQ block. EQ parameters of blocks not on show
    // raise the flag too, and then this either does nothing or redraws the selected block's curve.
    auto* curve = panel.getResponseCurve();
    if (curve == nullptr)
        return;
    curve->setTraces(ResponseTraces::forEqBlock(selectedBlock, service.getCurrentPreset().params));
}

void EditComponent::refreshCabinetName()
{
    std::string name;
    // On failure the error is queued and the selector goes blank, so that it doesn't keep a name
    // that may no longer hold.
    if (!service.getCurrentCabinetName(name).ok)
    {
        showError("Error getting cabinet name");
        name.clear();
    }
    // The cabinet parameter is followed whichever block is shown, so there may be no selector to
    // write to.
    if (cabinetSelector != nullptr)
        cabinetSelector->setText(juce::String(name));
}

void EditComponent::updatePresetNameLine()
{
    // In library mode the line names the file, in a colour of its own.
    const auto file = commands.library().libraryFile();
    const auto colour = file != juce::File() ? EditPageStyle::library : EditPageStyle::value;
    presetNameLine.normalTextColour = presetNameLine.highlightTextColour = colour;
    if (file != juce::File())
    {
        presetNameLine.setText(file.getFileName() + (presetModified ? " *" : ""));
        presetNameLine.setTooltip(file.getFullPathName());
        return;
    }
    // Removes the file path that library mode may have left there.
    presetNameLine.setTooltip({});
    const int current = service.getCurrentPresetIndex();
    if (current < 0)
    {
        // No preset has been read yet.
        presetNameLine.setText({});
        return;
    }
    presetNameLine.setText(juce::String(service.presetLine(current)) + (presetModified ? " *" : ""));
}

void EditComponent::rebuildPanel(int32_t block)
{
    // The attachments were made on the panel's widgets, so they go before the widgets do. The
    // selector pointer also refers into the panel and must not outlive its content.
    panelAttachments.clear();
    panel.clear();
    cabinetSelector = nullptr;

    pitchNote.setVisible(service.getUnitVersions().subtype == 0 && block == PitchShifterBlock);
    // A block without a layout leaves the panel empty, but its name and its place in the chain are
    // still shown.
    if (const auto* layout = blockLayout(block))
        for (const auto& group : layout->groups)
        {
            panel.startNewLine();
            for (const auto& row : group)
                addPanelRow(row);
        }
    if (EqResponse::isEqBlock(block))
        panel.addResponseCurve()->setRange(ResponseTraces::eqMinimumDecibels, ResponseTraces::eqMaximumDecibels);
    // The panel is laid out once all its widgets are in. The view then returns to the top, as the
    // last block may have been scrolled, and the viewport fits its scroll bar to the new content.
    panel.layOut();
    panelViewport.setViewPosition(0, 0);
    panelViewport.resized();
    blockNameLabel.setText(blockDisplayName(block));
    signalChain.setSelectedBlock(block);
    updateResponseCurve();
}

void EditComponent::addPanelRow(const LayoutRow& row)
{
    if (row.kind == LayoutEmpty)
    {
        panel.addEmpty();
        return;
    }
    ParameterInfo info;
    // The info itself is not used: the call only checks that the service knows the parameter. An
    // unknown one is reported and its row left out, and the other rows are still added.
    if (!service.getParameterInfo(row.paramId, info).ok)
    {
        showError("Error getting param info");
        return;
    }
    const juce::String label(row.label);
    // The cabinet row gets no attachment. Its text is a name that refreshCabinetName fetches, and
    // its click opens the page's own menu.
    if (row.paramId == ParameterId::cabinetChoice)
    {
        cabinetSelector = panel.addCabinetSelector(label);
        cabinetSelector->setTitle(label);
        cabinetSelector->onClick = [this] { showCabinetMenu(); };
        refreshCabinetName();
        return;
    }
    switch (row.kind)
    {
    case LayoutMenu:
        bindPanelWidget(*panel.addMenu(label, true), row.paramId);
        break;
    case LayoutIntMenu:
        bindPanelWidget(*panel.addIntMenu(label, true), row.paramId);
        break;
    case LayoutTempoMenu:
        bindPanelWidget(*panel.addShortMenu(label, true), row.paramId);
        break;
    // Any other kind becomes a knob with a value label, so such a row adds two attachments where a
    // menu adds one.
    default:
    {
        const auto knob = panel.addKnob(label);
        bindPanelWidget(*knob.knob, row.paramId);
        bindPanelWidget(*knob.valueLabel, row.paramId);
        break;
    }
    }
}

void EditComponent::bindPanelWidget(iParameterWidget& widget, int32_t id)
{
    // The attachment lives until the next rebuildPanel.
    panelAttachments.push_back(std::make_unique<ParameterAttachment>(model, widget, id));
}

void EditComponent::followState(const PendingUpdates& taken)
{
    const auto state = service.getState();
    // The slots of no unit are not listed (a preset file is edited).
    const bool attached = state != VelorixEditorService::State::Disconnected;
    presetList.setVisible(attached);
    noUnitNotice.setVisible(!attached);
    bool selectCurrentRow = false;
    // A refresh can begin and end between two passes, when the state already reads Ready;
    // wasRefreshing still tells of it.
    if (state == VelorixEditorService::State::Refreshing || taken.wasRefreshing)
        refreshSeen = true;
    // The current row is selected once per refresh, not at each later status change, which would
    // undo what the user has selected since.
    if (state == VelorixEditorService::State::Ready && refreshSeen)
    {
        refreshSeen = false;
        selectCurrentRow = true;
    }
    const bool busy = StatusPresenter::lookOf(state, {}).busy;
    saveButton.setEnabled(!busy);
    saveAsButton.setEnabled(!busy);
    if (selectCurrentRow)
        presetList.selectRow(service.getCurrentPresetIndex());
}

void EditComponent::changeToPendingPreset(int32_t index)
{
    // Goes straight to the service, without the questions that presetSelected may ask.
    presetList.selectRow(index);
    if (!service.requestChangePreset(index).ok)
        showError("Failed to change preset");
}

void EditComponent::showCabinetMenu()
{
    VelorixEditorService::CabinetChoices choices;
    if (!service.getCabinetChoices(choices).ok)
    {
        showError("Error getting cab list");
        return;
    }
    // Item ids run over the three lists first, then the fixed items.
    std::vector<int32_t> cabinetOfItem{0};
    // An item's id is its index in cabinetOfItem. Entry 0 is a filler, as the menu reports 0 when
    // it is dismissed.
    auto addItem = [&cabinetOfItem](juce::PopupMenu& menu, const juce::String& text, int32_t cabinet) {
        cabinetOfItem.push_back(cabinet);
        menu.addItem(int(cabinetOfItem.size()) - 1, text);
    };
    juce::PopupMenu amp, user, fromPreset, menu;
    for (const auto& choice : choices.ampCabinets)
        addItem(amp, juce::String(choice.label), choice.value);
    for (const auto& choice : choices.userCabinets)
        addItem(user, juce::String(choice.label), choice.value);
    for (const auto& choice : choices.presetCabinets)
        addItem(fromPreset, juce::String(choice.label), choice.value);
    addItem(menu, "NONE", VelorixParamMap::noCabinetValue);
    addItem(menu, "FILTER ONLY", VelorixParamMap::filterOnlyValue);
    addItem(menu, "MATCHED", VelorixParamMap::matchedCabinetValue);
    // The menus are added by copy, so they must be filled before this point.
    menu.addSubMenu("AMP", amp);
    menu.addSubMenu("USER", user);
    menu.addSubMenu("FROM PRESET", fromPreset);
    // One past the last cabinet id. With two AMP entries, one USER entry and none from the preset,
    // those take ids 1 to 3, the fixed items 4 to 6, and this one 7.
    const int fromFileItem = int(cabinetOfItem.size());
    menu.addItem(fromFileItem, "FROM FILE...");

    juce::Component::SafePointer<EditComponent> page(this);
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent(cabinetSelector)
                             .withMinimumWidth(cabinetSelector != nullptr ? cabinetSelector->getWidth() : 0);
    // The menu answers after this function has returned, so the lambda keeps its own copy of the
    // table.
    menu.showMenuAsync(options, [page, cabinetOfItem, fromFileItem](int chosen) {
        if (page != nullptr && chosen == fromFileItem)
            page->commands.invoke(CommandIds::importCabinetToPreset);
        // Also stops the file item, whose id lies just past the table.
        if (page == nullptr || chosen <= 0 || chosen >= int(cabinetOfItem.size()))
            return;
        if (!page->model.chooseCabinet(cabinetOfItem[size_t(chosen)]))
            page->showError("Error changing cab");
    });
}
} // namespace Velorix

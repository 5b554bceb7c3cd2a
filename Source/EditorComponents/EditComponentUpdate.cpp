// The edit page's update pass: everything the service's notices asked for,
// drawn once on the message thread.
#include "EditComponent.h"

#include "BlockLayouts.h"
#include "CabinetsComponent.h"
#include "EditPageLayout.h"
#include "FootswitchAssignComponent.h"
#include "GlobalComponent.h"
#include "EqResponse.h"
#include "Logging.h"
#include "ParameterCatalogue.h"
#include "ResponseTraces.h"

namespace Velorix
{
namespace
{
// An id the catalogue does not list counts as no EQ parameter, so updateParameters can ask about
// each changed id without checking it first.
bool isEqParameter(int32_t id)
{
    const auto* row = ParameterCatalogue::find(id);
    return row != nullptr && EqResponse::isEqBlock(row->block);
}

// States other than Loading and Valid fall to the default and are drawn as empty rows.
int rowStateOf(VelorixEditorService::EntryState state)
{
    switch (state)
    {
    case VelorixEditorService::EntryState::Loading:
        return PresetList::RefreshingRow;
    case VelorixEditorService::EntryState::Valid:
        return PresetList::ValidRow;
    default:
        return PresetList::EmptyRow;
    }
}
} // namespace

void EditComponent::handleAsyncUpdate()
{
    ++updatePassCount;
    PendingUpdates taken;
    {
        // The lock covers only the hand-over. Drawing and service calls below run without it, and
        // showState locks the same mutex again: std::mutex is not recursive, so holding it for the
        // whole pass would deadlock there.
        std::lock_guard<std::mutex> lock(pendingLock);
        taken = pending.takeOver();
    }

    updatePresetRows(taken.presetRows);
    updateCabinetRows(taken.cabinetRows);
    updateParameters(taken);
    if (taken.currentIndexChanged)
        presetList.setCurrentRow(service.getCurrentPresetIndex());
    // Must come before updatePresetNameLine, which reads this field for the star behind the name.
    if (taken.presetStateChanged)
        presetModified = service.isCurrentPresetModified();
    // The line shows the current preset's number, its name and the modified star, so either change
    // redraws it, and both together redraw it once.
    if (taken.currentIndexChanged || taken.presetStateChanged)
        updatePresetNameLine();
    if (taken.selectedBlockChanged)
        rebuildPanel(taken.selectedBlock);
    if (taken.statusChanged)
        showState(taken);
    if (taken.chainChanged)
        updateChain();
    // -1 means that no change of preset was asked for; index 0 is a real preset.
    if (taken.pendingPresetChange != -1)
        changeToPendingPreset(taken.pendingPresetChange);
    // Messages run last, when the rows, the panel and the state already show what this pass took
    // over.
    for (auto& message : taken.messages)
        message();
}

// Without a cabinets page the rows are dropped. Indices count from 0 but are shown from 1, so
// index 0 appears as "1". An entry that cannot be read leaves its row as it was.
void EditComponent::updateCabinetRows(const std::vector<int32_t>& rows)
{
    if (cabinetsPage == nullptr)
        return;
    for (const int32_t index : rows)
    {
        VelorixEditorService::SlotEntry entry;
        if (service.getUserCabinetEntry(index, entry).ok)
            cabinetsPage->setCabinetEntry(index, juce::String(index + 1), juce::String(entry.name));
    }
}

void EditComponent::updatePresetRows(const std::vector<int32_t>& rows)
{
    for (const int32_t index : rows)
    {
        VelorixEditorService::SlotEntry entry;
        // A failed read skips this row only; the rows after it are still updated.
        if (!service.getPresetEntry(index, entry).ok)
            continue;
        presetList.setRow(index, juce::String(service.formatPresetNumber(index)), juce::String(entry.name),
                          rowStateOf(entry.state));
    }
}

// Refreshes everything that shows a parameter. When all parameters are to be updated the list of
// single ids is ignored, since the full refresh covers it. Otherwise the loop only notes that the
// cabinet or an EQ value changed, and the name and curve are redrawn once after it: five EQ ids in
// one pass give one new curve.
void EditComponent::updateParameters(const PendingUpdates& taken)
{
    if (taken.allParameters)
    {
        updateAllWidgets(taken.withInfo);
        if (globalPage != nullptr)
            globalPage->refreshAll();
        if (footswitchPage != nullptr)
            footswitchPage->refreshGrid();
        refreshCabinetName();
        updateResponseCurve();
        return;
    }
    bool cabinetChanged = false;
    bool eqChanged = false;
    for (const int32_t id : taken.changedParameters)
    {
        // One id can have several widgets: a panel knob and its value label are both registered
        // under the same id.
        for (auto* widget : registry.widgetsFor(id))
            updateParameterWidget(*widget, id, taken.withInfo);
        if (globalPage != nullptr)
            globalPage->parameterChanged(id);
        if (footswitchPage != nullptr && footswitchPage->showsParameter(id))
            footswitchPage->refreshGrid();
        cabinetChanged = cabinetChanged || id == VelorixParamMap::cabinetId;
        eqChanged = eqChanged || isEqParameter(id);
    }
    if (cabinetChanged)
        refreshCabinetName();
    if (eqChanged)
        updateResponseCurve();
}

// Does nothing while the panel has no curve, so callers need not know which block is shown. The
// traces are computed from the whole current preset's parameters, not from the widgets.
void EditComponent::updateResponseCurve()
{
    auto* curve = panel.getResponseCurve();
    if (curve == nullptr)
        return;
    curve->setTraces(ResponseTraces::forEqBlock(getSelectedBlock(), service.getCurrentPreset().params));
}

void EditComponent::updateAllWidgets(bool withInfo)
{
    for (const auto& entry : registry.all())
        updateParameterWidget(*entry.second, entry.first, withInfo);
}

// On failure the name is emptied, so the selector goes blank instead of keeping the name of an
// earlier cabinet.
void EditComponent::refreshCabinetName()
{
    std::string name;
    if (!service.getCurrentCabinetName(name).ok)
    {
        showError("Error getting cabinet name");
        name.clear();
    }
    if (cabinetSelector != nullptr)
        cabinetSelector->setText(juce::String(name));
}

// A modified preset named Lead gives its formatted number followed by " - Lead *". If the entry
// cannot be read, the name part stays empty but the number and the star are still shown.
void EditComponent::updatePresetNameLine()
{
    const int current = service.getCurrentPresetIndex();
    if (current < 0)
    {
        // No preset has been read yet.
        presetNameLine.setText({});
        return;
    }
    VelorixEditorService::SlotEntry entry;
    juce::String name;
    if (service.getPresetEntry(current, entry).ok)
        name = juce::String(entry.name);
    if (presetModified)
        name << " *";
    presetNameLine.setText(juce::String(service.formatPresetNumber(current)) + " - " + name);
}

void EditComponent::rebuildPanel(int32_t block)
{
    // Has to run before panel.clear(): the registry is given references to the panel's widgets,
    // and an entry left behind would still be reached by updateAllWidgets after its widget is
    // gone.
    for (auto* widget : panelWidgets)
        registry.remove(*widget);
    panelWidgets.clear();
    panel.clear();
    // The selector belonged to the cleared panel. Null tells refreshCabinetName that there is
    // nothing to fill until addPanelRow makes another.
    cabinetSelector = nullptr;

    pitchNote.setVisible(service.getUnitVersions().subtype == 0 && block == PitchShifterBlock);
    // A block without a layout gets no rows, but the steps below still run, so the old block's
    // panel, name and selection do not linger.
    if (const auto* layout = blockLayout(block))
        for (const auto& group : layout->groups)
        {
            panel.startNewLine();
            for (const auto& row : group)
                addPanelRow(row);
        }
    // The curve is added after the rows and before layOut(), so that it gets its place; its traces
    // follow at the end through updateResponseCurve.
    if (EqResponse::isEqBlock(block))
        panel.addResponseCurve()->setRange(ResponseTraces::eqMinimumDecibels, ResponseTraces::eqMaximumDecibels);
    panel.layOut();
    // Back to the top: the scroll position of the previous block means nothing for the new rows.
    panelViewport.setViewPosition(0, 0);
    panelViewport.resized();
    blockNameLabel.setText(EditPageLayout::blockDisplayName(block));
    signalChain.setSelectedBlock(block);
    updateResponseCurve();
}

// Adds one cell of the layout. A parameter whose info cannot be read is reported and left out,
// while rebuildPanel goes on with the remaining rows.
void EditComponent::addPanelRow(const LayoutRow& row)
{
    if (row.kind == LayoutEmpty)
    {
        panel.addEmpty();
        return;
    }
    ParameterInfo info;
    if (!service.getParameterInfo(row.paramId, info).ok)
    {
        showError("Error getting param info");
        return;
    }
    const juce::String label(row.label);
    // Tested before the switch, so the cabinet gets a selector whatever kind its row has. It is
    // not registered as a parameter widget; its text comes from refreshCabinetName.
    if (row.paramId == VelorixParamMap::cabinetId)
    {
        cabinetSelector = panel.addCabinetSelector(label);
        cabinetSelector->setTitle(label);
        cabinetSelector->onClick = [this] { showCabinetMenu(); };
        // Queues the cabinet as a changed parameter. This pass has already been through
        // updateParameters, so the new selector gets its name from a later one.
        record([](PendingUpdates& updates) { updates.changedParameters.push_back(VelorixParamMap::cabinetId); });
        return;
    }
    switch (row.kind)
    {
    case LayoutMenu:
        registerPanelWidget(*panel.addMenu(label, true), row.paramId);
        break;
    case LayoutIntMenu:
        registerPanelWidget(*panel.addIntMenu(label, true), row.paramId);
        break;
    case LayoutTempoMenu:
        registerPanelWidget(*panel.addShortMenu(label, true), row.paramId);
        break;
    default:
    {
        const auto knob = panel.addKnob(label);
        registerPanelWidget(*knob.knob, row.paramId);
        registerPanelWidget(*knob.valueLabel, row.paramId);
        break;
    }
    }
}

// Panel widgets must be registered through here: panelWidgets is the list by which rebuildPanel
// takes them out of the registry again.
void EditComponent::registerPanelWidget(iParameterWidget& widget, int32_t id)
{
    panelWidgets.push_back(&widget);
    registerParameterWidget(widget, id);
}

// Shows the service's state and, when a refresh has ended, selects the current preset's row. The
// flag lives in the shared pending updates, so it lasts from the pass that sees Refreshing to the
// one that sees Ready. Other states in between leave it set, and a second Ready finds it cleared
// and does not move the selection again.
void EditComponent::showState(PendingUpdates& taken)
{
    const auto state = service.getState();
    bool selectCurrentRow = false;
    {
        std::lock_guard<std::mutex> lock(pendingLock);
        if (state == VelorixEditorService::State::Refreshing)
            pending.wasRefreshing = true;
        else if (state == VelorixEditorService::State::Ready && pending.wasRefreshing)
        {
            pending.wasRefreshing = false;
            selectCurrentRow = true;
        }
    }
    const juce::String errorMessage(service.getErrorMessage());
    logStateShown(state, errorMessage);
    presenter.show(state, errorMessage, taken.progress);
    // Saving is disabled while the state's look counts as busy; the error text plays no part in
    // that, so an empty one is passed.
    const bool busy = StatusPresenter::lookOf(state, {}).busy;
    saveButton.setEnabled(!busy);
    saveAsButton.setEnabled(!busy);
    if (selectCurrentRow)
        presetList.selectRow(service.getCurrentPresetIndex());
}

void EditComponent::logStateShown(VelorixEditorService::State state, const juce::String& errorMessage)
{
    // Repeated passes in one state, as when only the progress moves, write one log line.
    if (state == lastShownState)
        return;
    lastShownState = state;
    const auto look = StatusPresenter::lookOf(state, errorMessage);
    // Line breaks of the overlay text become " / ", which keeps the entry on one log line.
    const auto text = look.overlayText.isNotEmpty() ? look.overlayText : look.barText;
    log(Info, "Edit page shows: %s", text.replace("\n", " / ").toRawUTF8());
}

void EditComponent::updateChain()
{
    for (const auto& block : chainBlockCatalogue())
    {
        ParameterValue value;
        // A negative id marks a block without a position parameter; it is left where it is. So is
        // a block whose position cannot be read.
        if (block.positionParameter >= 0 && readValue(block.positionParameter, value))
            signalChain.setBlockPosition(block.type, int(value.value));
    }
    for (const auto& block : chainBlockCatalogue())
    {
        ParameterValue value;
        if (readValue(block.enableParameter, value))
            signalChain.setBlockEnabled(block.type, value.value != 0.0);
    }
    updateRoutingRows();
}

void EditComponent::updateRoutingRows()
{
    for (auto& row : routingRows)
    {
        ParameterValue value;
        // An unreadable position shows option 0, so the row does not keep a stale choice.
        if (!service.getParameterValue(row->getPositionParameter(), value).ok)
            value.value = 0.0;
        row->setSelectedOption(int(value.value));
    }
}

void EditComponent::changeToPendingPreset(int32_t index)
{
    // The row is selected before the service is asked, so the list shows the target at once.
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
    // The id is the index of the entry just pushed. The table starts with a dummy at 0 because a
    // JUCE menu returns 0 when dismissed, so the first real item gets id 1.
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
    menu.addSubMenu("AMP", amp);
    menu.addSubMenu("USER", user);
    menu.addSubMenu("FROM PRESET", fromPreset);
    // One past the table's last index, so it cannot match a cabinet. With two amp cabinets, one
    // user cabinet and none from the preset, the lists take ids 1 to 3, the fixed items 4 to 6,
    // and this item 7.
    const int fromFileItem = int(cabinetOfItem.size());
    menu.addItem(fromFileItem, "FROM FILE...");

    // The menu is asynchronous and the page may be deleted while it is open; the SafePointer then
    // turns null. The table is captured by copy, as this function has returned by the time of the
    // choice.
    juce::Component::SafePointer<EditComponent> page(this);
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent(cabinetSelector)
                             .withMinimumWidth(cabinetSelector != nullptr ? cabinetSelector->getWidth() : 0);
    menu.showMenuAsync(options, [page, cabinetOfItem, fromFileItem](int chosen) {
        if (page != nullptr && chosen == fromFileItem)
            page->cabinetCommands.importCabinet(-1);
        // Stops a dismissed menu (0) and also the file item, whose id equals the table's size and
        // which was handled above.
        if (page == nullptr || chosen <= 0 || chosen >= int(cabinetOfItem.size()))
            return;
        if (!page->service.setCurrentCabinetByID(cabinetOfItem[size_t(chosen)]).ok)
            page->showError("Error changing cab");
    });
}
} // namespace Velorix

/*
 * Connects the edit page's widgets to the editor service in both directions. A user action is
 * written to the service at once, mostly without touching the widgets. What comes back through the
 * listener methods is only noted in `pending`, and a later pass on the message thread does the
 * drawing. Error boxes, progress and calls handed over from other threads take that same route
 * through record(). Questions that need an answer before going on, such as discarding edits, block
 * in a modal box instead.
 */
#include "EditComponent.h"

#include "EditPageLayout.h"
#include "EditPageStyle.h"
#include "ImageIds.h"
#include "ImageRegistry.h"
#include "ImpulsePreviewDialog.h"
#include "ResponseTraces.h"
#include "Logging.h"

namespace Velorix
{
using namespace EditPageLayout;

namespace
{
const char* const discardTitle = "Discard changes?";
const char* const discardText = "The current preset has been modified. Do you want to discard the changes?";
const char* const pitchNoteText = "NOTE: Pitch block is only available in VX6 and VX12";
} // namespace

// The preset list, the signal chain and the command objects receive *this while the page is still
// being built, so their constructors may keep the reference but must not call back through it.
// `fileSteps` is declared before the three command objects because they are constructed from it.
EditComponent::EditComponent(VelorixEditorService& editorService, juce::PropertiesFile* settingsFile,
                             iStatusDisplay& statusBar, iStatusDisplay& overlay)
    : service(editorService), settings(settingsFile), presenter(statusBar, overlay), presetList(*this),
      presetNameLine(""), previousArrow(getImage(ImageId::presetArrowLeftOff), getImage(ImageId::presetArrowLeftOn)),
      nextArrow(getImage(ImageId::presetArrowRightOff), getImage(ImageId::presetArrowRightOn)),
      saveButton(getImage(ImageId::saveAsOff), getImage(ImageId::saveAsOn)),
      saveAsButton(getImage(ImageId::saveAsOff), getImage(ImageId::saveAsOn)),
      presetManagerButton(getImage(ImageId::managerButtonOff), getImage(ImageId::managerButtonOn)),
      signalChain(*this, chainBlockCatalogue(), chainSlots()), pitchNote(pitchNoteText), routingTitle("ROUTING"),
      blockNameLabel(""), fileSteps(settingsFile), presetCommands(editorService, fileSteps, *this),
      cabinetCommands(editorService, fileSteps, *this), backupCommands(editorService, fileSteps, *this)
{
    buildChildren();
    buildAmpKnobs();
    buildRoutingRows();

    presetList.setRowCount(presetCount);
    // A knob and the label below it are registered under the same parameter id, so both show one
    // value and either can write it.
    for (auto& amp : ampKnobs)
    {
        registerParameterWidget(*amp.knob, amp.parameterId);
        registerParameterWidget(*amp.value, amp.parameterId);
    }
    {
        std::lock_guard<std::mutex> lock(pendingLock);
        pending.markAll(presetCount, userCabinetCount);
    }
    // Listening starts once the child widgets exist and everything has been marked as changed, so
    // the first pass fills the whole page even if no notice ever comes.
    service.addListener(this);
    triggerAsyncUpdate();
}

EditComponent::~EditComponent()
{
    // No notice may arrive once the children start to go.
    service.removeListener(this);
    // Must follow removeListener: a notice arriving after the cancel would trigger a new update.
    // An AsyncUpdater must not be destroyed with an update still pending.
    cancelPendingUpdate();
    // The registry and `panelWidgets` refer to widgets they do not own, so the entries are taken
    // out while the widgets still exist.
    for (auto* widget : panelWidgets)
        registry.remove(*widget);
    panelWidgets.clear();
    for (auto& amp : ampKnobs)
    {
        registry.remove(*amp.knob);
        registry.remove(*amp.value);
    }
}

void EditComponent::buildChildren()
{
    addAndMakeVisible(presetList);

    presetNameLine.setFont(getFont(EditPageStyle::largeFont));
    presetNameLine.setTextPlacement(-1, 0);
    presetNameLine.normalTextColour = presetNameLine.highlightTextColour = EditPageStyle::value;
    presetNameLine.setTitle("Preset chooser");
    presetNameLine.onClick = [this] { showPresetChooser(); };
    addAndMakeVisible(presetNameLine);

    // The arrows carry images and no text, so the title is what a screen reader can announce.
    previousArrow.setTitle("Previous preset");
    previousArrow.onClick = [this] { selectPreviousPreset(); };
    nextArrow.setTitle("Next preset");
    nextArrow.onClick = [this] { selectNextPreset(); };
    addAndMakeVisible(previousArrow);
    addAndMakeVisible(nextArrow);

    styleButton(saveButton, "SAVE");
    saveButton.onClick = [this] { presetCommands.save(); };
    styleButton(saveAsButton, "SAVE AS");
    saveAsButton.onClick = [this] { presetCommands.saveAs(); };
    styleButton(presetManagerButton, "PRESET MANAGER");
    presetManagerButton.onClick = [this] { presetCommands.openPresetManager(); };

    addAndMakeVisible(signalChain);

    pitchNote.setFont(getFont(EditPageStyle::smallFont));
    pitchNote.normalTextColour = pitchNote.highlightTextColour = EditPageStyle::value;
    pitchNote.setInterceptsMouseClicks(false, false);
    // Added without being made visible, unlike its neighbours, so the note stays hidden until it
    // is shown explicitly.
    addChildComponent(pitchNote);

    routingTitle.setFont(getFont(EditPageStyle::plainFont).boldened());
    routingTitle.setTextPlacement(-1, 0);
    routingTitle.normalTextColour = routingTitle.highlightTextColour = EditPageStyle::text;
    routingTitle.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(routingTitle);

    blockNameLabel.setFont(getFont(EditPageStyle::plainFont).boldened());
    blockNameLabel.normalTextColour = blockNameLabel.highlightTextColour = EditPageStyle::text;
    blockNameLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(blockNameLabel);

    // The false keeps ownership here: `panel` is a member, and a viewport that owned it would try
    // to delete it.
    panelViewport.setViewedComponent(&panel, false);
    panelViewport.setScrollBarThickness(viewportScrollBarThickness);
    // Scrolling is vertical only; the last two flags say the same for scrolling without a visible
    // bar.
    panelViewport.setScrollBarsShown(true, false, true, false);
    addAndMakeVisible(panelViewport);
}

void EditComponent::styleButton(SimpleImageButton& button, const juce::String& text)
{
    button.setText(text);
    button.setTitle(text);
    button.setFont(getFont(EditPageStyle::smallFont).boldened());
    button.normalTextColour = EditPageStyle::text;
    button.highlightTextColour = EditPageStyle::value;
    addAndMakeVisible(button);
}

void EditComponent::buildAmpKnobs()
{
    for (int i = 0; i < ampKnobCount; ++i)
    {
        AmpKnob amp;
        // Inside the class, plain `ampKnobs` is the member vector, so the layout table of the same
        // name needs its namespace spelled out. The same holds for the bounds used in resized().
        amp.parameterId = EditPageLayout::ampKnobs[i].parameterId;
        amp.name = std::make_unique<SimpleLabel>(EditPageLayout::ampKnobs[i].name);
        amp.name->setFont(getFont(EditPageStyle::smallFont).boldened());
        amp.name->normalTextColour = amp.name->highlightTextColour = EditPageStyle::text;
        amp.name->setInterceptsMouseClicks(false, false);
        amp.knob = std::make_unique<ParameterKnob>();
        amp.knob->setImage(getImage(ImageId::mainDialFilm), 1, 99, 99);
        amp.knob->setTitle(EditPageLayout::ampKnobs[i].name);
        amp.value = std::make_unique<ParameterLabel>();
        amp.value->setFont(getFont(EditPageStyle::smallFont));
        amp.value->setJustificationType(juce::Justification::centred);
        amp.value->setColour(juce::Label::textColourId, EditPageStyle::value);
        addAndMakeVisible(*amp.name);
        addAndMakeVisible(*amp.knob);
        addAndMakeVisible(*amp.value);
        // The struct moves, but the components stay where they are on the heap. That matters
        // because the parent component keeps pointers to them, and the vector may reallocate as it
        // grows.
        ampKnobs.push_back(std::move(amp));
    }
}

void EditComponent::buildRoutingRows()
{
    const auto& rows = EditPageLayout::routingRows();
    for (size_t r = 0; r < rows.size(); ++r)
    {
        auto row = std::make_unique<RoutingRow>(rows[r], int(r));
        const int32_t id = rows[r].positionParameter;
        // The id is captured by value, and the click only writes the option's number as an
        // integer. The row is not redrawn here.
        row->onOptionClicked = [this, id](int option) {
            service.setParameterValue(id, ParameterValue{ParameterValue::Integer, double(option)}, {});
        };
        addAndMakeVisible(*row);
        routingRows.push_back(std::move(row));
    }
}

void EditComponent::resized()
{
    presetList.setBounds(EditPageLayout::presetList);
    presetNameLine.setBounds(EditPageLayout::presetNameLine);
    previousArrow.setBounds(EditPageLayout::previousArrow);
    nextArrow.setBounds(EditPageLayout::nextArrow);
    saveButton.setBounds(EditPageLayout::saveButton);
    saveAsButton.setBounds(EditPageLayout::saveAsButton);
    presetManagerButton.setBounds(EditPageLayout::presetManagerButton);
    signalChain.setBounds(EditPageLayout::signalChain);
    pitchNote.setBounds(EditPageLayout::pitchNote);
    routingTitle.setBounds(EditPageLayout::routingTitle);
    blockNameLabel.setBounds(EditPageLayout::blockName);
    panelViewport.setBounds(EditPageLayout::panelViewport);
    // The loops run over what has been built, not over the layout's counts, so a resize before the
    // knobs or rows exist places none of them.
    for (size_t i = 0; i < ampKnobs.size(); ++i)
    {
        ampKnobs[i].name->setBounds(ampNameBounds(int(i)));
        ampKnobs[i].knob->setBounds(ampKnobBounds(int(i)));
        ampKnobs[i].value->setBounds(ampValueBounds(int(i)));
    }
    for (size_t r = 0; r < routingRows.size(); ++r)
        routingRows[r]->setBounds(RoutingRow::rowBounds(int(r)));
}

void EditComponent::setGlobalPage(GlobalComponent* page)
{
    globalPage = page;
    allDataChanged();
}

void EditComponent::setFootswitchPage(FootswitchAssignComponent* page)
{
    footswitchPage = page;
    allDataChanged();
}

void EditComponent::setCabinetsPage(CabinetsComponent* page)
{
    // The page is not owned. cabinetSelected uses this pointer again when samples arrive, which
    // can be well after the click, so it must be set to null before the page is destroyed.
    cabinetsPage = page;
    allDataChanged();
}

// --- Parameter widgets ---

void EditComponent::registerParameterWidget(iParameterWidget& widget, int32_t id)
{
    registry.add(widget, id);
    ParameterInfo info;
    if (!service.getParameterInfo(id, info).ok)
    {
        showError("Error getting param info");
        return;
    }
    const int32_t kind = info.kind;
    // The parameter's kind is fixed at registration, since the widget itself only supplies a
    // double. Registering a widget under a second id replaces this callback, so its edits then go
    // to the later id. If the parameter's info cannot be read, the widget stays registered but no
    // callback is installed.
    widget.valueChanged = [this, id, kind](double value) {
        service.setParameterValue(id, ParameterValue{kind, value}, {});
    };
    updateParameterWidget(widget, id, true);
}

void EditComponent::unregisterParameterWidget(iParameterWidget& widget)
{
    registry.remove(widget);
}

void EditComponent::updateParameterWidget(iParameterWidget& widget, int32_t id, bool withInfo)
{
    if (withInfo)
    {
        ParameterInfo info;
        if (!service.getParameterInfo(id, info).ok)
        {
            showError("Error getting param info");
            return;
        }
        // `widgetInfo` ends with this block, so a widget must copy what it needs and not keep the
        // pointer. The description is set before the value so that the value is shown against the
        // right one.
        const auto widgetInfo = ParameterWidgetInfo::fromParameterInfo(info);
        widget.setParameterInfo(&widgetInfo);
    }
    ParameterValue value;
    if (!service.getParameterValue(id, value).ok)
    {
        showError("Error getting param value");
        return;
    }
    widget.setValue(value.value);
}

bool EditComponent::readValue(int32_t id, ParameterValue& value)
{
    // On failure the error box is already queued, so a caller only has to return.
    if (service.getParameterValue(id, value).ok)
        return true;
    showError("Error getting param value");
    return false;
}

// --- Errors, progress, the discard question ---

void EditComponent::showError(const juce::String& message)
{
    // Two stages: the outer function runs under the lock and merely stores the inner one, which
    // opens the box later on the message thread.
    record([message](PendingUpdates& updates) {
        updates.messages.push_back([message] {
            juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Error", message, "OK");
        });
    });
}

// The slot's samples are read from the unit; the curve is drawn in the next
// update pass, if the slot is still the one selected.
void EditComponent::cabinetSelected(int index)
{
    // The preset's own impulse, unless it plays none of its own.
    auto presetCabinet = service.getCurrentPreset().cabinet;
    // These three names mean that there is no impulse of the preset's own to compare with, so the
    // copy is emptied. With "NONE", for example, forCabinets gets an empty second argument. If the
    // name cannot be read, the preset's cabinet is kept.
    std::string playing;
    if (service.getCurrentCabinetName(playing).ok &&
        (playing == "NONE" || playing == "FILTER ONLY" || playing == "MATCHED"))
        presetCabinet.reset();
    const auto started = service.getUserCabinet(
        index,
        [this, index, presetCabinet](const VelorixData::Cabinet& cabinet)
        {
            runOnMessageThread(
                [this, index, presetCabinet, cabinet]
                {
                    // The selection may have moved on while the samples were read: choose 3, then
                    // 5, and the answer for 3 finds 5 selected and is dropped. The page may also
                    // have been detached by then.
                    if (cabinetsPage != nullptr && cabinetsPage->getSelectedIndex() == index)
                        cabinetsPage->showResponses(ResponseTraces::forCabinets(cabinet, presetCabinet));
                });
        });
    if (!started.ok && cabinetsPage != nullptr)
        cabinetsPage->showResponsePlaceholder("The unit is busy: select the cabinet again when it is ready");
}

void EditComponent::runOnMessageThread(std::function<void()> call)
{
    // Shares the queue with the error boxes, so even a call made on the message thread is deferred
    // and never runs inside this function.
    record([call = std::move(call)](PendingUpdates& updates) { updates.messages.push_back(call); });
}

void EditComponent::askAsync(const juce::String& title, const juce::String& question, const juce::String& yes,
                             const juce::String& no, std::function<void(bool)> answer)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType(juce::MessageBoxIconType::QuestionIcon)
                             .withTitle(title)
                             .withMessage(question)
                             .withButton(yes)
                             .withButton(no);
    // The first button added, `yes`, reports 1; any other result counts as a no.
    juce::AlertWindow::showAsync(options, [answer = std::move(answer)](int button) { answer(button == 1); });
}

void EditComponent::confirmImpulseAsync(const VelorixData::Cabinet& cabinet, const juce::String& destination,
                                        std::function<void(bool)> answer)
{
    ImpulsePreviewDialog::launch(cabinet, destination, std::move(answer));
}

void EditComponent::showInfoAsync(const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::InfoIcon, title, message, "OK");
}

void EditComponent::setProgress(double progress)
{
    // Only the latest figure is kept: 0.2 followed by 0.5 before a pass leaves 0.5.
    record([progress](PendingUpdates& updates) {
        updates.progress = progress;
        updates.statusChanged = true;
    });
}

bool EditComponent::askDiscardChanges()
{
    if (!service.isCurrentPresetModified())
        return true;
    return confirmDiscard();
}

bool EditComponent::confirmDiscard()
{
    // With a null callback the box runs modally and returns the user's choice; with a callback it
    // would return at once, before any answer.
    return juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::QuestionIcon, discardTitle, discardText,
                                              "Discard", "Cancel", this, nullptr);
}

// --- Service notices ---

void EditComponent::record(const std::function<void(PendingUpdates&)>& change)
{
    {
        // `change` runs with this lock held and the mutex is not recursive, so it must not call
        // record() or getSelectedBlock(). It should do no more than edit `updates`.
        std::lock_guard<std::mutex> lock(pendingLock);
        change(pending);
    }
    // Triggered after the lock is released, so the pass need not wait for it. Triggers that arrive
    // before the pass runs merge: three quick notices lead to one pass.
    triggerAsyncUpdate();
}

void EditComponent::allDataChanged()
{
    record([](PendingUpdates& updates) { updates.markAll(presetCount, userCabinetCount); });
}

void EditComponent::stateChanged(VelorixEditorService::State state)
{
    // A refresh may end before the next pass sees it running: remember it.
    const bool refreshing = state == VelorixEditorService::State::Refreshing;
    record([refreshing](PendingUpdates& updates) {
        updates.statusChanged = true;
        if (refreshing)
            updates.wasRefreshing = true;
    });
}

void EditComponent::presetEntryChanged(int32_t index)
{
    // Rows are appended as they arrive with no check for duplicates, so two notices for row 4
    // leave it in the list twice.
    record([index](PendingUpdates& updates) { updates.presetRows.push_back(index); });
}

void EditComponent::currentPresetIndexChanged(int32_t)
{
    // The index in the notice is dropped and only the fact of a change is kept, so two switches
    // before one pass count as one.
    record([](PendingUpdates& updates) { updates.currentIndexChanged = updates.presetStateChanged = true; });
}

void EditComponent::userCabinetEntryChanged(int32_t index)
{
    record([index](PendingUpdates& updates) { updates.cabinetRows.push_back(index); });
}

void EditComponent::parameterChanged(int32_t id, const VelorixParamMap::ParameterValue&)
{
    // The flag is only ever set here, never cleared, so an ordinary parameter that changes after a
    // structural one does not cancel the chain update.
    const bool structure = isChainStructureParameter(id);
    record([id, structure](PendingUpdates& updates) {
        updates.changedParameters.push_back(id);
        updates.presetStateChanged = true;
        if (structure)
            updates.chainChanged = true;
    });
}

void EditComponent::currentPresetChanged()
{
    record([](PendingUpdates& updates) {
        updates.withInfo = updates.allParameters = updates.chainChanged = updates.presetStateChanged = true;
    });
}

// --- Signal chain ---

void EditComponent::blockSelected(int32_t blockType)
{
    record([blockType](PendingUpdates& updates) {
        updates.selectedBlock = blockType;
        updates.selectedBlockChanged = true;
    });
}

void EditComponent::blockEnableToggled(int32_t blockType)
{
    const auto* block = findChainBlock(blockType);
    if (block == nullptr)
        return;
    ParameterValue value;
    if (!readValue(block->enableParameter, value))
        return;
    // Any value other than zero counts as on, so 1.0 becomes 0.0 and 0.0 becomes 1.0.
    const ParameterValue toggled{ParameterValue::Boolean, value.value != 0.0 ? 0.0 : 1.0};
    if (!service.setParameterValue(block->enableParameter, toggled, {}).ok)
        showError("Error setting param value");
}

// --- Preset list ---

void EditComponent::presetSelected(int row)
{
    if (service.isCurrentPresetModified() && !confirmDiscard())
    {
        // The list already highlights the refused row, so it is moved back: with preset 4 loaded,
        // clicking 9 and cancelling selects row 4 again.
        presetList.selectRow(service.getCurrentPresetIndex());
        return;
    }
    if (!service.requestChangePreset(row).ok)
        showError("Failed to change preset");
}

void EditComponent::presetRenamed(int row, const juce::String& newName)
{
    if (!service.setPresetName(row, newName.toStdString(), {}).ok)
        showError("Failed to rename preset");
}

void EditComponent::presetMenuRequested(int)
{
    // A null anchor opens the menu at the mouse, and the empty menu leaves just the preset
    // commands. They act on the list's selected row.
    showFileMenu(nullptr, juce::PopupMenu());
}

void EditComponent::presetRenameRequested(int row)
{
    VelorixEditorService::SlotEntry entry;
    if (service.getPresetEntry(row, entry).ok && entry.state == VelorixEditorService::EntryState::Valid)
        presetList.beginRename(row, juce::String(entry.name));
}

// --- Preset navigation ---

void EditComponent::selectPreviousPreset()
{
    // Steps from the preset the service has loaded, not from the highlighted row. There is no
    // wrapping: at 0 nothing happens, and selectNextPreset likewise stops at presetCount - 1.
    const int current = service.getCurrentPresetIndex();
    if (current - 1 >= 0)
        choosePreset(current - 1);
}

void EditComponent::selectNextPreset()
{
    const int current = service.getCurrentPresetIndex();
    if (current + 1 < presetCount)
        choosePreset(current + 1);
}

void EditComponent::choosePreset(int index)
{
    // The row moves first so that a cancelled discard question in presetSelected can move it back.
    // In the opposite order the list would end on a preset that was not loaded.
    presetList.selectRow(index);
    presetSelected(index);
}

void EditComponent::showPresetChooser()
{
    juce::PopupMenu menu;
    for (int index = 0; index < presetCount; ++index)
    {
        VelorixEditorService::SlotEntry entry;
        service.getPresetEntry(index, entry);
        // Menu ids are shifted by one because 0 means the menu was dismissed: preset 0 gets id 1,
        // and the callback subtracts the one again.
        menu.addItem(index + 1, juce::String(service.formatPresetNumber(index)) + " - " + juce::String(entry.name));
    }
    // The menu returns before a choice is made, so the page could be gone by then; the SafePointer
    // turns null in that case.
    juce::Component::SafePointer<EditComponent> page(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&presetNameLine), [page](int chosen) {
        if (page != nullptr && chosen > 0)
            page->choosePreset(chosen - 1);
    });
}

// --- Preset commands ---

int EditComponent::showFileMenu(juce::Component& anchor, const juce::PopupMenu& menu)
{
    return showFileMenu(&anchor, menu);
}

int EditComponent::showFileMenu(juce::Component* anchor, const juce::PopupMenu& menu)
{
    auto options = juce::PopupMenu::Options();
    options = anchor != nullptr ? options.withTargetComponent(anchor) : options.withMousePosition();
    // Blocks until the menu closes. run() is then given whatever was chosen, including 0 and ids
    // from the caller's own `menu`, so preset command ids must not overlap with those.
    const int chosen = presetCommands.buildMenu(menu).showMenu(options);
    presetCommands.run(chosen, presetList.getSelectedRow());
    return chosen;
}

void EditComponent::changePresetWhenReady(int slot)
{
    // Holds one slot only: asking for 3 and then 7 before the change is made leaves 7.
    record([slot](PendingUpdates& updates) { updates.pendingPresetChange = slot; });
}

void EditComponent::redisplayAllPresets()
{
    record([](PendingUpdates& updates) {
        for (int row = 0; row < presetCount; ++row)
            updates.presetRows.push_back(row);
        updates.statusChanged = true;
    });
}

int32_t EditComponent::getSelectedBlock()
{
    // The selection lives in `pending`, so it is read under the lock, and it must survive when a
    // pass takes the other recorded changes.
    std::lock_guard<std::mutex> lock(pendingLock);
    return pending.selectedBlock;
}
} // namespace Velorix

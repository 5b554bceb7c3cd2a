/*
 * Builds the edit page's controls, ties them to the parameter model and turns the user's gestures
 * into model values, service requests or editor commands. The constructor makes the children, then
 * the attachments that follow their parameters, and registers as a listener before it records the
 * changes that bring the first update pass. Picks from the arrows and the name line's chooser go
 * through choosePreset into presetSelected, which sends the change at once or holds it back until
 * a preset file is left or unsaved edits are given up. What the service then reports is drawn in
 * modelUpdated.
 */
#include "EditComponent.h"

#include "EditPageLayout.h"
#include "EditPageStyle.h"
#include "EqResponse.h"
#include "ImageIds.h"
#include "ImageRegistry.h"
#include "Logging.h"
#include "ParameterCatalogue.h"

namespace Velorix
{
using namespace EditPageLayout;

namespace
{
const char* const pitchNoteText = "NOTE: Pitch block is only available in VX6 and VX12";
} // namespace

EditComponent::EditComponent(ParameterModel& parameterModel, CommandHost& commandHost, EditorCommands& editorCommands)
    : model(parameterModel), service(parameterModel.getService()), host(commandHost), commands(editorCommands),
      presetList(*this), presetNameLine(""),
      previousArrow(getImage(ImageId::presetArrowLeftOff), getImage(ImageId::presetArrowLeftOn)),
      nextArrow(getImage(ImageId::presetArrowRightOff), getImage(ImageId::presetArrowRightOn)),
      saveButton(getImage(ImageId::saveAsOff), getImage(ImageId::saveAsOn)),
      saveAsButton(getImage(ImageId::saveAsOff), getImage(ImageId::saveAsOn)),
      presetManagerButton(getImage(ImageId::managerButtonOff), getImage(ImageId::managerButtonOn)),
      signalChain(*this, chainBlockCatalogue(), chainSlots()), pitchNote(pitchNoteText), routingTitle("ROUTING"),
      blockNameLabel("")
{
    // The knobs and routing rows must exist before the attachments below, because the loop here
    // and followChain walk the vectors these calls fill.
    buildChildren();
    buildAmpKnobs();
    buildRoutingRows();

    presetList.setRowCount(presetCount);
    for (auto& amp : ampKnobs)
    {
        // The knob and its value label share one parameter id but need an attachment each.
        ampAttachments.push_back(std::make_unique<ParameterAttachment>(model, *amp.knob, amp.parameterId));
        ampAttachments.push_back(std::make_unique<ParameterAttachment>(model, *amp.value, amp.parameterId));
    }
    followChain();
    // Both lambdas read the live state whenever they are called, so the commands need no notice
    // when the selection moves.
    commands.selection.preset = [this] { return presetList.getSelectedRow(); };
    commands.selection.block = [this] { return selectedBlock; };
    model.addListener(this);
    // Recorded after addListener, so that the page is already registered when the pass comes that
    // fills it.
    record([](PendingUpdates& updates) { updates.markAll(presetCount, userCabinetCount); });
}

EditComponent::~EditComponent()
{
    // The commands outlive the page, and these lambdas would otherwise keep a pointer to a page
    // that is gone.
    commands.selection.preset = nullptr;
    commands.selection.block = nullptr;
    model.removeListener(this);
}

void EditComponent::buildChildren()
{
    addAndMakeVisible(presetList);
    noUnitNotice.setText("No unit", juce::dontSendNotification);
    noUnitNotice.setFont(getFont(EditPageStyle::plainFont));
    noUnitNotice.setColour(juce::Label::textColourId, EditPageStyle::dimText);
    noUnitNotice.setJustificationType(juce::Justification::centred);
    // The notice lies over the top of the preset list's area, so it must let clicks through.
    noUnitNotice.setInterceptsMouseClicks(false, false);
    // Added hidden; followState shows it while no unit is attached.
    addChildComponent(noUnitNotice);

    presetNameLine.setFont(getFont(EditPageStyle::largeFont));
    presetNameLine.setTextPlacement(-1, 0);
    presetNameLine.normalTextColour = EditPageStyle::value;
    presetNameLine.highlightTextColour = EditPageStyle::value;
    presetNameLine.setTitle("Preset chooser");
    presetNameLine.onClick = [this] { showPresetChooser(); };
    addAndMakeVisible(presetNameLine);

    previousArrow.setTitle("Previous preset");
    previousArrow.onClick = [this] { selectPreviousPreset(); };
    nextArrow.setTitle("Next preset");
    nextArrow.onClick = [this] { selectNextPreset(); };
    addAndMakeVisible(previousArrow);
    addAndMakeVisible(nextArrow);

    styleButton(saveButton, "SAVE");
    saveButton.onClick = [this] { commands.invoke(CommandIds::savePreset); };
    styleButton(saveAsButton, "SAVE AS");
    saveAsButton.onClick = [this] { commands.invoke(CommandIds::savePresetAs); };
    styleButton(presetManagerButton, "PRESET MANAGER");
    presetManagerButton.onClick = [this] { commands.invoke(CommandIds::openPresetManager); };

    addAndMakeVisible(signalChain);

    pitchNote.style(getFont(EditPageStyle::smallFont), EditPageStyle::value);
    // Added hidden; rebuildPanel decides for each selected block whether it shows.
    addChildComponent(pitchNote);

    routingTitle.style(getFont(EditPageStyle::plainFont).boldened(), EditPageStyle::text, -1);
    addAndMakeVisible(routingTitle);

    blockNameLabel.style(getFont(EditPageStyle::plainFont).boldened(), EditPageStyle::text);
    addAndMakeVisible(blockNameLabel);

    // The false keeps ownership with the page: the panel is a member, and a viewport that owned it
    // would delete it.
    panelViewport.setViewedComponent(&panel, false);
    panelViewport.setScrollBarThickness(viewportScrollBarThickness);
    // A vertical bar appears when needed and a horizontal one never does; vertical scrolling stays
    // possible even without its bar.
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
        // The qualified ampKnobs is the layout's table of descriptions, while the plain name below
        // is the member vector of widgets.
        amp.parameterId = EditPageLayout::ampKnobs[i].parameterId;
        amp.name = std::make_unique<SimpleLabel>(EditPageLayout::ampKnobs[i].name);
        amp.name->style(getFont(EditPageStyle::smallFont).boldened(), EditPageStyle::text);
        amp.knob = std::make_unique<ParameterKnob>();
        amp.knob->setFilm(ImageId::mainDialFilm, 1, 99, 99);
        amp.knob->setTitle(EditPageLayout::ampKnobs[i].name);
        amp.value = std::make_unique<ParameterLabel>();
        amp.value->setFont(getFont(EditPageStyle::smallFont));
        amp.value->setJustificationType(juce::Justification::centred);
        amp.value->setColour(juce::Label::textColourId, EditPageStyle::value);
        addAndMakeVisible(*amp.name);
        addAndMakeVisible(*amp.knob);
        addAndMakeVisible(*amp.value);
        // The widgets are held by pointer, so moving the struct, or growing the vector later,
        // leaves the addresses of the added children unchanged.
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
        // The option number is stored as the parameter's value as it is, and followChain turns it
        // back with a plain int cast, so both directions must keep the same numbering.
        row->onOptionClicked = [this, id](int option) { model.setValue(id, double(option)); };
        addAndMakeVisible(*row);
        routingRows.push_back(std::move(row));
    }
}

void EditComponent::followChain()
{
    // Each follower belongs to the page and calls its function with the parameter's value.
    const auto follow = [this](int32_t id, ParameterAttachment::Show show)
    { followers.push_back(std::make_unique<ParameterAttachment>(model, id, std::move(show))); };
    for (const auto& block : chainBlockCatalogue())
    {
        const int32_t type = block.type;
        // A negative id means that the block has no position to follow; its enable state is
        // followed all the same.
        if (block.positionParameter >= 0)
            follow(block.positionParameter,
                   [this, type](double value) { signalChain.setBlockPosition(type, int(value)); });
        follow(block.enableParameter, [this, type](double value) { signalChain.setBlockEnabled(type, value != 0.0); });
    }
    for (auto& row : routingRows)
    {
        // Captures the row's own address, not the loop's reference. The followers are declared
        // after the rows, so they are destroyed first and never outlive the row they point to.
        RoutingRow* shown = row.get();
        follow(row->getPositionParameter(), [shown](double value) { shown->setSelectedOption(int(value)); });
    }
    // The cabinet's name and the EQ curves are drawn from parameters too;
    // the curve once per pass, however many of its parameters changed.
    follow(ParameterId::cabinetChoice, [this](double) { refreshCabinetName(); });
    for (const auto& row : ParameterCatalogue::rows())
        if (EqResponse::isEqBlock(row.block))
            follow(row.id, [this](double) { responseCurveStale = true; });
}

// The rectangles are fixed by the layout and don't depend on the page's size.
void EditComponent::resized()
{
    presetList.setBounds(EditPageLayout::presetList);
    noUnitNotice.setBounds(EditPageLayout::presetList.withHeight(40));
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
    for (size_t i = 0; i < ampKnobs.size(); ++i)
    {
        ampKnobs[i].name->setBounds(ampNameBounds(int(i)));
        ampKnobs[i].knob->setBounds(ampKnobBounds(int(i)));
        ampKnobs[i].value->setBounds(ampValueBounds(int(i)));
    }
    for (size_t r = 0; r < routingRows.size(); ++r)
        routingRows[r]->setBounds(RoutingRow::rowBounds(int(r)));
}

// --- Signal chain ---

void EditComponent::blockSelected(int32_t blockType)
{
    // The panel is not rebuilt inside the click: the pass does it in rebuildPanel. The commands
    // see the new block at once, through the lambda set in the constructor.
    selectedBlock = blockType;
    record([](PendingUpdates& updates) { updates.selectedBlockChanged = true; });
}

void EditComponent::blockEnableToggled(int32_t blockType)
{
    // A type that the chain's table doesn't hold is ignored.
    const auto* block = findChainBlock(blockType);
    if (block == nullptr)
        return;
    // From the value last asked for, so that quick clicks all count.
    model.setValue(block->enableParameter, model.getValue(block->enableParameter) != 0.0 ? 0.0 : 1.0);
}

// --- Preset list ---

void EditComponent::presetSelected(int row)
{
    // The answers below may come after the page has been deleted, so the callbacks hold a pointer
    // that turns null with it.
    juce::Component::SafePointer<EditComponent> page(this);
    if (commands.library().inLibraryMode())
    {
        // A slot of the unit leaves the preset file first.
        presetList.selectRow(service.getCurrentPresetIndex());
        // The change waits in the callback. Until it runs, the list stays on the current preset.
        commands.library().leave(
            [page, row]
            {
                if (page == nullptr)
                    return;
                // Selects the wanted row again, since the selection was put back to the current
                // preset above.
                page->presetList.selectRow(row);
                page->changePreset(row);
            });
        return;
    }
    if (!service.isCurrentPresetModified())
    {
        changePreset(row);
        return;
    }
    // The list shows the current preset until the user has chosen.
    presetList.selectRow(service.getCurrentPresetIndex());
    commands.presets().confirmDiscard(
        [page, row]
        {
            if (page == nullptr)
                return;
            page->presetList.selectRow(row);
            page->changePreset(row);
        });
}

// Only asks for the change. The list's current row and the name line move in modelUpdated, once
// the service reports the new index.
void EditComponent::changePreset(int row)
{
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
    // The row is not handed on; the selected row can be read through commands.selection.preset.
    commands.showMenu(EditorCommands::presetMenu(), nullptr);
}

void EditComponent::presetRenameRequested(int row)
{
    VelorixEditorService::SlotEntry entry;
    // Only a slot whose entry was read and is valid can be renamed; for others the request is
    // dropped without a message.
    if (service.getPresetEntry(row, entry).ok && entry.state == VelorixEditorService::EntryState::Valid)
        presetList.beginRename(row, juce::String(entry.name));
}

// --- Preset navigation ---

void EditComponent::selectPreviousPreset()
{
    const int current = service.getCurrentPresetIndex();
    // Stops at the first preset instead of wrapping round.
    if (current - 1 >= 0)
        choosePreset(current - 1);
}

void EditComponent::selectNextPreset()
{
    const int current = service.getCurrentPresetIndex();
    // Stops at the last preset. While no preset has been read the index is negative: from -1 this
    // picks preset 0, and the previous arrow does nothing.
    if (current + 1 < presetCount)
        choosePreset(current + 1);
}

void EditComponent::choosePreset(int index)
{
    // Moves the selection as a click in the list would; presetSelected puts it back if the user
    // must be asked first.
    presetList.selectRow(index);
    presetSelected(index);
}

void EditComponent::showPresetChooser()
{
    juce::PopupMenu menu;
    // Ids start at 1 because a popup menu reports 0 when it is dismissed: preset 0 has id 1, and
    // choosing id 1 gives 1 - 1 = 0.
    for (int index = 0; index < presetCount; ++index)
        menu.addItem(index + 1, juce::String(service.presetLine(index)));
    juce::Component::SafePointer<EditComponent> page(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&presetNameLine),
                       [page](int chosen)
                       {
                           if (page != nullptr && chosen > 0)
                               page->choosePreset(chosen - 1);
                       });
}

} // namespace Velorix

#include "CabinetsComponent.h"

#include "EditorCommands.h"
#include "EditPageStyle.h"
#include "ImageIds.h"
#include "ImageRegistry.h"
#include "ResponseTraces.h"
#include "SimpleLabel.h"

namespace Velorix
{
namespace
{
constexpr int headerY = 143;
constexpr int headerHeight = 20;
constexpr int firstRowY = 170;
constexpr int rowSpacing = 27;
constexpr int rowHeight = 20;
constexpr int loadWidth = 62;
constexpr int nameWidth = 173;
// Load button and name x of the left and the right column.
constexpr int loadX[] = {218, 567};
constexpr int nameX[] = {310, 659};
} // namespace

// Right of the second column, under a header of its own.
const juce::Rectangle<int> CabinetsComponent::responseHeaderBounds{856, headerY, 184, headerHeight};
const juce::Rectangle<int> CabinetsComponent::responseCurveBounds{856, firstRowY, 184, 262};

CabinetsComponent::CabinetsComponent(ParameterModel& parameterModel, EditorCommands& editorCommands)
    : model(&parameterModel), commands(&editorCommands), handler(editorCommands.cabinets()), entries(size_t(slotCount))
{
    build();
    commands->selection.cabinet = [this] { return selectedIndex; };
    commands->cabinets().onResponses = [this](int index, std::vector<ResponseCurveView::Trace> traces, bool busy)
    { showReadResponses(index, std::move(traces), busy); };
    model->addListener(this);
    model->record(
        [](PendingUpdates& updates)
        {
            for (int index = 0; index < userCabinetCount; ++index)
                updates.cabinetRows.push_back(index);
        });
}

CabinetsComponent::CabinetsComponent(Handler& cabinetHandler) : handler(cabinetHandler), entries(size_t(slotCount))
{
    build();
}

void CabinetsComponent::build()
{
    buildHeaders();
    for (int index = 0; index < slotCount; ++index)
        buildSlot(index);
    // Return and Escape reach the page as the editor's listener.
    editor.setEscapeAndReturnKeysConsumed(false);
    editor.setFont(getFont(EditPageStyle::smallFont));
    editor.setIndents(4, 2);
    editor.addListener(this);
    addChildComponent(editor);
    responseCurve.setTitle("Cabinet response curve");
    responseCurve.setRange(ResponseTraces::cabinetMinimumDecibels, ResponseTraces::cabinetMaximumDecibels);
    responseCurve.setLegendBelow(true);
    responseCurve.setPlaceholder(selectPrompt);
    responseCurve.setBounds(responseCurveBounds);
    addAndMakeVisible(responseCurve);
}

void CabinetsComponent::showResponses(std::vector<ResponseCurveView::Trace> traces)
{
    responseCurve.setTraces(std::move(traces));
}

void CabinetsComponent::showResponsePlaceholder(const juce::String& text)
{
    responseCurve.setPlaceholder(text);
}

CabinetsComponent::~CabinetsComponent()
{
    if (commands != nullptr)
    {
        commands->selection.cabinet = nullptr;
        commands->cabinets().onResponses = nullptr;
    }
    if (model != nullptr)
        model->removeListener(this);
    editor.removeListener(this);
}

void CabinetsComponent::modelUpdated(const PendingUpdates& changes)
{
    auto& service = model->getService();
    for (const int32_t index : changes.cabinetRows)
    {
        VelorixEditorService::SlotEntry entry;
        if (service.getUserCabinetEntry(index, entry).ok)
            setCabinetEntry(index, juce::String(index + 1), juce::String(entry.name));
    }
}

void CabinetsComponent::showReadResponses(int index, std::vector<ResponseCurveView::Trace> traces, bool busy)
{
    if (busy)
        showResponsePlaceholder("The unit is busy: select the cabinet again when it is ready");
    else if (index == selectedIndex)
        showResponses(std::move(traces));
}

juce::Rectangle<int> CabinetsComponent::loadButtonBounds(int index)
{
    const int column = index / rowsPerColumn;
    return {loadX[column], firstRowY + (index % rowsPerColumn) * rowSpacing, loadWidth, rowHeight};
}

juce::Rectangle<int> CabinetsComponent::nameBounds(int index)
{
    const int column = index / rowsPerColumn;
    return {nameX[column], firstRowY + (index % rowsPerColumn) * rowSpacing, nameWidth, rowHeight};
}

void CabinetsComponent::buildHeaders()
{
    std::vector<std::pair<const char*, juce::Rectangle<int>>> headers;
    for (int column = 0; column < 2; ++column)
    {
        headers.push_back({"LOAD", {loadX[column], headerY, loadWidth, headerHeight}});
        headers.push_back({"NAME / DESCRIPTION", {nameX[column], headerY, nameWidth, headerHeight}});
    }
    headers.push_back({"RESPONSE", responseHeaderBounds});
    for (const auto& [text, bounds] : headers)
    {
        auto header = std::make_unique<SimpleLabel>(text);
        header->style(getFont(EditPageStyle::smallFont).boldened(), EditPageStyle::text, -1);
        header->setBounds(bounds);
        addAndMakeVisible(*header);
        owned.push_back(std::move(header));
    }
}

void CabinetsComponent::buildSlot(int index)
{
    auto load = std::make_unique<SimpleImageButton>(getImage(ImageId::loadUserCabinetOff),
                                                    getImage(ImageId::loadUserCabinetOn));
    load->setText("USER " + juce::String(index + 1));
    load->setTitle("Load user cabinet " + juce::String(index + 1));
    load->setFont(getFont(EditPageStyle::smallFont).boldened());
    load->normalTextColour = EditPageStyle::text;
    load->highlightTextColour = EditPageStyle::value;
    load->onClick = [this, index] { handler.importCabinet(index); };
    load->setBounds(loadButtonBounds(index));
    addAndMakeVisible(*load);
    loadButtons.push_back(std::move(load));

    auto name = std::make_unique<CabinetNameLabel>("");
    name->setFont(getFont(EditPageStyle::smallFont));
    name->setTextPlacement(-1, 0);
    name->normalTextColour = EditPageStyle::text;
    name->highlightTextColour = EditPageStyle::value;
    name->onPress = [this, index] { selectSlot(index); };
    name->onRightPress = [this, index]
    {
        selectSlot(index);
        flushRefresh();
        if (commands != nullptr)
            commands->showMenu(EditorCommands::cabinetMenu(), nameLabels[size_t(index)].get());
    };
    name->onDoubleClick = [this, index] { beginRename(index); };
    name->setBounds(nameBounds(index));
    addAndMakeVisible(*name);
    nameLabels.push_back(std::move(name));
}

void CabinetsComponent::setCabinetEntry(int index, const juce::String& number, const juce::String& name)
{
    if (index < 0 || index >= int(entries.size()))
        return;
    entries[size_t(index)] = {number, name};
    if (renameIndex == index)
        renameIndex = -1;
    triggerAsyncUpdate();
}

void CabinetsComponent::selectSlot(int index)
{
    const bool changed = index != selectedIndex;
    selectedIndex = index;
    renameIndex = -1;
    triggerAsyncUpdate();
    if (changed && index >= 0 && index < slotCount)
    {
        showResponsePlaceholder("Reading the cabinet...");
        handler.cabinetSelected(index);
    }
}

void CabinetsComponent::beginRename(int index)
{
    if (index < 0 || index >= slotCount)
        return;
    renameIndex = index;
    editor.startWith(entries[size_t(index)].second);
    triggerAsyncUpdate();
}

void CabinetsComponent::closeRename()
{
    renameIndex = -1;
    triggerAsyncUpdate();
}

void CabinetsComponent::handleAsyncUpdate()
{
    if (renameIndex < 0)
        editor.setVisible(false);
    for (int index = 0; index < slotCount; ++index)
    {
        auto& label = *nameLabels[size_t(index)];
        label.setText(entries[size_t(index)].second);
        label.setSelected(index == selectedIndex);
        label.setVisible(index != renameIndex);
        label.repaint();
    }
    if (renameIndex >= 0)
    {
        editor.setBounds(nameBounds(renameIndex));
        editor.setVisible(true);
    }
}

void CabinetsComponent::textEditorReturnKeyPressed(juce::TextEditor&)
{
    if (renameIndex >= 0)
        handler.renameCabinet(renameIndex, editor.getText());
    closeRename();
}

void CabinetsComponent::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    closeRename();
}

void CabinetsComponent::textEditorFocusLost(juce::TextEditor&)
{
    closeRename();
}
} // namespace Velorix

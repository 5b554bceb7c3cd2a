/*
 * Keeps a copy of the preset rows and serves as the model of its own table. Setters change that
 * copy and mostly trigger an asynchronous refresh, in which the table asks for cell components and
 * paints again. User actions go out through the handler and leave the stored names untouched; a
 * new name shows once setRow brings it. Selections made by the code run under selectingQuietly, so
 * that selectedRowsChanged can tell them from the user's. A rename lives in editingRow: the
 * refresh puts a text editor in that row's name cell and takes it away once the index is -1.
 */
#include "PresetList.h"

#include "EditPageStyle.h"
#include "ImageIds.h"
#include "ImageRegistry.h"
#include "InPlaceNameEditor.h"

#include <algorithm>

namespace Velorix
{
namespace
{
constexpr int numberColumnWidth = 31;
constexpr int horizontalScrollStep = 20;
constexpr int textLeft = 4;
constexpr int textRightMargin = 2;
constexpr float dimmedAlpha = 0.5f;

// The list lies in the edit page's dark charcoal well: near-black rows, the
// odd ones a shade lighter, cream text, amber text on the selected (amber) bar.
const juce::Colour evenRowColour(0xFF191714);
const juce::Colour textColour = EditPageStyle::text;
const juce::Colour selectedTextColour = EditPageStyle::value;
constexpr float oddRowShade = 0.04f;
const juce::Colour scrollThumbColour = EditPageStyle::dimText.withAlpha(0.5f);
// The in-place editor: a black glass field with cream text and an amber caret.
const juce::Colour editorBackground(0xFF0B0A09);
const juce::Colour editorOutline(0xFF9A5A14);
const juce::Colour editorHighlight(0xFF6A4A20);
} // namespace

PresetList::PresetList(Handler& listHandler) : juce::TableListBox("Presets"), handler(listHandler)
{
    setModel(this);
    setTitle("Presets");
    auto& columns = getHeader();
    const int fixed = juce::TableHeaderComponent::notResizableOrSortable;
    columns.addColumn("#", numberColumn, numberColumnWidth, numberColumnWidth, numberColumnWidth, fixed);
    // The minimum of 1 and the open maximum (-1) let the column take any width left over: 169
    // pixels in a list with 200 to share.
    columns.addColumn("Name", nameColumn, 100, 1, -1, fixed);
    // The name column takes whatever width the number column leaves.
    columns.setStretchToFitActive(true);
    setHeaderHeight(0);
    setRowHeight(rowHeightPixels);
    getViewport()->setSingleStepSizes(horizontalScrollStep, rowHeightPixels);
    setMultipleSelectionEnabled(false);

    setColour(juce::ListBox::backgroundColourId, evenRowColour);
    setColour(juce::ListBox::textColourId, textColour);
    setColour(juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    // The selected row's text colour.
    setColour(juce::TextEditor::highlightedTextColourId, selectedTextColour);
    setColour(juce::ScrollBar::thumbColourId, scrollThumbColour);
}

PresetList::~PresetList()
{
    // AsyncUpdater must have no update pending when it is destroyed.
    cancelPendingUpdate();
    // The cell components go while the rows they show are still here.
    setModel(nullptr);
}

void PresetList::setRowCount(int count)
{
    // Rows that stay keep their content; added ones start as SlotLook::Empty and read "(Empty)". A
    // negative count empties the list.
    rows.resize(size_t(std::max(count, 0)));
    // A rename cannot outlive its row.
    if (editingRow >= int(rows.size()))
        editingRow = -1;
    // The list box learns the new length at once, so that a row can be
    // selected right after; dropping the selected row is no user's choice.
    const juce::ScopedValueSetter<bool> quiet(selectingQuietly, true);
    updateContent();
    resized();
    repaint();
}

void PresetList::setRow(int index, const juce::String& number, const juce::String& name, SlotLook state)
{
    if (!juce::isPositiveAndBelow(index, int(rows.size())))
        return;
    // New content for the row being renamed ends the rename, and what was typed is dropped.
    if (index == editingRow)
        editingRow = -1;
    rows[size_t(index)] = {number, name, state};
    // Triggers that arrive before the update runs are merged, so filling many rows in one go costs
    // a single refresh.
    triggerAsyncUpdate();
}

void PresetList::setCurrentRow(int index)
{
    currentRow = index;
    triggerAsyncUpdate();
}

void PresetList::selectRow(int index)
{
    // The list box calls selectedRowsChanged from within the selection calls below, so the flag
    // has to be up around them. The setter puts the old value back on leaving, which also keeps
    // nested use quiet.
    const juce::ScopedValueSetter<bool> quiet(selectingQuietly, true);
    // Remembered so that restoreSelection can come back to this row after a right-click.
    chosenRow = std::max(index, -1);
    if (index < 0)
        deselectAllRows();
    else
        juce::ListBox::selectRow(index);
}

bool PresetList::popupButtonIsDown()
{
    auto& desktop = juce::Desktop::getInstance();
    // Only pointers that are pressed now are looked at. A selection made with the keyboard has
    // none and so counts as an ordinary choice.
    for (int i = 0; i < desktop.getNumDraggingMouseSources(); ++i)
        if (desktop.getDraggingMouseSource(i)->getCurrentModifiers().isPopupMenu())
            return true;
    return false;
}

// Puts the selection back where it was, without scrolling and without
// telling the handler.
void PresetList::restoreSelection()
{
    const juce::ScopedValueSetter<bool> quiet(selectingQuietly, true);
    if (chosenRow < 0)
        deselectAllRows();
    else
        juce::ListBox::selectRow(chosenRow, true);
}

void PresetList::beginRename(int index, const juce::String& name)
{
    // Only notes the row and the text to start from; the editor is made in refreshComponentForCell
    // when the refresh runs.
    editingRow = index;
    editingText = name;
    triggerAsyncUpdate();
}

juce::String PresetList::cellText(int row, int column) const
{
    if (!juce::isPositiveAndBelow(row, int(rows.size())))
        return {};
    const auto& entry = rows[size_t(row)];
    if (column == numberColumn)
        return entry.number;
    if (column != nameColumn)
        return {};
    // A stored name is shown only in the Named state, so a row that is loading or empty hides
    // whatever name it holds.
    switch (entry.state)
    {
    case SlotLook::Named:
        return entry.name;
    case SlotLook::Loading:
        return "(Refreshing...)";
    default:
        return "(Empty)";
    }
}

bool PresetList::cellDimmed(int row, int column) const
{
    // Placeholder texts are dimmed, while the number beside them keeps its full colour.
    return column == nameColumn && juce::isPositiveAndBelow(row, int(rows.size())) &&
           rows[size_t(row)].state != SlotLook::Named;
}

int PresetList::getNumRows()
{
    return int(rows.size());
}

void PresetList::paintRowBackground(juce::Graphics& g, int row, int width, int height, bool rowIsSelected)
{
    if (!rowIsSelected)
    {
        const auto even = findColour(juce::ListBox::backgroundColourId);
        // Row 0 gets the plain background, row 1 the same colour moved 4% towards the text colour.
        // A selected row gets no fill of its own, only the bar image drawn below.
        g.fillAll(row % 2 == 0 ? even : even.interpolatedWith(findColour(juce::ListBox::textColourId), oddRowShade));
    }
    const auto bar = getImage(rowIsSelected ? ImageId::browserSelectedBar : ImageId::browserLineSeparationBar);
    if (bar.isValid())
        g.drawImage(bar, juce::Rectangle<int>(width, height).toFloat());
}

void PresetList::paintCell(juce::Graphics& g, int row, int column, int width, int height, bool rowIsSelected)
{
    if (!juce::isPositiveAndBelow(row, int(rows.size())))
        return;
    auto colour =
        findColour(rowIsSelected ? int(juce::TextEditor::highlightedTextColourId) : int(juce::ListBox::textColourId));
    if (cellDimmed(row, column))
        colour = colour.withMultipliedAlpha(dimmedAlpha);
    g.setColour(colour);
    // Bold marks the current preset and the bar marks the selected row; the two indices are
    // separate and may differ.
    g.setFont(
        juce::Font(juce::jlimit(0.1f, 10000.0f, fontHeight), row == currentRow ? juce::Font::bold : juce::Font::plain));
    // The margins take 6 pixels, so the number column of 31 leaves 25 for its text. Longer text
    // ends in an ellipsis.
    g.drawText(cellText(row, column), textLeft, 0, width - textLeft - textRightMargin, height,
               juce::Justification::centredLeft, true);
}

juce::Component* PresetList::refreshComponentForCell(int row, int column, bool, juce::Component* existing)
{
    // The table passes in the component the cell has now and owns the one returned. This method
    // must therefore return the existing one or delete it; deleting null does nothing.
    if (column == nameColumn && row == editingRow && editingRow >= 0)
    {
        // Keeping the editor across refreshes preserves the typed text and the caret, for instance
        // when another row is filled during a rename.
        if (auto* editor = dynamic_cast<InPlaceNameEditor*>(existing))
            return editor;
        delete existing;
        auto* editor = new InPlaceNameEditor(editingText);
        styleEditor(*editor);
        editor->addListener(this);
        return editor;
    }
    delete existing;
    return nullptr;
}

void PresetList::styleEditor(juce::TextEditor& editor) const
{
    editor.setFont(juce::Font(fontHeight));
    editor.setIndents(textLeft - 1, 0);
    editor.setJustification(juce::Justification::centredLeft);
    editor.setColour(juce::TextEditor::backgroundColourId, editorBackground);
    editor.setColour(juce::TextEditor::textColourId, textColour);
    editor.setColour(juce::TextEditor::highlightColourId, editorHighlight);
    editor.setColour(juce::TextEditor::highlightedTextColourId, selectedTextColour);
    editor.setColour(juce::TextEditor::outlineColourId, editorOutline);
    editor.setColour(juce::TextEditor::focusedOutlineColourId, selectedTextColour);
    editor.setColour(juce::CaretComponent::caretColourId, selectedTextColour);
}

void PresetList::selectedRowsChanged(int lastSelected)
{
    if (selectingQuietly)
        return;
    // The list box selects a row on any button's press, but a right-click
    // only asks for the menu (cellClicked): the preset stays as it is.
    if (popupButtonIsDown())
    {
        restoreSelection();
        return;
    }
    // Set only after the right-click check, since restoreSelection relies on the previous value.
    chosenRow = lastSelected;
    // Choosing another row abandons the rename without reporting it; a click on the row being
    // renamed leaves the editor open.
    if (editingRow != -1 && editingRow != lastSelected)
        endEditing();
    // The index is -1 when the selection was cleared, which is not reported.
    if (lastSelected >= 0)
        handler.presetSelected(lastSelected);
}

void PresetList::cellClicked(int row, int, const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        handler.presetMenuRequested(row);
}

void PresetList::cellDoubleClicked(int row, int column, const juce::MouseEvent& event)
{
    // A double-click only passes the request on; the editor opens when beginRename is called.
    if (column == nameColumn && !event.mods.isPopupMenu())
        handler.presetRenameRequested(row);
}

void PresetList::backgroundClicked(const juce::MouseEvent&)
{
    if (editingRow != -1)
        endEditing();
}

void PresetList::handleAsyncUpdate()
{
    updateContent();
    // The name column follows the width the vertical scroll bar leaves.
    resized();
    repaint();
}

void PresetList::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    // With no rename open any more, a late Return reports nothing.
    if (editingRow == -1)
        return;
    // Row and text are copied first because endEditing resets the index. The rename is over before
    // the handler is called, so a rename the handler starts from there is not cancelled.
    const int row = editingRow;
    const auto newName = editor.getText();
    endEditing();
    handler.presetRenamed(row, newName);
}

void PresetList::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    endEditing();
}

void PresetList::textEditorFocusLost(juce::TextEditor&)
{
    // Leaving the field drops the typed text, as Escape does; only Return reports a name.
    endEditing();
}

void PresetList::endEditing()
{
    editingRow = -1;
    // The refresh must wait: this runs inside the editor's own callbacks, and an immediate
    // updateContent would delete the editor while it is still calling.
    triggerAsyncUpdate();
}
bool PresetList::isInterestedInDragSource(const SourceDetails& details)
{
    return onDrop != nullptr && details.description.isString();
}

void PresetList::itemDragMove(const SourceDetails& details)
{
    // The result is -1 when the pointer is over no row, which removes the frame. Repainting only
    // on a change of row keeps small moves cheap.
    const int row = getRowContainingPosition(details.localPosition.x, details.localPosition.y);
    if (row != dropRow)
    {
        dropRow = row;
        repaint();
    }
}

void PresetList::itemDragExit(const SourceDetails&)
{
    dropRow = -1;
    repaint();
}

void PresetList::itemDropped(const SourceDetails& details)
{
    // The row is taken from the drop position itself, not from the last hover. A drop below the
    // last row gives -1 and is ignored, but still clears the frame.
    const int row = getRowContainingPosition(details.localPosition.x, details.localPosition.y);
    dropRow = -1;
    repaint();
    if (onDrop && juce::isPositiveAndBelow(row, int(rows.size())))
        onDrop(details.description.toString(), row);
}

void PresetList::paintOverChildren(juce::Graphics& g)
{
    juce::TableListBox::paintOverChildren(g);
    if (dropRow < 0)
        return;
    g.setColour(selectedTextColour);
    // The position is relative to the list's visible corner, so the frame follows the row when the
    // list is scrolled.
    g.drawRect(getRowPosition(dropRow, true), 2);
}
} // namespace Velorix

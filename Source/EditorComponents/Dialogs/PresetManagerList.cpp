/*
 * Draws the preset arrangement as a table and turns mouse input into selection, drags and drops. A
 * press picks the cell, enough movement starts a drag with this list as both source and target,
 * and the drop callbacks pass the pointer's cell to the arrangement. The table's own row selection
 * is ignored: what is selected, highlighted or moved is read from the arrangement at each paint,
 * so changes there need a repaint.
 */
#include "PresetManagerList.h"

#include "DialogListLook.h"

namespace Velorix
{
namespace
{
using namespace DialogListLook;
const juce::Colour emptyTextColour(0xFF8A8278);
const juce::Colour highlightBackground(0xFFFFC868);
const juce::Colour movedMark(0xFFD9822B);
constexpr int movedMarkWidth = 4;
// Wider than the moved mark, so the text starts clear of it.
constexpr int textInset = 8;
constexpr int dragThreshold = 4;
} // namespace

PresetManagerList::PresetManagerList() : juce::TableListBox("Presets", nullptr)
{
    // Set here and not through the base constructor, because the model base is constructed after
    // the table.
    setModel(this);
    setRowHeight(rowHeight);
    setHeaderHeight(0);
    setOutlineThickness(1);
    setColour(juce::ListBox::outlineColourId, gridLine);
    setColour(juce::ListBox::backgroundColourId, cellBackground);
    // Column ids start at 1, since JUCE reserves 0; paintCell() subtracts it again.
    for (int column = 1; column <= columns; ++column)
        getHeader().addColumn("#", column, columnWidth, columnWidth, columnWidth,
                              juce::TableHeaderComponent::notResizableOrSortable);
    // Hides both scroll bars but still allows vertical scrolling, which is why cellAt() adds the
    // view position.
    getViewport()->setScrollBarsShown(false, false, true, false);
    // The dialog's keys (Return, Escape, Ctrl+Z) must reach its buttons.
    setWantsKeyboardFocus(false);
    // Presses land on the table's nested row components, so the list listens to its children.
    // Events on the list itself would then arrive twice, and the mouse handlers skip them.
    addMouseListener(this, true);
}

PresetManagerList::~PresetManagerList()
{
    removeMouseListener(this);
}

// Hides Component::setSize(int, int); the list's pixel size is set through setBounds().
void PresetManagerList::setSize(int count)
{
    arrangement.setSize(count);
    updateContent();
    repaint();
}

void PresetManagerList::setEntry(int cell, const juce::String& number, const juce::String& name, SlotLook display)
{
    arrangement.setEntry(cell, number, name, display);
    // One table row spans all the columns, so this also redraws the cells beside the changed one.
    repaintRow(cell % rowsPerColumn);
}

void PresetManagerList::undo()
{
    arrangement.undo();
    repaint();
    updateContent();
}

void PresetManagerList::redo()
{
    arrangement.redo();
    repaint();
    updateContent();
}

int PresetManagerList::cellAt(juce::Point<int> position) const
{
    const auto inView = getViewport()->getLocalPoint(this, position) + getViewport()->getViewPosition();
    const int column = inView.x / columnWidth;
    const int row = inView.y / rowHeight;
    // Division rounds towards zero, so -5 would count as column 0 without the tests for negative
    // positions. A point at 310, 45 in the unscrolled view is column 2, row 2, hence cell 66.
    if (inView.x < 0 || inView.y < 0 || column >= columns || row >= rowsPerColumn)
        return -1;
    const int cell = column * rowsPerColumn + row;
    return cell < arrangement.size() ? cell : -1;
}

int PresetManagerList::getNumRows()
{
    // Columns fill from the top, so 10 presets need 10 rows and 40 need the full 32, with the
    // second column partly blank.
    return std::min(arrangement.size(), rowsPerColumn);
}

void PresetManagerList::paintRowBackground(juce::Graphics& g, int, int width, int height, bool)
{
    g.fillAll(cellBackground);
    g.setColour(gridLine);
    g.fillRect(0, height - 1, width, 1);
}

void PresetManagerList::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    const int cell = (columnId - 1) * rowsPerColumn + row;
    if (cell < 0 || cell >= arrangement.size())
        return;
    const bool chosen = arrangement.isSelected(cell);
    const bool highlighted = arrangement.isHighlighted(cell);
    if (highlighted || chosen)
    {
        // A drop target's colour covers the selection's. The fill stops one pixel short at the
        // right and bottom to leave the grid lines visible.
        g.setColour(highlighted ? highlightBackground : selectedBackground);
        g.fillRect(0, 0, width - 1, height - 1);
    }
    if (arrangement.isMoved(cell))
    {
        g.setColour(movedMark);
        g.fillRect(0, 0, movedMarkWidth, height - 1);
    }
    g.setColour(gridLine);
    g.fillRect(width - 1, 0, 1, height);

    const bool named = arrangement.entryAt(cell).display == SlotLook::Named;
    // White text is only for the blue selection; a highlighted cell keeps the dark or muted
    // colour, though a selected one stays bold.
    g.setColour(chosen && !highlighted ? selectedText : named ? textColour : emptyTextColour);
    juce::Font font(textHeight, chosen ? juce::Font::bold : juce::Font::plain);
    g.setFont(font);
    g.drawText(arrangement.textFor(cell), textInset, 0, width - textInset - 2, height - 1,
               juce::Justification::centredLeft, true);
}

void PresetManagerList::click(int cell, const juce::ModifierKeys& mods)
{
    arrangement.click(cell, mods.isShiftDown(), mods.isCtrlDown() || mods.isCommandDown());
    repaint();
}

void PresetManagerList::mouseDown(const juce::MouseEvent& event)
{
    if (event.originalComponent == this)
        return;
    draggedCell = -1;
    // The grid has no menu: the menu button neither selects nor drags.
    pressedCell = event.mods.isPopupMenu() ? -1 : cellAt(event.getEventRelativeTo(this).getPosition());
    if (pressedCell < 0)
        return;
    // A plain press on a selected cell may start dragging the whole
    // selection: the click is only made when no drag follows.
    clickOnRelease = arrangement.isSelected(pressedCell) && !event.mods.isShiftDown() && !event.mods.isCtrlDown();
    // An unselected cell is selected at once, so the same press can go on to drag it.
    if (!clickOnRelease)
        click(pressedCell, event.mods);
}

void PresetManagerList::mouseDrag(const juce::MouseEvent& event)
{
    if (event.originalComponent == this || pressedCell < 0 || draggedCell >= 0)
        return;
    // The second test stops a drag from a cell that a Ctrl press has just deselected.
    if (event.getDistanceFromDragStart() < dragThreshold || !arrangement.isSelected(pressedCell))
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (container == nullptr)
        return;
    // Must be set before the drag starts: dragImage() takes its text from this cell, and the drop
    // target accepts a drag only while it is set.
    draggedCell = pressedCell;
    clickOnRelease = false;
    container->startDragging(dragDescription, this, juce::ScaledImage(dragImage()), false);
}

juce::Image PresetManagerList::dragImage() const
{
    // The dragged cell's text, with how many more cells come along.
    const int others = arrangement.selectedCount() - 1;
    auto text = arrangement.textFor(draggedCell);
    if (others > 0)
        text << "  (+" << others << ")";
    juce::Image image(juce::Image::ARGB, columnWidth, rowHeight, true);
    juce::Graphics g(image);
    g.setColour(selectedBackground.withAlpha(0.85f));
    g.fillRect(image.getBounds());
    g.setColour(selectedText);
    g.setFont(juce::Font(textHeight, juce::Font::bold));
    g.drawText(text, textInset, 0, columnWidth - textInset - 2, rowHeight, juce::Justification::centredLeft, true);
    return image;
}

void PresetManagerList::mouseUp(const juce::MouseEvent& event)
{
    if (event.originalComponent == this)
        return;
    if (clickOnRelease && pressedCell >= 0 && draggedCell < 0)
        click(pressedCell, event.mods);
    // `draggedCell` is left alone, as the drop may still need it; itemDropped() clears it, or the
    // next press when the drag ended elsewhere.
    clickOnRelease = false;
    pressedCell = -1;
}

bool PresetManagerList::isInterestedInDragSource(const SourceDetails& details)
{
    // Accepts only a drag that this list started itself.
    return details.sourceComponent.get() == this && draggedCell >= 0;
}

void PresetManagerList::itemDragMove(const SourceDetails& details)
{
    arrangement.hover(cellAt(details.localPosition), draggedCell);
    repaint();
}

void PresetManagerList::itemDragExit(const SourceDetails&)
{
    // Also forgets the hovered cell, so coming back over the same cell computes the highlight
    // again.
    arrangement.clearHighlight();
    repaint();
}

void PresetManagerList::itemDropped(const SourceDetails& details)
{
    // Brings the highlight up to the release point before it is used; if the cell has not changed,
    // this does nothing.
    arrangement.hover(cellAt(details.localPosition), draggedCell);
    arrangement.drop();
    draggedCell = -1;
    repaint();
}
} // namespace Velorix

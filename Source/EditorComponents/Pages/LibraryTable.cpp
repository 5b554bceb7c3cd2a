/*
 * Shows a sorted view of library entries it does not own. setRows stores a pointer to the page's
 * entries and a list of indices into them, and a row number is turned into an entry through
 * entryAt, which painting, tooltips, accessible names, row lookup and drags share. The table is
 * its own model, so the base class calls back into it for counts, cells and keys. Player actions
 * leave as row numbers or a sort through the callbacks, which may be unset; the table never
 * reorders, opens or deletes anything itself.
 */
#include "LibraryTable.h"

#include "EditPageStyle.h"

namespace Velorix
{
namespace
{
constexpr int textLeft = 5;
constexpr float fontHeight = 13.0f;
constexpr float dimmedAlpha = 0.45f;
constexpr int headerHeight = 20;
constexpr int dragImageWidth = 200;
constexpr int dragThreshold = 6;

// The table lies in a dark well like the preset list: near-black rows, the
// odd ones a shade lighter, cream text, amber on the selected row.
const juce::Colour evenRowColour(0xFF191714);
const juce::Colour oddRowColour(0xFF201D19);
const juce::Colour selectedRowColour(0xFF4A3518);
const juce::Colour headerColour(0xFF24211D);
const juce::Colour damagedColour(0xFFE0483A);

struct ColumnPlace
{
    LibraryTable::Column id;
    const char* caption;
    int width;
};
// The table's columns from left to right, used both to build the header and to find a sort's
// column. The widths add up to 646 and are only starting values, since the header stretches its
// columns to fit.
const ColumnPlace columns[] = {
    {LibraryTable::nameColumn, "Name", 150},       {LibraryTable::ampColumn, "Amp model", 100},
    {LibraryTable::cabinetColumn, "Cabinet", 112}, {LibraryTable::blocksColumn, "Blocks on", 118},
    {LibraryTable::tagsColumn, "Tags", 88},        {LibraryTable::modifiedColumn, "Modified", 78},
};
} // namespace

LibraryTable::LibraryTable() : juce::TableListBox("Library presets")
{
    setModel(this);
    setTitle("Library presets");
    // Drags start from the rows, which are children of the list.
    addMouseListener(this, true);
    auto& columnHeader = getHeader();
    for (const auto& column : columns)
        columnHeader.addColumn(column.caption, column.id, column.width, 40, -1,
                               juce::TableHeaderComponent::defaultFlags & ~juce::TableHeaderComponent::draggable);
    columnHeader.setStretchToFitActive(true);
    columnHeader.setSortColumnId(nameColumn, true);
    setHeaderHeight(headerHeight);
    setRowHeight(rowHeightPixels);
    setMultipleSelectionEnabled(false);

    setColour(juce::ListBox::backgroundColourId, evenRowColour);
    setColour(juce::ListBox::textColourId, EditPageStyle::text);
    setColour(juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    setColour(juce::ScrollBar::thumbColourId, EditPageStyle::dimText.withAlpha(0.5f));
    columnHeader.setColour(juce::TableHeaderComponent::backgroundColourId, headerColour);
    columnHeader.setColour(juce::TableHeaderComponent::textColourId, EditPageStyle::text);
    columnHeader.setColour(juce::TableHeaderComponent::outlineColourId, juce::Colours::black);
    columnHeader.setColour(juce::TableHeaderComponent::highlightColourId, EditPageStyle::value.withAlpha(0.2f));
}

LibraryTable::~LibraryTable()
{
    // The base class outlives this class's members during destruction, so it must let go of the
    // model before order and the callbacks are gone.
    setModel(nullptr);
}

void LibraryTable::setRows(const std::vector<LibraryEntry>& source, std::vector<size_t> rows)
{
    // Only the address is kept, so the vector must stay in place; rows is taken over. Both are set
    // before updateContent, which asks getNumRows for the new count.
    entries = &source;
    order = std::move(rows);
    updateContent();
    // The columns fit beside the scroll bar the rows may have brought.
    resized();
    // The new rows may be as many as the old ones yet show other entries, so the whole table is
    // drawn again.
    repaint();
}

// Goes from row to index to entry: with order {4, 0, 2}, row 1 gives entries[0], while rows -1 and
// 3 give null. The pointer points into the page's vector and is good only as long as that vector
// is unchanged.
const LibraryEntry* LibraryTable::entryAt(int row) const
{
    // An index changed under the table reads as no entry until it is shown again.
    if (entries == nullptr || !juce::isPositiveAndBelow(row, int(order.size())) ||
        order[size_t(row)] >= entries->size())
        return nullptr;
    return &(*entries)[order[size_t(row)]];
}

// Searches from the top and compares the whole path, case included. An entry that is not among the
// shown rows gives -1 even if the library holds it.
int LibraryTable::rowOf(const juce::String& file) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (const auto* entry = entryAt(row); entry != nullptr && entry->file == file)
            return row;
    return -1;
}

void LibraryTable::showSort(const LibrarySort& sort)
{
    // The header wants a column id while the sort names a LibrarySort column, so the ids are tried
    // through sortColumnOf and the mapping is written in one place only.
    for (const auto& column : columns)
        if (sortColumnOf(column.id) == sort.column)
        {
            const juce::ScopedValueSetter<bool> quiet(showingSort, true);
            getHeader().setSortColumnId(column.id, sort.ascending);
        }
}

LibrarySort::Column LibraryTable::sortColumnOf(int column)
{
    switch (column)
    {
    case ampColumn:
        return LibrarySort::Column::ampModel;
    case cabinetColumn:
        return LibrarySort::Column::cabinet;
    case blocksColumn:
        return LibrarySort::Column::blocks;
    case tagsColumn:
        return LibrarySort::Column::tags;
    case modifiedColumn:
        return LibrarySort::Column::modified;
    // The name column and any unknown id both end here, so there is always a valid sort.
    default:
        return LibrarySort::Column::name;
    }
}

juce::String LibraryTable::cellText(int row, int column) const
{
    const auto* entry = entryAt(row);
    if (entry == nullptr)
        return {};
    // Handled before the switch because a damaged entry replaces three cells: the amp cell reads
    // "Damaged", the cabinet cell gives the reason and the blocks cell stays empty. Its name, tags
    // and date are still shown as usual.
    if (entry->isDamaged() && (column == ampColumn || column == cabinetColumn || column == blocksColumn))
        return column == ampColumn ? juce::String("Damaged") : column == cabinetColumn ? entry->damage : juce::String();
    switch (column)
    {
    case nameColumn:
        return entry->name;
    case ampColumn:
        return entry->ampModel;
    case cabinetColumn:
        return entry->cabinet;
    case blocksColumn:
        return entry->blocks;
    case tagsColumn:
        return entry->tags.joinIntoString(", ");
    case modifiedColumn:
        return entry->modificationTime().formatted("%Y-%m-%d");
    default:
        return {};
    }
}

bool LibraryTable::rowDimmed(int row) const
{
    const auto* entry = entryAt(row);
    return entry != nullptr && entry->isDamaged();
}

juce::String LibraryTable::getNameForRow(int row)
{
    const auto* entry = entryAt(row);
    if (entry == nullptr)
        return {};
    if (entry->isDamaged())
        return entry->name + ", damaged: " + entry->damage;
    return entry->name + ", " + entry->ampModel + ", " + entry->cabinet;
}

int LibraryTable::getNumRows()
{
    return rowCount();
}

void LibraryTable::paintRowBackground(juce::Graphics& g, int row, int, int, bool rowIsSelected)
{
    // Row 0 counts as even; selection wins over the striping.
    g.fillAll(rowIsSelected ? selectedRowColour : row % 2 == 0 ? evenRowColour : oddRowColour);
    if (rowIsSelected)
    {
        g.setColour(EditPageStyle::value.withAlpha(0.5f));
        g.drawRect(g.getClipBounds().withHeight(rowHeightPixels), 1);
    }
}

void LibraryTable::paintCell(juce::Graphics& g, int row, int column, int width, int height, bool rowIsSelected)
{
    auto colour = rowIsSelected ? EditPageStyle::value : EditPageStyle::text;
    // On a damaged row the amp cell, which reads "Damaged", turns red even when selected. The
    // other cells keep their normal or selected colour at 45 percent of its alpha.
    if (rowDimmed(row))
        colour = column == ampColumn ? damagedColour : colour.withMultipliedAlpha(dimmedAlpha);
    g.setColour(colour);
    g.setFont(juce::Font(fontHeight, column == nameColumn ? juce::Font::bold : juce::Font::plain));
    g.drawText(cellText(row, column), textLeft, 0, width - 2 * textLeft, height, juce::Justification::centredLeft,
               true);
}

void LibraryTable::selectedRowsChanged(int lastRow)
{
    // lastRow may be -1 when nothing is selected. It is passed on as it is, so the receiver learns
    // of a cleared selection and must accept that value.
    if (onSelect)
        onSelect(lastRow);
}

void LibraryTable::cellDoubleClicked(int row, int, const juce::MouseEvent&)
{
    if (onOpen)
        onOpen(row);
}

void LibraryTable::returnKeyPressed(int lastRow)
{
    // The key can arrive with no row selected, and then nothing is opened.
    if (onOpen && lastRow >= 0)
        onOpen(lastRow);
}

void LibraryTable::deleteKeyPressed(int lastRow)
{
    if (onDelete && lastRow >= 0)
        onDelete(lastRow);
}

void LibraryTable::sortOrderChanged(int column, bool ascending)
{
    // Only reports the wanted sort: the rows keep their order until the page calls setRows again.
    if (!showingSort && onSort)
        onSort(LibrarySort(sortColumnOf(column), ascending));
}

// The column is ignored, so a row has one tooltip: the file, followed by the damage or, for a
// sound entry, by its note if it has one.
juce::String LibraryTable::getCellTooltip(int row, int)
{
    const auto* entry = entryAt(row);
    if (entry == nullptr)
        return {};
    if (entry->isDamaged())
        return entry->file + " is damaged: " + entry->damage;
    return entry->note.isNotEmpty() ? entry->file + ": " + entry->note : entry->file;
}

void LibraryTable::mouseDrag(const juce::MouseEvent& event)
{
    // Called for drags on child components too, because of the listener added in the constructor.
    // Once a drag is running, the active check keeps further moves of the same press from starting
    // another.
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (container == nullptr || container->isDragAndDropActive() || !dragDescription ||
        event.getDistanceFromDragStart() < dragThreshold)
        return;
    // The event is relative to the child it happened on, so the point is converted to the table's
    // coordinates. The press position decides the row: by the time the pointer has moved 6 pixels
    // it may lie over a neighbour.
    const auto start = getLocalPoint(event.eventComponent, event.getMouseDownPosition());
    const int row = getRowContainingPosition(start.x, start.y);
    // Only a press on a row drags it, not one on the header or a scroll bar.
    auto* rowComponent = getComponentForRowNumber(row);
    if (rowComponent == nullptr ||
        (event.eventComponent != rowComponent && !rowComponent->isParentOf(event.eventComponent)))
        return;
    const auto* entry = entryAt(row);
    // A row without an entry yields an empty description as well, so the return below also
    // guarantees that entry is not null where it is dereferenced.
    const auto description = entry != nullptr ? dragDescription(row) : juce::String();
    if (description.isEmpty())
        return;
    // Places the label's top left corner 12 pixels left of the pointer and 11 above it, which
    // centres the 22 pixel label on the pointer vertically.
    const juce::Point<int> offset(-12, -rowHeightPixels / 2);
    container->startDragging(description, this, dragImageOf(*entry), false, &offset, &event.source);
}

juce::ScaledImage LibraryTable::dragImageOf(const LibraryEntry& entry) const
{
    constexpr float scale = 2.0f; // sharp on a window drawn at up to twice the design
    // The image has 400 x 44 pixels for a label of 200 x 22. The transform lets the drawing below
    // use label units, and the ScaledImage returned carries the same factor so that the label
    // appears at its intended size.
    juce::Image image(juce::Image::ARGB, int(float(dragImageWidth) * scale), int(float(rowHeightPixels) * scale), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    const auto area = juce::Rectangle<int>(dragImageWidth, rowHeightPixels);
    g.setColour(selectedRowColour);
    g.fillRect(area);
    g.setColour(EditPageStyle::value);
    g.drawRect(area, 1);
    g.setFont(juce::Font(fontHeight, juce::Font::bold));
    g.drawText(entry.name, area.reduced(textLeft, 0), juce::Justification::centredLeft, true);
    return juce::ScaledImage(image, double(scale));
}
} // namespace Velorix

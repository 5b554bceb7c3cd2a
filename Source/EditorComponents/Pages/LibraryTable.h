#pragma once

#include "LibraryEntry.h"
#include "LibrarySort.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Velorix
{
// The library page's table: one row per preset file, with its name, amp
// model, cabinet, the blocks that are on, its tags and when it changed. A
// damaged file reads greyed, with its reason in place of its cabinet and
// blocks. It shows the entries the page gives it and tells the page what
// the player does. Message thread only.
class LibraryTable : public juce::TableListBox, private juce::TableListBoxModel
{
public:
    enum Column
    {
        nameColumn = 1,
        ampColumn,
        cabinetColumn,
        blocksColumn,
        tagsColumn,
        modifiedColumn
    };
    static constexpr int rowHeightPixels = 22;

    LibraryTable();
    ~LibraryTable() override;

    // Shows entries[order[0]], entries[order[1]], ...; the entries must stay
    // until the next call.
    void setRows(const std::vector<LibraryEntry>& entries, std::vector<size_t> order);
    int rowCount() const { return int(order.size()); }
    // The entry a row shows, or null.
    const LibraryEntry* entryAt(int row) const;
    // The row showing the entry of `file` (a path in the library), or -1.
    int rowOf(const juce::String& file) const;
    // Shows the sort in the header without telling anyone.
    void showSort(const LibrarySort& sort);

    juce::String cellText(int row, int column) const;
    bool rowDimmed(int row) const;
    // The row's accessible name: its name, amp model and cabinet.
    juce::String getNameForRow(int row) override;

    static LibrarySort::Column sortColumnOf(int column);

    // What the player does, on the message thread.
    std::function<void(int row)> onSelect;
    std::function<void(int row)> onOpen;
    std::function<void(int row)> onDelete;
    std::function<void(LibrarySort)> onSort;
    // The description a drag of a row carries; an empty one starts no drag.
    std::function<juce::String(int row)> dragDescription;

private:
    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool rowIsSelected) override;
    void paintCell(juce::Graphics& g, int row, int column, int width, int height, bool rowIsSelected) override;
    void selectedRowsChanged(int lastRow) override;
    void cellDoubleClicked(int row, int column, const juce::MouseEvent& event) override;
    void returnKeyPressed(int lastRow) override;
    void deleteKeyPressed(int lastRow) override;
    void sortOrderChanged(int column, bool ascending) override;
    juce::String getCellTooltip(int row, int column) override;
    // A row dragged a few pixels starts a drag within the window, shown as
    // a label with the preset's name beside the pointer (the list's own drag
    // floats a window of its own, which draws black on a desktop without
    // compositing).
    void mouseDrag(const juce::MouseEvent& event) override;
    juce::ScaledImage dragImageOf(const LibraryEntry& entry) const;

    const std::vector<LibraryEntry>* entries = nullptr;
    std::vector<size_t> order;
    bool showingSort = false;
};
} // namespace Velorix

/*
 * Keeps the order of the presets while the user selects, drags, drops and undoes. A click changes
 * the selection, hovering turns it into a block of highlighted target cells, and a drop merges the
 * selected presets into that block and records a snapshot. Undo and redo only move through these
 * snapshots. The per-cell lists all have the same length, so one cell number indexes each of them.
 */
#include "PresetArrangement.h"

#include <algorithm>

namespace Velorix
{
void PresetArrangement::setSize(int count)
{
    // A negative count gives an empty grid.
    const auto n = size_t(std::max(0, count));
    opening.assign(n, {});
    for (size_t k = 0; k < n; ++k)
        opening[k].index = int(k);
    current = opening;
    selected.assign(n, false);
    highlighted.assign(n, false);
    moved.assign(n, false);
    anchor.reset();
    previousAnchor.reset();
    hoveredCell = -1;
    restartHistory();
}

void PresetArrangement::setEntry(int cell, const juce::String& number, const juce::String& name, SlotLook display)
{
    if (cell < 0 || cell >= size())
        return;
    // The entry's index is its cell, in both lists. Filling therefore belongs before any
    // rearranging, or a slot could appear twice in the current order.
    ManagedPreset entry{cell, number, name, display};
    opening[size_t(cell)] = entry;
    current[size_t(cell)] = entry;
    restartHistory();
}

juce::String PresetArrangement::textFor(int cell) const
{
    const auto& entry = entryAt(cell);
    if (entry.display == SlotLook::Named)
        return entry.number + " - " + entry.name;
    if (entry.display == SlotLook::Loading)
        return entry.number + " - (Refreshing...)";
    return entry.number + "- (Empty)";
}

void PresetArrangement::click(int cell, bool shift, bool ctrl)
{
    if (cell < 0 || cell >= size())
        return;
    const bool plain = !shift && !ctrl;
    // A plain click on a selected cell keeps the whole selection; only one on an unselected cell
    // starts afresh.
    if (plain && !isSelected(cell))
        std::fill(selected.begin(), selected.end(), false);
    if (!anchor)
        anchor = cell;
    bool removed = false;
    // Shift wins over Ctrl and only adds cells. Since the anchor follows each click, a click on 2
    // and Shift-clicks on 5 and then 8 select 2 to 5, then 5 to 8.
    if (shift)
    {
        const auto [first, last] = std::minmax(*anchor, cell);
        for (int k = first; k <= last; ++k)
            selected[size_t(k)] = true;
    }
    else if (ctrl)
    {
        selected[size_t(cell)] = !selected[size_t(cell)];
        removed = !selected[size_t(cell)];
    }
    else
    {
        selected[size_t(cell)] = true;
    }
    // A cell that Ctrl has just deselected does not become the start of the next Shift range.
    if (!removed)
        moveAnchorTo(cell);
}

void PresetArrangement::moveAnchorTo(int cell)
{
    previousAnchor = anchor;
    anchor = cell;
}

int PresetArrangement::selectedCount() const
{
    return int(std::count(selected.begin(), selected.end(), true));
}

void PresetArrangement::hover(int cell, int dragged)
{
    if (cell == hoveredCell)
        return;
    hoveredCell = cell;
    std::fill(highlighted.begin(), highlighted.end(), false);
    const int count = selectedCount();
    if (cell < 0 || cell >= size() || cell == dragged || count == 0)
        return;
    // The block is placed so that the dragged cell's preset lands under the pointer. With 3, 4 and
    // 5 selected and 4 dragged to 10, one selected cell lies before it, so the block is 9 to 11.
    const int before = int(std::count(selected.begin(), selected.begin() + std::clamp(dragged, 0, size()), true));
    int start = std::max(0, cell - before);
    // Keeps the block inside the grid: of 128 cells, three presets dragged to the last one fill
    // 125 to 127.
    start = std::min(start, size() - count);
    for (int k = start; k < start + count; ++k)
        highlighted[size_t(k)] = true;
}

void PresetArrangement::clearHighlight()
{
    std::fill(highlighted.begin(), highlighted.end(), false);
    hoveredCell = -1;
}

bool PresetArrangement::drop()
{
    // Both groups keep their current relative order, so a scattered selection arrives as one block
    // without being reshuffled.
    std::vector<ManagedPreset> chosen;
    std::vector<ManagedPreset> others;
    for (int k = 0; k < size(); ++k)
        (isSelected(k) ? chosen : others).push_back(current[size_t(k)]);
    const bool anyHighlight = std::find(highlighted.begin(), highlighted.end(), true) != highlighted.end();
    if (!anyHighlight || chosen.empty())
    {
        clearHighlight();
        return false;
    }
    std::vector<ManagedPreset> arranged;
    arranged.reserve(current.size());
    auto nextChosen = chosen.begin();
    auto nextOther = others.begin();
    // Needs as many highlighted as selected cells, which hover() ensures as long as the selection
    // does not change before the drop. For A B C D E with B and D selected and cells 3 and 4
    // highlighted, the result is A C E B D.
    for (int k = 0; k < size(); ++k)
        arranged.push_back(isHighlighted(k) ? *nextChosen++ : *nextOther++);
    const auto sameSlot = [](const ManagedPreset& a, const ManagedPreset& b) { return a.index == b.index; };
    // A block dropped where it already lies must not add an undo step.
    if (std::equal(arranged.begin(), arranged.end(), current.begin(), sameSlot))
    {
        clearHighlight();
        return false;
    }
    current = std::move(arranged);
    selected = highlighted;
    previousAnchor.reset();
    anchor = int(std::find(highlighted.begin(), highlighted.end(), true) - highlighted.begin());
    // Cuts off the undone states, so a new drop after an undo ends the chance to redo them.
    history.resize(history.size() - size_t(depth));
    history.push_back(snapshot());
    depth = 0;
    updateMoved();
    clearHighlight();
    return true;
}

void PresetArrangement::undo()
{
    if (!canUndo())
        return;
    // `depth` counts the steps undone and the last snapshot is the newest state. With three
    // snapshots and depth 0 this restores number 1; redo at depth 1 then restores number 2.
    restore(history[history.size() - size_t(depth) - 2]);
    ++depth;
}

void PresetArrangement::redo()
{
    if (!canRedo())
        return;
    restore(history[history.size() - size_t(depth)]);
    --depth;
}

std::vector<int> PresetArrangement::getFromOrder() const
{
    std::vector<int> order;
    for (const auto& entry : opening)
        order.push_back(entry.index);
    return order;
}

std::vector<int> PresetArrangement::getToOrder() const
{
    // Element k is the opening slot of the preset now in cell k: A C E B D gives 0, 2, 4, 1, 3.
    std::vector<int> order;
    for (const auto& entry : current)
        order.push_back(entry.index);
    return order;
}

PresetArrangement::Snapshot PresetArrangement::snapshot() const
{
    return {current, selected, anchor, previousAnchor};
}

void PresetArrangement::restore(const Snapshot& state)
{
    current = state.arrangement;
    selected = state.selected;
    anchor = state.anchor;
    previousAnchor = state.previousAnchor;
    updateMoved();
    clearHighlight();
}

void PresetArrangement::restartHistory()
{
    // The first snapshot is the state undo can return to at the furthest, so the history is never
    // empty.
    history.assign(1, snapshot());
    depth = 0;
}

void PresetArrangement::updateMoved()
{
    for (int k = 0; k < size(); ++k)
        moved[size_t(k)] = current[size_t(k)].index != k;
}
} // namespace Velorix

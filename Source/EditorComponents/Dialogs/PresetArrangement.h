#pragma once

#include "SlotLook.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace Velorix
{
// One preset of the preset manager's grid.
struct ManagedPreset
{
    // The slot the preset occupied when the manager opened.
    int index = 0;
    juce::String number;
    juce::String name;
    SlotLook display = SlotLook::Empty;
};

// What the preset manager's grid edits: the opening and the current
// arrangement of the presets, the cell selection, the cells a drop would
// fill, the cells whose preset has moved, and the undo history. Cell k shows
// entry k of the current arrangement. Message thread only.
class PresetArrangement
{
public:
    // Sizes every list; all entries empty, entry k holding slot k.
    void setSize(int count);
    // Fills entry k of both arrangements; the history restarts from there.
    void setEntry(int cell, const juce::String& number, const juce::String& name, SlotLook display);

    int size() const { return int(current.size()); }
    const ManagedPreset& entryAt(int cell) const { return current[size_t(cell)]; }
    juce::String textFor(int cell) const;

    // --- Selection ---
    void click(int cell, bool shift, bool ctrl);
    bool isSelected(int cell) const { return selected[size_t(cell)]; }
    int selectedCount() const;
    std::optional<int> getAnchor() const { return anchor; }

    // --- Dragging ---
    // The hovered cell while `dragged` is dragged; recomputes the highlight
    // only when the hovered cell changes.
    void hover(int cell, int dragged);
    void clearHighlight();
    bool isHighlighted(int cell) const { return highlighted[size_t(cell)]; }
    // Places the selection into the highlighted cells; false when that
    // changes nothing.
    bool drop();

    bool isMoved(int cell) const { return moved[size_t(cell)]; }

    // --- History ---
    bool canUndo() const { return int(history.size()) - depth - 2 >= 0; }
    bool canRedo() const { return depth > 0; }
    void undo();
    void redo();

    // The slots of the opening and of the current arrangement, cell by cell.
    std::vector<int> getFromOrder() const;
    std::vector<int> getToOrder() const;

private:
    struct Snapshot
    {
        std::vector<ManagedPreset> arrangement;
        std::vector<bool> selected;
        std::optional<int> anchor;
        std::optional<int> previousAnchor;
    };

    Snapshot snapshot() const;
    void restore(const Snapshot& state);
    void restartHistory();
    void updateMoved();
    void moveAnchorTo(int cell);

    std::vector<ManagedPreset> opening;
    std::vector<ManagedPreset> current;
    std::vector<bool> selected;
    std::optional<int> anchor;
    std::optional<int> previousAnchor;
    std::vector<bool> highlighted;
    int hoveredCell = -1;
    std::vector<bool> moved;
    std::vector<Snapshot> history;
    int depth = 0;
};
} // namespace Velorix

#pragma once

#include "PresetArrangement.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// The preset manager's grid: 4 columns of 32 cells, cell k in column
// k / 32 + 1 and row k % 32. Click, Shift-click and Ctrl-click select cells;
// dragging the selection shows where a drop would place it, and dropping
// rearranges the presets (with undo and redo). Its own table model and its
// own drop target; the dialog around it is the drag container.
class PresetManagerList : public juce::TableListBox,
                          private juce::TableListBoxModel,
                          public juce::DragAndDropTarget
{
public:
    static constexpr int columns = 4;
    static constexpr int rowsPerColumn = 32;
    static constexpr int columnWidth = 150;
    static constexpr int rowHeight = 20;
    static constexpr float textHeight = 13.0f;
    // What a drag from this list carries.
    static constexpr const char* dragDescription = "presets";

    PresetManagerList();
    ~PresetManagerList() override;

    void setSize(int count);
    void setEntry(int cell, const juce::String& number, const juce::String& name, SlotLook display);
    void undo();
    void redo();

    // The cell under a point of this component, or -1.
    int cellAt(juce::Point<int> position) const;
    const PresetArrangement& getArrangement() const { return arrangement; }
    // For tests and benchmarks that arrange without a pointer.
    PresetArrangement& getArrangement() { return arrangement; }

    // --- DragAndDropTarget ---
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    // Mouse input of the whole grid, the cells' rows included.
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    // --- TableListBoxModel ---
    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool rowIsSelected) override;
    void paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool rowIsSelected) override;

    void click(int cell, const juce::ModifierKeys& mods);
    juce::Image dragImage() const;

    PresetArrangement arrangement;
    // The cell pressed, and whether its click waits for the button's
    // release (a press on a selected cell may start a drag instead).
    int pressedCell = -1;
    bool clickOnRelease = false;
    int draggedCell = -1;
};
} // namespace Velorix

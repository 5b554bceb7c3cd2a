#pragma once

#include "SlotLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Velorix
{
// The column of the unit's preset slots: number and name per row, the
// current preset in bold. A click asks to change preset, a double-click on a
// name asks to rename it, a right-click asks for the preset menu. It shows
// only what the page gives it and never calls the service. Message thread
// only.
class PresetList : public juce::TableListBox,
                   public juce::TableListBoxModel,
                   public juce::DragAndDropTarget,
                   private juce::AsyncUpdater,
                   private juce::TextEditor::Listener
{
public:
    // Called on the message thread.
    class Handler
    {
    public:
        virtual ~Handler() = default;
        virtual void presetSelected(int row) = 0;
        virtual void presetRenamed(int row, const juce::String& newName) = 0;
        virtual void presetMenuRequested(int row) = 0;
        virtual void presetRenameRequested(int row) = 0;
    };

    struct PresetRow
    {
        juce::String number;
        juce::String name;
        SlotLook state = SlotLook::Empty;
    };

    static constexpr int numberColumn = 1;
    static constexpr int nameColumn = 2;
    static constexpr int rowHeightPixels = 24;

    explicit PresetList(Handler& handler);
    ~PresetList() override;

    void setRowCount(int count);
    void setRow(int index, const juce::String& number, const juce::String& name, SlotLook state);
    void setCurrentRow(int index);
    // Selects one row (none for a negative index) without telling the handler.
    void selectRow(int index);
    void beginRename(int index, const juce::String& name);

    int getCurrentRow() const { return currentRow; }
    int getEditingRow() const { return editingRow; }
    const std::vector<PresetRow>& getRows() const { return rows; }
    // The text a cell shows.
    juce::String cellText(int row, int column) const;
    // Whether a cell's text is drawn dimmed.
    bool cellDimmed(int row, int column) const;

    // A drag's text description dropped on a row (message thread); while it
    // is unset the list takes no drops.
    std::function<void(const juce::String& description, int row)> onDrop;
    // The row a drag hovers over, or -1.
    int getDropRow() const { return dropRow; }

    // DragAndDropTarget
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override { itemDragMove(details); }
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    void paintOverChildren(juce::Graphics& g) override;

    // TableListBoxModel
    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell(int row, int column, bool selected, juce::Component* existing) override;
    void selectedRowsChanged(int lastRowSelected) override;
    void cellClicked(int row, int column, const juce::MouseEvent& event) override;
    void cellDoubleClicked(int row, int column, const juce::MouseEvent& event) override;
    void backgroundClicked(const juce::MouseEvent& event) override;

private:
    void handleAsyncUpdate() override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;
    void endEditing();
    void styleEditor(juce::TextEditor& editor) const;
    void restoreSelection();
    // Whether a pointer is pressed with the button that opens menus.
    static bool popupButtonIsDown();

    Handler& handler;
    std::vector<PresetRow> rows;
    int currentRow = -1;
    int editingRow = -1;
    juce::String editingText;
    float fontHeight = 13.0f;
    bool selectingQuietly = false;
    // The row the selection last settled on, by the page or by the user.
    int chosenRow = -1;
    int dropRow = -1;
};
} // namespace Velorix

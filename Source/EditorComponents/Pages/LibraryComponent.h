#pragma once

#include "EditorCommands.h"
#include "LibraryCollections.h"
#include "LibraryTable.h"
#include "ParameterModel.h"
#include "PageTextField.h"
#include "PresetList.h"
#include "SimpleImageButton.h"
#include "iMainComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Velorix
{
// The library page: the collections on the left, the search box, the table
// of presets and the selected preset's tags and note in the middle, the
// unit's slots on the right. A row dragged onto a slot is stored there; the
// buttons open, store, add, rename and delete through the library commands.
// Each time the page is shown the index is brought up to date with the
// folder, keeping the selected file. A backup archive opens as a read-only
// collection that can only be stored from. Works with no unit attached.
// Message thread only.
class LibraryComponent : public iMainComponent,
                         public juce::DragAndDropContainer,
                         private juce::KeyListener,
                         private ParameterModel::Listener,
                         private PresetList::Handler
{
public:
    LibraryComponent(ParameterModel& model, CommandHost& host, EditorCommands& commands);
    ~LibraryComponent() override;

    // Reads the folder again and shows what changed, keeping the selection.
    void rescan();
    // Opens a backup archive as a read-only collection named after the file
    // and shows it; a file that cannot be read is reported and changes
    // nothing. Returns whether it opened.
    bool showArchive(const juce::File& vbu);

    // The selected row's preset file (a null file for none, or for a row of
    // an archive).
    juce::File selectedFile() const;
    // Selects the row of a path in the library; false when no row shows it.
    bool selectFile(const juce::String& file);

    LibraryCollections& getCollections() { return collections; }
    juce::TextEditor& getSearchBox() { return searchBox; }
    LibraryTable& getTable() { return table; }
    juce::TextEditor& getTagsEditor() { return tagsEditor; }
    juce::TextEditor& getNoteEditor() { return noteEditor; }
    juce::Label& getDetails() { return detailsLabel; }
    PresetList& getSlots() { return slots; }
    juce::Label& getSlotsNotice() { return slotsNotice; }
    SimpleImageButton& getButton(int button) { return *buttons[size_t(button)]; }

    // Stores what a drag of a table row described into a slot.
    void dropOnSlot(const juce::String& description, int slot);

    void resized() override;
    void visibilityChanged() override;

private:
    struct Archive
    {
        juce::String name;
        std::vector<LibraryEntry> entries;
        std::vector<VelorixData::Preset> presets;
    };

    void buildChildren();
    void styleEditor(juce::TextEditor& editor, const juce::String& title);
    void addButton(int button, const juce::String& text, std::function<void()> onClick);
    PresetLibrary& index() { return library.index(); }
    const Archive* shownArchive() const;
    void libraryChanged();
    void showCollections();
    void showRows();
    std::vector<size_t> visibleOrder() const;
    void rowSelected(int row);
    void showDetails();
    void updateButtons();
    // Writes the tags and note typed for the selected preset.
    void saveDetails();
    void openSelected();
    void storeSelected();
    void renameSelected();
    void deleteSelected();
    juce::String dragDescriptionOf(int row) const;

    // Down in the search box goes on to the table's rows.
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    using iMainComponent::keyPressed;

    // --- ParameterModel::Listener ---
    void modelUpdated(const PendingUpdates& changes) override;
    void showUnitState();
    // Names amp models and cabinets as the unit does, once it has been read.
    void followUnitNames();

    // --- PresetList::Handler: the slots only take drops ---
    void presetSelected(int) override {}
    void presetRenamed(int, const juce::String&) override {}
    void presetMenuRequested(int) override {}
    void presetRenameRequested(int) override {}

    ParameterModel& model;
    CommandHost& host;
    EditorCommands& commands;
    LibraryCommands& library;
    std::function<void()> previousOnChange;
    const PresetLibrary* scannedIndex = nullptr;

    LibraryCollections collections;
    PageTextField searchBox;
    LibraryTable table;
    juce::Label detailsLabel;
    PageTextField tagsEditor;
    PageTextField noteEditor;
    std::vector<std::unique_ptr<SimpleImageButton>> buttons;
    PresetList slots;
    juce::Label slotsNotice;

    std::vector<Archive> archives;
    LibrarySort archiveSort;
    // The selected row's entry by its file (in an archive, "#" and the
    // preset's number there).
    juce::String selectedPath;
};
} // namespace Velorix

#include "LibraryComponent.h"

#include "BackupArchive.h"
#include "EditPageStyle.h"
#include "ImageIds.h"
#include "ImageRegistry.h"
#include "LibraryPageLayout.h"
#include "LibrarySearch.h"
#include "Logging.h"
#include "RenameDialog.h"
#include "PresetRows.h"

#include <algorithm>

namespace Velorix
{
using namespace LibraryPageLayout;

namespace
{
// The drag description of an archive's preset: this prefix and its number.
const juce::String archiveDragPrefix("archive-preset:");

// Fields are black glass with cream text and an amber caret, as the preset
// list's in-place editor.
const juce::Colour fieldBackground(0xFF0B0A09);
const juce::Colour fieldOutline(0xFF3A332B);
const juce::Colour fieldHighlight(0xFF6A4A20);

juce::StringArray tagsOf(const juce::String& text)
{
    juce::StringArray tags;
    tags.addTokens(text, ",", "\"");
    tags.trim();
    tags.removeEmptyStrings();
    tags.removeDuplicates(true);
    return tags;
}
} // namespace

LibraryComponent::LibraryComponent(ParameterModel& parameterModel, CommandHost& commandHost,
                                   EditorCommands& editorCommands)
    : model(parameterModel), host(commandHost), commands(editorCommands), library(editorCommands.library()),
      slots(*this)
{
    buildChildren();
    previousOnChange = library.onChange;
    library.onChange = [this]
    {
        if (previousOnChange)
            previousOnChange();
        libraryChanged();
    };
    library.selectedFile = [this] { return selectedFile(); };
    model.addListener(this);
    showUnitState();
}

LibraryComponent::~LibraryComponent()
{
    model.removeListener(this);
    searchBox.removeKeyListener(this);
    library.onChange = previousOnChange;
    library.selectedFile = nullptr;
}

void LibraryComponent::buildChildren()
{
    collections.onChoose = [this](const LibraryCollections::Choice&) { showRows(); };
    addAndMakeVisible(collections);

    styleEditor(searchBox, "Search");
    searchBox.setTextToShowWhenEmpty("name, amp, cabinet, block, tag or note", EditPageStyle::dimText);
    searchBox.onTextChange = [this] { showRows(); };
    searchBox.addKeyListener(this);

    table.onSelect = [this](int row) { rowSelected(row); };
    table.onOpen = [this](int) { openSelected(); };
    table.onDelete = [this](int) { deleteSelected(); };
    table.onSort = [this](LibrarySort sort)
    {
        if (shownArchive() != nullptr)
            archiveSort = sort;
        else
            index().sortBy(sort);
        showRows();
    };
    table.dragDescription = [this](int row) { return dragDescriptionOf(row); };
    addAndMakeVisible(table);

    detailsLabel.setFont(getFont(EditPageStyle::plainFont).boldened());
    detailsLabel.setColour(juce::Label::textColourId, EditPageStyle::value);
    detailsLabel.setJustificationType(juce::Justification::centredLeft);
    addAndMakeVisible(detailsLabel);

    styleEditor(tagsEditor, "Tags");
    tagsEditor.setTextToShowWhenEmpty("tags, separated by commas", EditPageStyle::dimText);
    tagsEditor.onReturnKey = [this] { saveDetails(); };
    tagsEditor.onFocusLost = [this] { saveDetails(); };
    styleEditor(noteEditor, "Note");
    noteEditor.setMultiLine(true, true);
    noteEditor.setReturnKeyStartsNewLine(false);
    noteEditor.setTextToShowWhenEmpty("a short note", EditPageStyle::dimText);
    noteEditor.onReturnKey = [this] { saveDetails(); };
    noteEditor.onFocusLost = [this] { saveDetails(); };

    addButton(open, "OPEN", [this] { openSelected(); });
    addButton(storeToSlot, "STORE TO SLOT...", [this] { storeSelected(); });
    addButton(addCurrent, "ADD CURRENT", [this] { commands.invoke(CommandIds::addCurrentToLibrary); });
    addButton(addUnit, "ADD WHOLE UNIT", [this] { commands.invoke(CommandIds::addUnitToLibrary); });
    addButton(rename, "RENAME...", [this] { renameSelected(); });
    addButton(remove, "DELETE...", [this] { deleteSelected(); });

    slots.setTitle("Unit slots");
    slots.onDrop = [this](const juce::String& description, int slot) { dropOnSlot(description, slot); };
    addAndMakeVisible(slots);
    slotsNotice.setText("No unit", juce::dontSendNotification);
    slotsNotice.setFont(getFont(EditPageStyle::plainFont));
    slotsNotice.setColour(juce::Label::textColourId, EditPageStyle::dimText);
    slotsNotice.setJustificationType(juce::Justification::centred);
    slotsNotice.setInterceptsMouseClicks(false, false);
    addChildComponent(slotsNotice);
    updateButtons();
}

bool LibraryComponent::keyPressed(const juce::KeyPress& key, juce::Component* origin)
{
    if (origin != &searchBox || !(key == juce::KeyPress::downKey || key == juce::KeyPress::returnKey) ||
        table.rowCount() == 0)
        return false;
    table.selectRow(std::max(table.getSelectedRow(), 0));
    table.grabKeyboardFocus();
    return true;
}

void LibraryComponent::styleEditor(juce::TextEditor& editor, const juce::String& title)
{
    editor.setTitle(title);
    editor.setFont(getFont(EditPageStyle::plainFont));
    editor.setIndents(6, 3);
    editor.setColour(juce::TextEditor::backgroundColourId, fieldBackground);
    editor.setColour(juce::TextEditor::textColourId, EditPageStyle::text);
    editor.setColour(juce::TextEditor::highlightColourId, fieldHighlight);
    editor.setColour(juce::TextEditor::highlightedTextColourId, EditPageStyle::value);
    editor.setColour(juce::TextEditor::outlineColourId, fieldOutline);
    editor.setColour(juce::TextEditor::focusedOutlineColourId, EditPageStyle::value.withAlpha(0.7f));
    editor.setColour(juce::CaretComponent::caretColourId, EditPageStyle::value);
    addAndMakeVisible(editor);
}

void LibraryComponent::addButton(int button, const juce::String& text, std::function<void()> onClick)
{
    auto made = std::make_unique<SimpleImageButton>(getImage(ImageId::saveAsOff), getImage(ImageId::saveAsOn));
    made->setText(text);
    made->setTitle(text.trimCharactersAtEnd("."));
    made->setFont(getFont(EditPageStyle::smallFont).boldened());
    made->normalTextColour = EditPageStyle::text;
    made->highlightTextColour = EditPageStyle::value;
    made->onClick = std::move(onClick);
    addAndMakeVisible(*made);
    buttons.resize(size_t(buttonCount));
    buttons[size_t(button)] = std::move(made);
}

void LibraryComponent::resized()
{
    collections.setBounds(LibraryPageLayout::collections);
    searchBox.setBounds(search);
    table.setBounds(LibraryPageLayout::table);
    detailsLabel.setBounds(details);
    tagsEditor.setBounds(LibraryPageLayout::tags);
    noteEditor.setBounds(note);
    for (int button = 0; button < buttonCount; ++button)
        buttons[size_t(button)]->setBounds(buttonBounds(button));
    slots.setBounds(LibraryPageLayout::slots);
    slotsNotice.setBounds(LibraryPageLayout::slots.withHeight(60));
}

void LibraryComponent::visibilityChanged()
{
    if (!isVisible())
        return;
    rescan();
    // The player can type a search at once.
    if (isShowing())
        searchBox.grabKeyboardFocus();
}

// --- The index ---

void LibraryComponent::rescan()
{
    index().rescan();
    if (scannedIndex != &index())
    {
        scannedIndex = &index();
        followUnitNames();
    }
    showCollections();
    showRows();
}

void LibraryComponent::libraryChanged()
{
    // A new folder has a new index, which has not been read yet.
    if (scannedIndex != &index())
        rescan();
    else
    {
        showCollections();
        showRows();
    }
}

void LibraryComponent::showCollections()
{
    juce::StringArray archiveNames;
    for (const auto& archive : archives)
        archiveNames.add(archive.name);
    collections.setCollections(index().collections(), archiveNames);
}

const LibraryComponent::Archive* LibraryComponent::shownArchive() const
{
    const auto& choice = collections.getChoice();
    return choice.isArchive() && choice.archive < int(archives.size()) ? &archives[size_t(choice.archive)] : nullptr;
}

std::vector<size_t> LibraryComponent::visibleOrder() const
{
    const auto text = searchBox.getText();
    if (const auto* archive = shownArchive())
    {
        const LibrarySearch search(text);
        std::vector<size_t> order;
        for (const size_t i : archiveSort.order(archive->entries))
            if (search.matches(archive->entries[i]))
                order.push_back(i);
        return order;
    }
    const auto& entries = library.index().entries();
    auto order = library.index().search(text);
    const auto folder = collections.getChoice().folder;
    if (folder.isNotEmpty())
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [&](size_t i)
                                   {
                                       const auto& collection = entries[i].collection;
                                       return collection != folder && !collection.startsWith(folder + "/");
                                   }),
                    order.end());
    return order;
}

void LibraryComponent::showRows()
{
    const auto* archive = shownArchive();
    const auto kept = selectedPath;
    table.setRows(archive != nullptr ? archive->entries : index().entries(), visibleOrder());
    table.showSort(archive != nullptr ? archiveSort : index().sorting());
    log(Debug, "Library page: %d of %d presets shown for \"%s\"", table.rowCount(),
        int(archive != nullptr ? archive->entries.size() : index().entries().size()), searchBox.getText().toRawUTF8());
    const int row = table.rowOf(kept);
    if (row >= 0)
    {
        table.selectRow(row, false, true);
        selectedPath = kept;
        showDetails();
    }
    else
        table.deselectAllRows();
    updateButtons();
}

bool LibraryComponent::selectFile(const juce::String& file)
{
    const int row = table.rowOf(file);
    if (row < 0)
        return false;
    table.selectRow(row);
    return true;
}

juce::File LibraryComponent::selectedFile() const
{
    if (shownArchive() != nullptr || selectedPath.isEmpty())
        return {};
    return library.index().fileOf(selectedPath);
}

void LibraryComponent::rowSelected(int row)
{
    const auto* entry = table.entryAt(row);
    selectedPath = entry != nullptr ? entry->file : juce::String();
    showDetails();
    updateButtons();
}

void LibraryComponent::showDetails()
{
    const auto* entry = table.entryAt(table.rowOf(selectedPath));
    const bool editable = entry != nullptr && shownArchive() == nullptr && !entry->isDamaged();
    if (entry == nullptr)
        detailsLabel.setText({}, juce::dontSendNotification);
    else if (entry->isDamaged())
        detailsLabel.setText(entry->file + " is damaged: " + entry->damage, juce::dontSendNotification);
    else
        detailsLabel.setText(entry->name + (shownArchive() != nullptr ? juce::String() : "   (" + entry->file + ")"),
                             juce::dontSendNotification);
    tagsEditor.setText(entry != nullptr ? entry->tags.joinIntoString(", ") : juce::String(), false);
    noteEditor.setText(entry != nullptr ? entry->note : juce::String(), false);
    for (auto* editor : {&tagsEditor, &noteEditor})
    {
        editor->setReadOnly(!editable);
        editor->setEnabled(editable);
    }
}

void LibraryComponent::updateButtons()
{
    const auto* entry = table.entryAt(table.rowOf(selectedPath));
    const bool chosen = entry != nullptr && !entry->isDamaged();
    const bool inLibrary = shownArchive() == nullptr;
    buttons[size_t(open)]->setEnabled(chosen && inLibrary);
    buttons[size_t(storeToSlot)]->setEnabled(chosen);
    buttons[size_t(rename)]->setEnabled(entry != nullptr && inLibrary);
    buttons[size_t(remove)]->setEnabled(entry != nullptr && inLibrary);
}

// --- Tags and notes ---

void LibraryComponent::saveDetails()
{
    const auto* entry = table.entryAt(table.rowOf(selectedPath));
    if (entry == nullptr || tagsEditor.isReadOnly())
        return;
    const auto tags = tagsOf(tagsEditor.getText());
    const auto note = noteEditor.getText().trim();
    const bool tagsChanged = tags != entry->tags, noteChanged = note != entry->note;
    if (!tagsChanged && !noteChanged)
        return;
    if ((tagsChanged && !index().setTags(selectedPath, tags).ok) ||
        (noteChanged && !index().setNote(selectedPath, note).ok))
        host.showError("Failed to save the tags and note");
    showRows();
}

// --- The buttons ---

void LibraryComponent::openSelected()
{
    const auto file = selectedFile();
    const auto* entry = table.entryAt(table.rowOf(selectedPath));
    if (file == juce::File() || entry == nullptr || entry->isDamaged())
        return;
    // The preset is edited on the edit page, the first page.
    commands.invoke(CommandIds::firstPage);
    library.openPreset(file);
}

void LibraryComponent::storeSelected()
{
    const auto* entry = table.entryAt(table.rowOf(selectedPath));
    if (entry == nullptr || entry->isDamaged())
        return;
    if (const auto* archive = shownArchive())
    {
        const auto number = size_t(entry - archive->entries.data());
        library.storePreset(archive->presets[number], entry->name, -1);
    }
    else
        library.storeFile(selectedFile(), -1);
}

void LibraryComponent::renameSelected()
{
    const auto* entry = table.entryAt(table.rowOf(selectedPath));
    if (entry == nullptr || shownArchive() != nullptr)
        return;
    const auto file = entry->file;
    const auto current = file.fromLastOccurrenceOf("/", false, false).upToLastOccurrenceOf(".", false, false);
    juce::Component::SafePointer<LibraryComponent> page(this);
    showRenameDialog(current, "Rename Preset File", "New file name:",
                     [page, file](const juce::String& newName)
                     {
                         if (page == nullptr || newName.trim().isEmpty())
                             return;
                         juce::String renamed;
                         if (!page->index().rename(file, newName.trim(), &renamed).ok)
                         {
                             page->host.showError("Failed to rename the preset file");
                             return;
                         }
                         page->selectedPath = renamed;
                         page->showRows();
                     });
}

void LibraryComponent::deleteSelected()
{
    const auto* entry = table.entryAt(table.rowOf(selectedPath));
    if (entry == nullptr || shownArchive() != nullptr)
        return;
    const auto file = entry->file;
    juce::Component::SafePointer<LibraryComponent> page(this);
    host.askAsync("Delete Preset File", "Delete \"" + file + "\" from the library? This cannot be undone.", "Delete",
                  "Cancel",
                  [page, file](bool yes)
                  {
                      if (page == nullptr || !yes)
                          return;
                      if (!page->index().remove(file).ok)
                          page->host.showError("Failed to delete the preset file");
                      page->showCollections();
                      page->showRows();
                  });
}

// --- Dragging onto the slots ---

juce::String LibraryComponent::dragDescriptionOf(int row) const
{
    const auto* entry = table.entryAt(row);
    if (entry == nullptr || entry->isDamaged())
        return {};
    if (const auto* archive = shownArchive())
        return archiveDragPrefix + juce::String(int(entry - archive->entries.data()));
    return library.index().fileOf(entry->file).getFullPathName();
}

void LibraryComponent::dropOnSlot(const juce::String& description, int slot)
{
    if (description.startsWith(archiveDragPrefix))
    {
        const auto* archive = shownArchive();
        const int number = description.fromFirstOccurrenceOf(archiveDragPrefix, false, false).getIntValue();
        if (archive == nullptr || !juce::isPositiveAndBelow(number, int(archive->presets.size())))
            return;
        log(Debug, "Library page: storing %s of %s into slot %d", archive->entries[size_t(number)].name.toRawUTF8(),
            archive->name.toRawUTF8(), slot);
        library.storePreset(archive->presets[size_t(number)], archive->entries[size_t(number)].name, slot);
        return;
    }
    // Only a file of the library is stored: a drop carries a path.
    const juce::File file(juce::File::isAbsolutePath(description) ? juce::File(description) : juce::File());
    if (file == juce::File() || !file.isAChildOf(index().folder()) || !file.existsAsFile())
        return;
    log(Debug, "Library page: storing %s into slot %d", file.getFullPathName().toRawUTF8(), slot);
    library.storeFile(file, slot);
}

// --- Archives ---

bool LibraryComponent::showArchive(const juce::File& vbu)
{
    VelorixData::Archive read;
    const auto result = readArchiveFile(vbu, read);
    if (!result.ok)
    {
        host.showError("Failed to read the backup file");
        return false;
    }
    Archive archive;
    archive.name = vbu.getFileName();
    VelorixParamMap names;
    for (const auto& indexed : read.presets)
    {
        LibraryEntry entry;
        entry.file = "#" + juce::String(indexed.index);
        entry.modified = vbu.getLastModificationTime().toMilliseconds();
        entry.summary = PresetSummary::of(indexed.preset);
        entry.name = juce::String(model.getService().formatPresetNumber(indexed.index)) + " - " +
                     juce::String(PresetSummary::text(entry.summary.name));
        entry.ampModel = juce::String(entry.summary.ampModelName(names));
        entry.cabinet = juce::String(entry.summary.cabinetName(names));
        entry.blocks = juce::String(entry.summary.blockNames());
        entry.searchText = LibrarySearch::searchTextOf(entry);
        archive.entries.push_back(std::move(entry));
        archive.presets.push_back(indexed.preset);
    }
    // The same file opened again replaces its collection.
    auto same =
        std::find_if(archives.begin(), archives.end(), [&](const Archive& a) { return a.name == archive.name; });
    const int number = same != archives.end() ? int(same - archives.begin()) : int(archives.size());
    if (same != archives.end())
        *same = std::move(archive);
    else
        archives.push_back(std::move(archive));
    showCollections();
    collections.choose({{}, number});
    showRows();
    return true;
}

// --- The unit's slots ---

void LibraryComponent::modelUpdated(const PendingUpdates& changes)
{
    showPresetRows(slots, model.getService(), changes.presetRows);
    if (changes.currentIndexChanged)
        slots.setCurrentRow(model.getService().getCurrentPresetIndex());
    if (changes.statusChanged)
    {
        showUnitState();
        followUnitNames();
    }
}

void LibraryComponent::followUnitNames()
{
    auto& service = model.getService();
    if (service.getState() != VelorixEditorService::State::Ready)
        return;
    const auto amps = service.getAmpList();
    if (amps.empty())
        return;
    std::vector<std::string> cabinets;
    for (int slot = 0; slot < userCabinetCount; ++slot)
    {
        VelorixEditorService::SlotEntry entry;
        cabinets.push_back(service.getUserCabinetEntry(slot, entry).ok ? entry.name : std::string());
    }
    VelorixParamMap names;
    names.setAmpList(amps);
    names.setUserCabinetNames(cabinets);
    if (index().setNames(names))
        showRows();
}

void LibraryComponent::showUnitState()
{
    // Without a unit the slots are empty and say so.
    const bool attached = model.getService().getState() != VelorixEditorService::State::Disconnected;
    slotsNotice.setVisible(!attached);
    if (attached == (int(slots.getRows().size()) == presetCount))
        return;
    slots.setRowCount(attached ? presetCount : 0);
    if (!attached)
        return;
    std::vector<int32_t> all(static_cast<size_t>(presetCount));
    for (int slot = 0; slot < presetCount; ++slot)
        all[size_t(slot)] = slot;
    showPresetRows(slots, model.getService(), all);
    slots.setCurrentRow(model.getService().getCurrentPresetIndex());
}
} // namespace Velorix

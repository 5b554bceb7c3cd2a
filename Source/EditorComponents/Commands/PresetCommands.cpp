/*
 * Carries out the user's preset commands by chaining callbacks: a question, notice or chooser
 * returns at once, and the next step runs from its answer. Callbacks capture `this`, so the object
 * has to live until they have run. Save As to another slot and import both pass through
 * replacing(), which gives the keepReplacedFirst hook a chance to keep the old preset before the
 * write. Copied parameters are the one state kept between commands, and copiedLock guards them
 * because they may be queried from any thread.
 */
#include "PresetCommands.h"

#include "AppSettings.h"
#include "IOUtils.h"
#include "Logging.h"
#include "ModalDialog.h"
#include "PresetManagerDialog.h"
#include "RenameDialog.h"
#include "SavePresetDialog.h"
#include "VelorixDataFile.h"

namespace Velorix
{
namespace
{
// Used by the import and export choosers. exportPreset spells the same extension in the name it
// proposes, so the two have to change together.
constexpr const char* presetPattern = "*.pre";
} // namespace

PresetCommands::PresetCommands(VelorixEditorService& editorService, FileSteps& fileSteps, Host& commandHost,
                               std::function<int32_t()> selectedBlockOfPage)
    : service(editorService), files(fileSteps), host(commandHost), selectedBlock(std::move(selectedBlockOfPage))
{
}

// `discard` may run before this returns, much later, or not at all. Code that depends on the
// answer belongs inside it, not after the call.
void PresetCommands::askDiscardChanges(std::function<void()> discard)
{
    if (!service.isCurrentPresetModified())
    {
        discard();
        return;
    }
    confirmDiscard(std::move(discard));
}

// Asks without checking whether there are edits; askDiscardChanges makes that check first.
// `discard` is moved into the callback, so whatever it captures must stay valid until the user
// answers.
void PresetCommands::confirmDiscard(std::function<void()> discard)
{
    host.askAsync(discardTitle, discardText, "Discard", "Cancel",
                  [discard = std::move(discard)](bool discarded)
                  {
                      if (discarded)
                          discard();
                  });
}

void PresetCommands::refresh()
{
    service.refreshCurrentPreset();
}

void PresetCommands::save()
{
    if (!service.saveCurrentPreset({}).ok)
        host.showError("Failed to save preset");
}

// Fills the arrays in step, so position N in each belongs to slot N. It stops at the first slot
// that cannot be read, after reporting it, and leaves the arrays partly filled; callers must give
// up on false. `displays` may be null when only the texts are wanted.
bool PresetCommands::readPresetEntries(juce::StringArray& numbers, juce::StringArray& names,
                                       std::vector<SlotLook>* displays)
{
    for (int slot = 0; slot < presetCount; ++slot)
    {
        VelorixEditorService::SlotEntry entry;
        if (!service.getPresetEntry(slot, entry).ok)
        {
            host.showError("Failed to get preset info");
            return false;
        }
        numbers.add(juce::String(service.formatPresetNumber(slot)));
        names.add(juce::String(entry.name));
        if (displays != nullptr)
            displays->push_back(slotLookOf(entry.state));
    }
    return true;
}

void PresetCommands::saveAs()
{
    juce::StringArray numbers;
    juce::StringArray names;
    if (!readPresetEntries(numbers, names, nullptr))
        return;
    const int current = service.getCurrentPresetIndex();
    juce::StringArray lines;
    for (int slot = 0; slot < numbers.size(); ++slot)
        lines.add(numbers[slot] + " - " + names[slot]);
    // A negative current index means no slot to take a name from, so the dialog then starts with
    // an empty name.
    auto dialog = std::make_unique<SavePresetDialog>(lines, current, current >= 0 ? names[current] : juce::String());
    ModalDialog::launch<SavePresetDialog>(std::move(dialog), "Save Preset As...",
                                          [this](SavePresetDialog& chosen)
                                          { saveToLocation(chosen.getSlot(), chosen.getName()); });
}

void PresetCommands::saveToLocation(int slot, const juce::String& name)
{
    auto save = [this, slot, name]
    {
        // Handed to the service as the completion, so the change to the new slot is asked for
        // after the save and not alongside it.
        auto changeToSaved = [this, slot] { host.changePresetWhenReady(slot); };
        if (!service.saveCurrentPresetToLocation(slot, name.toStdString(), changeToSaved).ok)
            host.showError("Failed to save preset");
    };
    // Saving over the preset's own slot keeps nothing: that is a save.
    if (slot == service.getCurrentPresetIndex())
        save();
    else
        replacing(slot, std::move(save));
}

// With the hook set, `write` runs later or, if the old preset could not be kept, not at all.
// Without it `write` runs before this returns. Every write that puts a different preset into a
// slot from here should go through this.
void PresetCommands::replacing(int slot, std::function<void()> write)
{
    if (keepReplacedFirst)
        keepReplacedFirst(slot, std::move(write));
    else
        write();
}

void PresetCommands::rename(int index)
{
    // Read first so that the dialog opens with the present name. Only the name is sent afterwards,
    // so the slot's old preset is not kept as it is for an import.
    VelorixEditorService::SlotEntry entry;
    if (!service.getPresetEntry(index, entry).ok)
    {
        host.showError("Failed to get preset info");
        return;
    }
    showRenameDialog(juce::String(entry.name), "Rename Preset", "New preset name:",
                     [this, index](const juce::String& name)
                     {
                         if (!service.setPresetName(index, name.toStdString(), {}).ok)
                             host.showError("Failed to rename preset");
                     });
}

void PresetCommands::importPreset(int index)
{
    // The chooser opens from inside the consent callback, so cancelling the notice means no file
    // is asked for.
    files.askConsent(AppSettings::importConsentKey, importNotice,
                     [this, index]
                     {
                         files.openFrom("Import Preset", presetPattern,
                                        [this, index](const juce::File& file) { importFrom(file, index); });
                     });
}

void PresetCommands::importFrom(const juce::File& file, int index)
{
    // Read completely before replacing() is called: a bad file is refused while the slot is
    // untouched, and no needless copy of its preset is kept.
    VelorixData::Preset preset;
    const auto read = readFileData(file, [&](IInputStream& in) { return readPresetFile(in, preset); });
    if (!read.ok)
    {
        log(Error, "Cannot read the preset file %s", file.getFullPathName().toRawUTF8());
        host.showError(FileSteps::refusedText("Failed to import preset", file, read));
        return;
    }
    replacing(index,
              [this, index, preset]
              {
                  if (!service.setPreset(index, preset, {}).ok)
                      host.showError("Failed to set preset");
              });
}

void PresetCommands::exportPreset(int index)
{
    files.askConsent(AppSettings::exportConsentKey, exportNotice,
                     [this, index]
                     {
                         VelorixEditorService::SlotEntry entry;
                         service.getPresetEntry(index, entry);
                         files.saveAs("Export Preset", juce::String(entry.name) + ".pre", presetPattern,
                                      [this, index](const juce::File& file)
                                      {
                                          // The preset is fetched only once a file has been
                                          // chosen. A cancelled chooser therefore costs no read,
                                          // and the file gets what the slot holds at that moment,
                                          // not when the command began.
                                          service.getPreset(index,
                                                            [this, file](const VelorixData::Preset& preset) {
                                                                host.writeExport(file, preset, writePresetFile,
                                                                                 "Failed to export preset");
                                                            });
                                      });
                     });
}

// The previous copy stays usable until the new data arrives in the callback, and also when the
// copy cannot be started.
void PresetCommands::copyParameters()
{
    const auto started = service.copyBlockParameters(selectedBlock(),
                                                     [this](VelorixEditorService::CopiedParameterData data)
                                                     {
                                                         std::lock_guard<std::mutex> lock(copiedLock);
                                                         copiedParameters = std::move(data);
                                                     });
    if (!started.ok)
        host.showError("Failed to copy params");
}

void PresetCommands::pasteParameters()
{
    // Works on its own copy and releases the lock before going on. beforePaste may then call
    // holdsCopiedParameters(), which takes the same non-recursive mutex and would otherwise
    // deadlock.
    VelorixEditorService::CopiedParameterData data;
    {
        std::lock_guard<std::mutex> lock(copiedLock);
        data = copiedParameters;
    }
    // A copy may consist of values, a cabinet or both; nothing is sent only when both are absent.
    // holdsCopiedParameters() applies the same test, so the two must stay in agreement.
    if (data.values.empty() && !data.cabinet)
        return;
    if (beforePaste)
        beforePaste(data);
    if (!service.pasteParameters(data).ok)
        host.showError("Failed to paste params");
}

bool PresetCommands::holdsCopiedParameters() const
{
    std::lock_guard<std::mutex> lock(copiedLock);
    return !copiedParameters.values.empty() || copiedParameters.cabinet.has_value();
}

void PresetCommands::openPresetManager()
{
    juce::StringArray numbers;
    juce::StringArray names;
    std::vector<SlotLook> displays;
    if (!readPresetEntries(numbers, names, &displays))
        return;
    // The dialog works on the lists read above and nothing is written while it is open; the
    // arrangement reaches the unit through startReorder in one go.
    ModalDialog::launch<PresetManagerDialog>(std::make_unique<PresetManagerDialog>(numbers, names, displays),
                                             "Preset Manager",
                                             [this](PresetManagerDialog& arranged)
                                             {
                                                 // Checked when the dialog is accepted, not when it
                                                 // opens, because the unit's state can change in
                                                 // between.
                                                 if (service.getState() != VelorixEditorService::State::Ready)
                                                 {
                                                     log(Info, "The preset manager's arrangement is dropped: the "
                                                               "unit is not ready");
                                                     return;
                                                 }
                                                 startReorder(arranged.getFromOrder(), arranged.getToOrder());
                                             });
}

// Moving the preset the unit plays makes the unit load what now lies in its
// slot, which drops the edits not saved yet: ask first, as a preset change
// does.
void PresetCommands::startReorder(const std::vector<int>& fromOrder, const std::vector<int>& toOrder)
{
    // The question needs both conditions: the playing preset moves and it has edits. With edits in
    // slot 5 and only slots 8 and 9 swapped, the reorder runs straight away.
    if (!VelorixEditorService::reorderMoves(toOrder, service.getCurrentPresetIndex()) ||
        !service.isCurrentPresetModified())
    {
        runReorder(fromOrder, toOrder);
        return;
    }
    host.askAsync(discardTitle, discardText, "Discard", "Cancel",
                  [this, fromOrder, toOrder](bool discard)
                  {
                      if (discard)
                          runReorder(fromOrder, toOrder);
                  });
}

// The current index is read here, after any question has been answered, so it is the one valid
// when the reorder starts. The host gets the progress as it goes and redraws the presets at the
// end.
void PresetCommands::runReorder(const std::vector<int>& fromOrder, const std::vector<int>& toOrder)
{
    auto progress = [this](double fraction) { host.setProgress(fraction); };
    auto done = [this] { host.redisplayAllPresets(); };
    const auto started =
        service.beginReorderPresets(progress, fromOrder, toOrder, service.getCurrentPresetIndex(), done);
    // The message may be null, and a null pointer must not reach %s, hence the empty text in its
    // place.
    if (!started.ok)
        log(Warning, "The reorder did not start: %s", started.message != nullptr ? started.message : "");
}
} // namespace Velorix

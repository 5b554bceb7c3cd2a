/*
 * Lets the player switch the unit between two presets, A and B, copy parameters across, and then
 * save or leave. start fetches both sides in turn, and begin stores them in the state shared with
 * the worker tasks and has A played. From then on the playing side lives in the service with its
 * edits, while the other rests as a held copy; switchTo swaps the two, and storing A on the unit
 * and leaving both build on it. One lock guards the shared state, and `saving` keeps other
 * commands and model updates out while A is being stored.
 */
#include "CompareCommands.h"

#include "Logging.h"
#include "ParameterIds.h"
#include "VelorixDataFile.h"

namespace Velorix
{
namespace
{
using Held = VelorixEditorService::HeldPreset;

CompareCommands::Side other(CompareCommands::Side side)
{
    return side == CompareCommands::Side::A ? CompareCommands::Side::B : CompareCommands::Side::A;
}

const char* letter(CompareCommands::Side side)
{
    return side == CompareCommands::Side::A ? "A" : "B";
}
} // namespace

CompareCommands::CompareCommands(ParameterModel& parameterModel, CommandHost& commandHost,
                                 PresetCommands& presetCommands, LibraryCommands& libraryCommands)
    : model(parameterModel), service(parameterModel.getService()), host(commandHost), presets(presetCommands),
      library(libraryCommands)
{
    // The updates arrive in modelUpdated, which ends the comparison when the unit moves on. The
    // destructor takes the listener out again, or the model would call a destroyed object.
    model.addListener(this);
}

CompareCommands::~CompareCommands()
{
    model.removeListener(this);
}

// ---------------------------------------------------------------------------
// The view

void CompareCommands::openView()
{
    CompareView::launch(*this);
}

VelorixParamMap CompareCommands::parameterNames() const
{
    return service.getParameterMap();
}

juce::StringArray CompareCommands::slotNames() const
{
    juce::StringArray names;
    // Each slot gives a line, so a position in the list is the slot's number.
    for (int slot = 0; slot < presetCount; ++slot)
        names.add(juce::String(service.presetLine(slot)));
    return names;
}

int CompareCommands::currentSlot() const
{
    return service.getCurrentPresetIndex();
}

std::vector<std::pair<juce::String, juce::File>> CompareCommands::libraryPresets() const
{
    std::vector<std::pair<juce::String, juce::File>> found;
    auto& index = library.index();
    for (const auto& entry : index.entries())
    {
        // A damaged entry is left out, so it cannot be picked as a side.
        if (entry.damage.isNotEmpty())
            continue;
        // A preset "Clean" in the collection "Live" is shown as "Live / Clean", and without a
        // collection as "Clean".
        const auto shown = entry.collection.isEmpty() ? entry.name : entry.collection + " / " + entry.name;
        found.emplace_back(shown, index.fileOf(entry.file));
    }
    return found;
}

// ---------------------------------------------------------------------------
// Starting

void CompareCommands::start(const Source& a, const Source& b, std::function<void()> ready)
{
    // A running comparison has to be left first, because begin overwrites both held copies and
    // with them any unsaved edits.
    if (comparing())
    {
        host.showError("Leave the comparison first");
        return;
    }
    if (service.isLibraryMode())
    {
        host.showError("Go back to the unit to compare presets");
        return;
    }
    if (!service.canStartTask())
    {
        host.showError("Connect the unit to compare presets");
        return;
    }
    // B is fetched once A has arrived, so begin gets both together. A failed fetch does not call
    // on, so neither begin nor `ready` runs after it.
    fetch(a, [this, a, b, ready = std::move(ready)](Held heldA)
          { fetch(b, [this, a, b, heldA, ready](Held heldB) { begin(a, b, heldA, heldB, ready); }); });
}

// Gets one side and passes it to `then`. A file is read on the spot, so `then` runs before this
// returns; a slot or the current preset is read by the service, and `then` follows later on the
// message thread. If the file cannot be read or the read cannot start, an error is shown and
// `then` is not called.
void CompareCommands::fetch(const Source& source, HeldCallback then)
{
    if (source.kind == Source::Kind::File)
    {
        Held held;
        int32_t index = 0;
        const auto read = LibraryCommands::readPreset(source.file, held.preset, index);
        if (!read.ok)
        {
            host.showError(FileSteps::refusedText("Failed to open preset", source.file, read));
            return;
        }
        // A preset file may hold no cabinet, so the samples count as read just when the file
        // brought them.
        held.cabinetRead = held.preset.cabinet.has_value();
        then(std::move(held));
        return;
    }
    if (source.kind == Source::Kind::Slot)
    {
        const auto started = service.getPreset(source.slot,
                                               [this, then](const VelorixData::Preset& preset)
                                               {
                                                   Held held{preset, false, false, true};
                                                   host.runOnMessageThread([then, held] { then(held); });
                                               });
        if (!started.ok)
            host.showError("Failed to get preset info");
        return;
    }
    // The current preset, with its cabinet's samples, so that a switch back
    // can play them again.
    const auto started = service.startQuickTask(
        [this, then](VelorixEditorService::Task&)
        {
            // The samples are read before the copy is taken, or the copy would lack them. A failed
            // read does not stop the comparison: the copy is passed on either way, and the failure
            // becomes the task's result.
            auto result = service.readCurrentCabinetSamples();
            const auto held = service.holdCurrentPreset();
            host.runOnMessageThread([then, held] { then(held); });
            return result;
        },
        {});
    if (!started.ok)
        host.showError("Failed to get preset info");
}

void CompareCommands::begin(const Source& a, const Source& b, Held heldA, Held heldB,
                            const std::function<void()>& ready)
{
    // Fetching takes time, so what start checked may no longer hold: another comparison may have
    // begun, or the unit may be busy or gone.
    if (comparing() || !service.canStartTask())
        return;
    {
        std::lock_guard<std::mutex> lock(shared->lock);
        shared->held[0] = std::move(heldA);
        shared->held[1] = std::move(heldB);
        shared->sources[0] = a;
        shared->sources[1] = b;
        shared->playing = Side::A;
        shared->active = true;
        // modelUpdated measures later slot changes against this one.
        shared->unitSlot = service.getCurrentPresetIndex();
    }
    auto state = shared;
    // The state is filled before the task is queued because the task reads it, and the lock is
    // free again by then because the task takes it too.
    const auto started = service.startQuickTask(
        [this, state](VelorixEditorService::Task&)
        {
            std::lock_guard<std::mutex> lock(state->lock);
            // The current preset as it is now, with any edit sent meanwhile.
            if (state->sources[0].kind == Source::Kind::Current)
                state->held[0] = service.holdCurrentPreset();
            return service.playPreset(state->held[0]);
        },
        {});
    if (!started.ok)
    {
        // Takes back the active flag set above; otherwise comparing() would stay true with no side
        // playing.
        end();
        host.showError("Failed to compare the presets");
        return;
    }
    log(Info, "Compare: A \"%s\", B \"%s\"", presetOf(Side::A).name.c_str(), presetOf(Side::B).name.c_str());
    changed();
    // Runs once the task is queued, which can be before the unit plays A.
    if (ready)
        ready();
}

// ---------------------------------------------------------------------------
// State

bool CompareCommands::comparing() const
{
    std::lock_guard<std::mutex> lock(shared->lock);
    return shared->active;
}

CompareCommands::Side CompareCommands::playing() const
{
    std::lock_guard<std::mutex> lock(shared->lock);
    return shared->playing;
}

// The copy held for the playing side dates from when it last began to play, so the service's
// preset, with the edits made since, is returned instead. The lock is not recursive, so code that
// holds it must not call this, nor the other state queries here.
VelorixData::Preset CompareCommands::presetOf(Side side) const
{
    std::lock_guard<std::mutex> lock(shared->lock);
    if (shared->active && shared->playing == side)
        return service.getCurrentPreset();
    return shared->held[index(side)].preset;
}

bool CompareCommands::isModified(Side side) const
{
    std::lock_guard<std::mutex> lock(shared->lock);
    // Follows the same split as presetOf: the service knows about the playing side, the held copy
    // about the other.
    if (shared->active && shared->playing == side)
        return service.isCurrentPresetModified();
    return shared->held[index(side)].modified;
}

juce::String CompareCommands::statusText() const
{
    if (!comparing())
        return {};
    const auto side = playing();
    // Gives for example "B: Clean *", where the star marks unsaved edits.
    return juce::String(letter(side)) + ": " + juce::String(presetOf(side).name) + (isModified(side) ? " *" : "");
}

// Call it with the lock released, since statusText takes the lock several times.
void CompareCommands::changed()
{
    host.showComparison(statusText());
    if (onChange)
        onChange();
}

void CompareCommands::modelUpdated(const PendingUpdates& changes)
{
    // Storing A can itself move the unit to another slot, which would otherwise end the comparison
    // halfway through the save.
    if (!comparing() || saving)
        return;
    const bool unitGone = changes.statusChanged && service.getState() == VelorixEditorService::State::Disconnected;
    // With the unit on slot 4 at the start, a change to slot 5 ends the comparison, while an index
    // notice that still finds slot 4 merely refreshes the view.
    int unitSlot = -1;
    {
        std::lock_guard<std::mutex> lock(shared->lock);
        unitSlot = shared->unitSlot;
    }
    // Another preset on the unit (a footswitch), library mode or a lost unit
    // ends the comparison.
    const bool otherSlot = changes.currentIndexChanged && service.getCurrentPresetIndex() != unitSlot;
    const bool libraryOpened = changes.libraryModeChanged && service.isLibraryMode();
    if (unitGone || otherSlot || libraryOpened)
    {
        log(Info, "Compare: ended, the unit changed");
        // Has to come before end, which sets `playing` back to A. With B playing, A's copy holds
        // the edits to keep, but after end B's copy would be looked at instead.
        keepHeldEdits(unitSlot);
        end();
        return;
    }
    if (changes.presetStateChanged || changes.currentIndexChanged)
        changed();
}

void CompareCommands::keepHeldEdits(int slot)
{
    // The side that played has its edits kept by the service's notice; the
    // other side's unsaved edits go the same way.
    VelorixData::Preset edits;
    {
        std::lock_guard<std::mutex> lock(shared->lock);
        const auto& held = shared->held[index(shared->playing == Side::A ? Side::B : Side::A)];
        if (!held.modified)
            return;
        // Copied out so that the model is called without the lock.
        edits = held.preset;
    }
    model.record([slot, edits](PendingUpdates& updates) { updates.discardedEdits.push_back({slot, edits}); });
}

// Clearing the flag is enough to stop the comparison; the held copies stay until begin replaces
// them. The lock is released before changed, which needs it again.
void CompareCommands::end()
{
    {
        std::lock_guard<std::mutex> lock(shared->lock);
        shared->active = false;
        shared->playing = Side::A;
    }
    service.endComparing();
    changed();
}

// ---------------------------------------------------------------------------
// Switching

void CompareCommands::toggle()
{
    if (comparing())
        play(other(playing()));
}

void CompareCommands::play(Side side)
{
    // A Save takes A's copy from what plays once it has stored it.
    if (saving)
        return;
    if (!switchTo(side))
        host.showError("Failed to switch the compared preset");
}

// Queues the swap and returns whether the task was queued; if not, `then` is not called. Whether
// the swap worked is told to `then`, on the worker and after the lock is released, so it may use
// the lock itself. It also gets true when the side was playing already.
bool CompareCommands::switchTo(Side side, std::function<void(bool)> then)
{
    if (!comparing())
        return false;
    auto state = shared;
    const auto started = service.startQuickTask(
        [this, state, side, then](VelorixEditorService::Task&)
        {
            Result result = Result::success();
            {
                std::lock_guard<std::mutex> lock(state->lock);
                // Checked again under the lock, because the comparison may have ended or another
                // switch may have run while this task waited.
                if (state->active && state->playing != side)
                {
                    // What played keeps its edits in its copy.
                    const auto away = state->playing;
                    // Has to come before playPreset, which replaces the preset read here. Going
                    // from A to B, held[0] takes what plays now, and then held[1] is played.
                    state->held[index(away)] = service.holdCurrentPreset();
                    state->playing = side;
                    result = service.playPreset(state->held[index(side)]);
                    // On a refusal the state names the old side again, so that presetOf and the
                    // status text do not claim a side that never began to play.
                    if (!result.ok)
                        state->playing = away;
                    else
                        log(Info, "Compare: %s plays", letter(side));
                }
            }
            host.runOnMessageThread([this] { changed(); });
            if (then)
                then(result.ok);
            return result;
        },
        {});
    return started.ok;
}

// ---------------------------------------------------------------------------
// Saving and leaving

void CompareCommands::save()
{
    if (!comparing() || saving)
        return;
    Source source;
    {
        std::lock_guard<std::mutex> lock(shared->lock);
        source = shared->sources[0];
    }
    // An A from a file is written back to that file, while any other A is stored on the unit.
    if (source.kind == Source::Kind::File)
        saveAToFile();
    else
        saveA();
}

// Works in a chain: switch to A, store it, read it back, clear `saving`. The service stores
// whatever plays, so A has to play first even when the player is listening to B.
void CompareCommands::saveA()
{
    int slot = -1;
    {
        std::lock_guard<std::mutex> lock(shared->lock);
        const auto& source = shared->sources[0];
        // Names a slot just when A comes from one the unit is not on. With the unit on slot 2, an
        // A from slot 7 gives 7, while an A from slot 2 or the current preset gives -1.
        slot = source.kind == Source::Kind::Slot && source.slot != shared->unitSlot ? source.slot : -1;
    }
    saving = true;
    auto state = shared;
    // After the store the unit plays the stored A, which is read again with
    // its cabinet's samples and becomes A's copy.
    auto saved = [this, state]
    {
        service.startQuickTask(
            [this, state](VelorixEditorService::Task&)
            {
                auto result = service.readCurrentCabinetSamples();
                {
                    std::lock_guard<std::mutex> lock(state->lock);
                    state->held[0] = service.holdCurrentPreset();
                    // The store may have left the unit on another slot. It is noted before
                    // `saving` is cleared, or the next index notice would look like a foreign
                    // change and end the comparison.
                    state->unitSlot = service.getCurrentPresetIndex();
                    state->playing = Side::A;
                }
                host.runOnMessageThread(
                    [this]
                    {
                        // Cleared on the message thread, where the commands test it, and together
                        // with the refresh that was held back during the save.
                        saving = false;
                        changed();
                    });
                return result;
            },
            {});
    };
    const bool queued = switchTo(Side::A,
                                 [this, slot, saved](bool ok)
                                 {
                                     // Once the store has started, clearing `saving` is left to
                                     // `saved`, so this path returns without touching it.
                                     if (ok && service.saveCurrentPresetToLocation(slot, std::nullopt, saved).ok)
                                         return;
                                     host.showError("Failed to save preset");
                                     host.runOnMessageThread([this] { saving = false; });
                                 });
    if (!queued)
    {
        saving = false;
        host.showError("Failed to save preset");
    }
}

void CompareCommands::saveAToFile()
{
    juce::File file;
    {
        std::lock_guard<std::mutex> lock(shared->lock);
        file = shared->sources[0].file;
    }
    // Includes the edits made while A plays, so no switch is needed and B may go on playing.
    const auto preset = presetOf(Side::A);
    VelorixData::Preset onFile;
    int32_t fileIndex = 0;
    // Read for the index in the file's header, which the new file is to keep; the preset read
    // along with it is not used.
    LibraryCommands::readPreset(file, onFile, fileIndex);
    if (!host.writeExport(file, preset, writePresetFile, "Failed to save preset", fileIndex))
        return;
    log(Info, "Compare: A saved to %s", file.getFullPathName().toRawUTF8());
    {
        std::lock_guard<std::mutex> lock(shared->lock);
        shared->held[0].modified = shared->held[0].cabinetModified = false;
    }
    changed();
}

// Ends the comparison with a switch back to A. `done` runs after end on the message thread, or at
// once when nothing is compared. It does not run during a save, nor when the switch cannot be
// queued, in which case the comparison goes on.
void CompareCommands::leave(std::function<void()> done)
{
    if (saving)
        return;
    if (!comparing())
    {
        if (done)
            done();
        return;
    }
    bool foreign = false;
    {
        std::lock_guard<std::mutex> lock(shared->lock);
        const auto& source = shared->sources[0];
        // With the unit on slot 2, an A from a file or from slot 7 is foreign, while one from slot
        // 2 or the current preset is not.
        foreign =
            source.kind == Source::Kind::File || (source.kind == Source::Kind::Slot && source.slot != shared->unitSlot);
    }
    const bool queued = switchTo(Side::A,
                                 [this, foreign, done](bool ok)
                                 {
                                     if (!ok)
                                         host.showError("Failed to leave the comparison");
                                     // An A from elsewhere is not what the unit's slot stores:
                                     // it stays as an unsaved edit of the slot.
                                     if (ok && foreign)
                                     {
                                         // The modified mark travels with the held copy, so the
                                         // preset is taken out, marked and played again. This runs
                                         // after the switch, when the service's current preset is
                                         // A.
                                         auto held = service.holdCurrentPreset();
                                         held.modified = true;
                                         service.playPreset(held);
                                     }
                                     // Also reached after a failed switch: the error is shown, and
                                     // the comparison ends all the same.
                                     host.runOnMessageThread(
                                         [this, done]
                                         {
                                             log(Info, "Compare: left, A plays");
                                             end();
                                             if (done)
                                                 done();
                                         });
                                 });
    if (!queued)
        host.showError("Failed to leave the comparison");
}

// ---------------------------------------------------------------------------
// Copying differences

void CompareCommands::copyParameters(Side from, Side to, const std::vector<int32_t>& ids)
{
    if (!comparing() || saving || from == to || ids.empty())
        return;
    const auto source = presetOf(from);
    // The same values in two forms: `changes` has them by id and converted, for the model, and
    // `raw` by their key in the preset's params and as stored, for a held copy. The slot of a
    // ParameterInfo is that key, not a preset slot.
    std::vector<std::pair<int32_t, double>> changes;
    std::vector<std::pair<uint32_t, float>> raw;
    bool takesCabinet = false;
    for (const auto id : ids)
    {
        ParameterInfo info;
        // An id that the model does not know, or that the source has no value for, is skipped, and
        // the rest are still copied.
        if (!model.getInfo(id, info))
            continue;
        const auto found = source.params.find(uint32_t(info.slot));
        if (found == source.params.end())
            continue;
        raw.emplace_back(uint32_t(info.slot), found->second);
        changes.emplace_back(id, toParameterValue(found->second, info.kind, info.scale).value);
        // Copying the cabinet choice takes the source's samples along unless the choice is a fixed
        // one; with the choice alone the target would keep its own samples.
        takesCabinet = takesCabinet || (id == ParameterId::cabinetChoice &&
                                        !VelorixParamMap::isFixedCabinetChoice(int32_t(found->second)));
    }
    if (changes.empty())
        return;
    if (to == playing())
    {
        // Through the model, so that the copy is one step of the history.
        if (takesCabinet && source.cabinet && !service.setCurrentCabinetData(*source.cabinet).ok)
            host.showError("Failed to set cabinet data");
        // Reached even when the cabinet data could not be set, so the parameters are copied in any
        // case.
        model.setValues(changes);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(shared->lock);
        // This side is not playing, so the edit goes into its held copy and is heard at the next
        // switch to it.
        auto& held = shared->held[index(to)];
        for (const auto& [slot, value] : raw)
            held.preset.params[slot] = value;
        if (takesCabinet && source.cabinet)
        {
            held.preset.cabinet = source.cabinet;
            // The samples came with the source, so they count as read, and as changed because they
            // differ from where this side was loaded.
            held.cabinetRead = true;
            held.cabinetModified = true;
        }
        held.modified = true;
    }
    changed();
}
} // namespace Velorix

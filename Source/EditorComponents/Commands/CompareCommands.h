#pragma once

#include "CommandHost.h"
#include "CompareSource.h"
#include "CompareView.h"
#include "LibraryCommands.h"
#include "ParameterModel.h"
#include "PresetCommands.h"
#include "VelorixData.h"
#include "VelorixEditorService.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Velorix
{
// Comparing two presets on the unit: A and B are each the current preset
// with its unsaved edits, a slot's stored preset or a preset file. One plays
// on the unit's working copy at a time; a switch sends only what differs,
// and keeps the edits made to the side that played in that side's copy.
// The unit stores nothing until a Save, which stores A into its slot (or its
// file) with A playing. Leaving plays A again as it was.
//
// The undo history belongs to the preset that plays: it is cleared at every
// switch, so an undo never reaches into the other side.
//
// Message thread, apart from the switch itself, which runs as a task on the
// service's worker so that it sees every edit sent before it.
class CompareCommands : public CompareView::Handler, private ParameterModel::Listener
{
public:
    using Side = CompareSide;
    using Source = CompareSource;

    static constexpr const char* title = "Compare";

    // The model, host, preset and library commands must outlive these.
    CompareCommands(ParameterModel& model, CommandHost& host, PresetCommands& presets, LibraryCommands& library);
    ~CompareCommands() override;

    CompareCommands(const CompareCommands&) = delete;
    CompareCommands& operator=(const CompareCommands&) = delete;

    // Reads A and B, then plays A; `ready` runs once both are held. Refused,
    // with a message, in library mode, without a ready unit or while
    // comparing already.
    void start(const Source& a, const Source& b, std::function<void()> ready = {}) override;
    bool comparing() const override;
    Side playing() const override;
    // Plays the other side (the A/B key).
    void toggle() override;
    void play(Side side);
    // A side's preset as it stands now: the service's current preset for the
    // side that plays, else its held copy.
    VelorixData::Preset presetOf(Side side) const override;
    bool isModified(Side side) const override;
    // "A: Clean Chorus" for the side that plays; empty when not comparing.
    juce::String statusText() const;
    // Stores A with its edits: into its slot with A playing (a switch back
    // first), or into its file. B is left as it is.
    void save();
    // Plays A as it was and ends the comparison; `done` runs once A plays.
    // An A that is not the unit's own preset (a file, another slot) is left
    // as an unsaved edit of the slot the unit plays.
    void leave(std::function<void()> done = {}) override;

    // Copies into `to` the values of `ids` as `from` holds them: one undo
    // step through the model when `to` plays, else into its held copy (which
    // the history does not reach). The cabinet choice takes the preset's own
    // cabinet along.
    void copyParameters(Side from, Side to, const std::vector<int32_t>& ids) override;

    // Opens the compare view.
    void openView();

    // --- What the view picks from ---
    VelorixParamMap parameterNames() const override;
    juce::StringArray slotNames() const override;
    int currentSlot() const override;
    std::vector<std::pair<juce::String, juce::File>> libraryPresets() const override;

    // Told when the comparison starts, ends, switches or a held copy
    // changes (message thread).
    std::function<void()> onChange;

private:
    struct Shared
    {
        mutable std::mutex lock;
        VelorixEditorService::HeldPreset held[2];
        Source sources[2];
        Side playing = Side::A;
        bool active = false;
        // The slot the unit plays while comparing.
        int unitSlot = -1;
    };
    using HeldCallback = std::function<void(VelorixEditorService::HeldPreset)>;

    void modelUpdated(const PendingUpdates& changes) override;
    // Reads a side's preset; `then` runs on the message thread.
    void fetch(const Source& source, HeldCallback then);
    void begin(const Source& a, const Source& b, VelorixEditorService::HeldPreset heldA,
               VelorixEditorService::HeldPreset heldB, const std::function<void()>& ready);
    // Queues the switch to `side` on the worker; `then` runs on the worker
    // once the switch is queued (false when it could not be).
    bool switchTo(Side side, std::function<void(bool)> then = {});
    void saveA();
    void saveAToFile();
    // Keeps the unsaved edits of the side that does not play, as the
    // edits the unit dropped are kept, when the comparison ends by itself.
    void keepHeldEdits(int slot);
    void end();
    void changed();
    static int index(Side side) { return int(side); }

    ParameterModel& model;
    VelorixEditorService& service;
    CommandHost& host;
    PresetCommands& presets;
    LibraryCommands& library;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    bool saving = false;
};
} // namespace Velorix

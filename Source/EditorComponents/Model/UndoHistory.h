#pragma once

#include "VelorixEditorService.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Velorix
{
// The edits of the current preset (and the global settings) that can be
// taken back, as steps of parameter changes. A change recorded while a step
// is open (a drag, a paste) joins it; any other change is a step of its
// own. A new step clears what was undone. Message thread only.
class UndoHistory
{
public:
    struct Change
    {
        int32_t id = 0;
        double before = 0.0;
        double after = 0.0;
        // For a cabinet choice: what it replaced, to put back on undo.
        std::shared_ptr<VelorixEditorService::ReplacedCabinet> replacedCabinet;
    };
    using Step = std::vector<Change>;

    // The most steps kept; the oldest go first.
    static constexpr size_t maximumSteps = 200;

    // Brackets changes that make one step; brackets may nest.
    void beginStep();
    void endStep();

    // Records that `id` went from `before` to `after`. Within one step an id
    // keeps its first `before` and its latest `after`; a step that ends up
    // changing nothing is dropped.
    void record(int32_t id, double before, double after,
                std::shared_ptr<VelorixEditorService::ReplacedCabinet> replacedCabinet = nullptr);

    bool canUndo() const { return !done.empty(); }
    bool canRedo() const { return !undone.empty(); }
    // The step to take back (apply each change's `before`), none when there
    // is nothing to undo; it moves to the redo side.
    std::optional<Step> undo();
    // The step to apply again (each change's `after`).
    std::optional<Step> redo();

    void clear();

private:
    void closeStep();
    // Moves the last step of `from` to `to` and returns it; none when `from` is empty.
    static std::optional<Step> moveLastStep(std::vector<Step>& from, std::vector<Step>& to);

    std::vector<Step> done;
    std::vector<Step> undone;
    Step open;
    int depth = 0;
};
} // namespace Velorix

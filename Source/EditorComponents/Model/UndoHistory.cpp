#include "UndoHistory.h"

#include <algorithm>

namespace Velorix
{
void UndoHistory::beginStep()
{
    ++depth;
}

void UndoHistory::endStep()
{
    if (depth == 0)
        return;
    if (--depth == 0)
        closeStep();
}

void UndoHistory::record(int32_t id, double before, double after,
                         std::shared_ptr<VelorixEditorService::ReplacedCabinet> replacedCabinet)
{
    const auto same = std::find_if(open.begin(), open.end(), [id](const Change& change) { return change.id == id; });
    if (same != open.end())
        same->after = after;
    else
        open.push_back({id, before, after, std::move(replacedCabinet)});
    if (depth == 0)
        closeStep();
}

void UndoHistory::closeStep()
{
    Step step;
    step.swap(open);
    step.erase(std::remove_if(step.begin(), step.end(),
                              [](const Change& change) { return change.before == change.after; }),
               step.end());
    if (step.empty())
        return;
    undone.clear();
    done.push_back(std::move(step));
    if (done.size() > maximumSteps)
        done.erase(done.begin());
}

std::optional<UndoHistory::Step> UndoHistory::undo()
{
    return moveLastStep(done, undone);
}

std::optional<UndoHistory::Step> UndoHistory::redo()
{
    return moveLastStep(undone, done);
}

std::optional<UndoHistory::Step> UndoHistory::moveLastStep(std::vector<Step>& from, std::vector<Step>& to)
{
    if (from.empty())
        return std::nullopt;
    auto step = std::move(from.back());
    from.pop_back();
    to.push_back(step);
    return step;
}

void UndoHistory::clear()
{
    done.clear();
    undone.clear();
    open.clear();
    depth = 0;
}
} // namespace Velorix

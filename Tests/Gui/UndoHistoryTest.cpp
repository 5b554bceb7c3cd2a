/*
 * Records value changes in an undo history and reads the steps back through undo and redo,
 * comparing ids and before and after values. One test walks a single history through grouping,
 * undo, redo and clearing, so its checks depend on the calls before them; the other overfills a
 * history.
 */
#include "UndoHistory.h"

#include <gtest/gtest.h>


using namespace Velorix;

namespace
{
constexpr int32_t gainId = 3;
constexpr int32_t bassId = 4;

std::vector<int32_t> idsOf(const UndoHistory::Step& step)
{
    std::vector<int32_t> ids;
    for (const auto& change : step)
        ids.push_back(change.id);
    return ids;
}
} // namespace

TEST(UndoHistoryTest, StepsGroupUndoRedoAndANewStepClearsRedo)
{
    UndoHistory history;
    EXPECT_FALSE(history.undo());

    // A drag: one step, the first value before and the last after.
    history.beginStep();
    history.record(gainId, 1.0, 2.0);
    history.record(gainId, 2.0, 3.0);
    history.endStep();
    // A paste: several ids, one step; a nested bracket does not close it.
    history.beginStep();
    history.beginStep();
    history.record(gainId, 3.0, 5.0);
    history.endStep();
    history.record(bassId, 0.0, 1.0);
    history.endStep();
    // A change back to where it started is no step.
    history.beginStep();
    history.record(bassId, 1.0, 4.0);
    history.record(bassId, 4.0, 1.0);
    history.endStep();

    // Undo hands back the newest step first. Getting the paste here shows that the bass change 1
    // to 4 to 1 left nothing behind.
    auto paste = history.undo();
    ASSERT_TRUE(paste);
    EXPECT_EQ(idsOf(*paste), (std::vector<int32_t>{gainId, bassId}));
    auto drag = history.undo();
    ASSERT_TRUE(drag);
    ASSERT_EQ(drag->size(), 1u);
    EXPECT_EQ(drag->front().before, 1.0);
    EXPECT_EQ(drag->front().after, 3.0);
    EXPECT_FALSE(history.canUndo());

    // Redo returns the step undone last, the drag, so the paste is still waiting to be redone.
    auto again = history.redo();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->front().after, 3.0);
    EXPECT_TRUE(history.canRedo());
    // Recorded outside a bracket, this change forms a step by itself.
    history.record(bassId, 0.0, 2.0);
    EXPECT_FALSE(history.canRedo()) << "a new step drops what was undone";

    history.clear();
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

TEST(UndoHistoryTest, KeepsOnlyTheNewestSteps)
{
    UndoHistory history;
    for (size_t i = 0; i < UndoHistory::maximumSteps + 5; ++i)
        history.record(gainId, double(i), double(i + 1));
    size_t steps = 0;
    std::optional<UndoHistory::Step> last;
    while (auto step = history.undo())
    {
        last = step;
        ++steps;
    }
    EXPECT_EQ(steps, UndoHistory::maximumSteps);
    ASSERT_TRUE(last);
    // The five oldest steps, with before values 0 to 4, were dropped, so the last undo reaches 5.
    EXPECT_EQ(last->front().before, 5.0);
}


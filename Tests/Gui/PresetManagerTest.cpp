/*
 * Tests the reordering of presets at two levels: PresetArrangement by itself, driven through
 * click, hover and drop, and PresetManagerDialog, driven through its layout and synthetic mouse
 * events. A drag in the model takes two calls, hover to set the target and drop to carry the move
 * out, and the tests select cells first because the selection is what moves. Order checks compare
 * getToOrder with the identity order, so a move shows as entries out of place. Each test builds
 * its own arrangement or dialog, so none depends on another.
 */
#include "LayoutProperties.h"
#include "PresetArrangement.h"
#include "PresetManagerDialog.h"
#include "SyntheticMouse.h"

#include <gtest/gtest.h>

using namespace Velorix;

namespace
{
// 128 named presets, entry k holding slot k.
PresetArrangement namedArrangement(int count = 128)
{
    PresetArrangement arrangement;
    arrangement.setSize(count);
    for (int k = 0; k < count; ++k)
        arrangement.setEntry(k, juce::String(k).paddedLeft('0', 3), "P" + juce::String(k), SlotLook::Named);
    return arrangement;
}

// Scans the cells in ascending order, so the result is sorted whatever the order of the clicks: 7
// followed by shift and 5 gives 5, 6, 7.
std::vector<int> selection(const PresetArrangement& arrangement)
{
    std::vector<int> cells;
    for (int k = 0; k < arrangement.size(); ++k)
        if (arrangement.isSelected(k))
            cells.push_back(k);
    return cells;
}

// The order in which entry k is k: what getToOrder gives while nothing has moved, and again once
// the drops are undone.
std::vector<int> identity(int count)
{
    std::vector<int> order;
    for (int k = 0; k < count; ++k)
        order.push_back(k);
    return order;
}

// Drags the selection from cell `from` and drops it on cell `onto`.
bool dragAndDrop(PresetArrangement& arrangement, int from, int onto)
{
    // hover takes the target first and the dragged cell second, the reverse of this helper's
    // parameters. The result of drop says whether the order changed.
    arrangement.hover(onto, from);
    return arrangement.drop();
}

// The dialog on 128 named presets.
std::unique_ptr<PresetManagerDialog> namedDialog()
{
    juce::StringArray numbers, names;
    for (int k = 0; k < 128; ++k)
    {
        numbers.add(juce::String(k).paddedLeft('0', 3));
        names.add("P" + juce::String(k));
    }
    // The three lists run in parallel, one entry per slot, so all are made 128 long.
    return std::make_unique<PresetManagerDialog>(numbers, names, std::vector<SlotLook>(128, SlotLook::Named));
}

struct Click
{
    int cell;
    bool shift;
    bool ctrl;
};

// One row of the click table. The clicks are replayed in order on a fresh arrangement, then the
// sorted selection and the anchor are compared.
struct SelectionCase
{
    const char* name;
    std::vector<Click> clicks;
    std::vector<int> selected;
    int anchor;
};
} // namespace

TEST(PresetManagerTest, ClicksSelectCellsAsTheModifiersSay)
{
    // Shift selects from the anchor to the clicked cell and moves the anchor there: 4, then shift
    // and 7, leaves 4 to 7 selected with the anchor on 7. Removing a cell with ctrl is the click
    // that does not move the anchor, so after 2, ctrl 40 and ctrl 2 it is still 40.
    const std::vector<SelectionCase> cases = {
        {"plain click selects one cell", {{4, false, false}}, {4}, 4},
        {"plain click elsewhere replaces it", {{4, false, false}, {9, false, false}}, {9}, 9},
        {"shift adds the run from the anchor", {{4, false, false}, {7, true, false}}, {4, 5, 6, 7}, 7},
        {"shift runs backwards too", {{7, false, false}, {5, true, false}}, {5, 6, 7}, 5},
        {"shift without an anchor selects the cell", {{3, true, false}}, {3}, 3},
        {"ctrl adds a cell", {{2, false, false}, {40, false, true}}, {2, 40}, 40},
        {"ctrl removing a cell keeps the anchor", {{2, false, false}, {40, false, true}, {2, false, true}}, {40}, 40},
        {"plain click on a selected cell keeps the others",
         {{2, false, false}, {3, false, true}, {2, false, false}},
         {2, 3},
         2},
        {"ctrl+shift adds a run", {{10, false, false}, {12, true, true}}, {10, 11, 12}, 12},
    };
    for (const auto& c : cases)
    {
        auto arrangement = namedArrangement();
        for (const auto& click : c.clicks)
            arrangement.click(click.cell, click.shift, click.ctrl);
        EXPECT_EQ(selection(arrangement), c.selected) << c.name;
        EXPECT_EQ(arrangement.getAnchor(), c.anchor) << c.name;
    }
}

TEST(PresetManagerTest, DraggingCellZeroOntoFiveShiftsTheOthersUp)
{
    auto arrangement = namedArrangement();
    arrangement.click(0, false, false);
    arrangement.hover(5, 0);
    EXPECT_TRUE(arrangement.isHighlighted(5));
    EXPECT_FALSE(arrangement.isHighlighted(4));
    ASSERT_TRUE(arrangement.drop());

    // The target index counts in the order without the dragged entry, so the erase comes before
    // the insert: 1, 2, 3, 4, 5, 0, 6 and so on.
    auto expected = identity(128);
    expected.erase(expected.begin());
    expected.insert(expected.begin() + 5, 0);
    EXPECT_EQ(arrangement.getToOrder(), expected);
    EXPECT_EQ(arrangement.getFromOrder(), identity(128));
    // The mark covers the whole span between source and target, since the five entries that made
    // room sit in new cells too. From cell 6 on each entry is where it was.
    for (int k = 0; k < 128; ++k)
        EXPECT_EQ(arrangement.isMoved(k), k <= 5) << k;
    // The selection travels with the entry, from cell 0 to cell 5.
    EXPECT_EQ(selection(arrangement), std::vector<int>({5}));
    EXPECT_FALSE(arrangement.isHighlighted(5));
}

TEST(PresetManagerTest, HighlightRunIsClampedToTheGrid)
{
    auto arrangement = namedArrangement();
    arrangement.click(0, false, false);
    arrangement.click(2, true, false);
    // Three cells dragged by their first onto the last cell end in 125-127.
    ASSERT_TRUE(dragAndDrop(arrangement, 0, 127));
    const auto order = arrangement.getToOrder();
    // A run of three starting at 127 would reach 129, so its start is pulled back to 125.
    EXPECT_EQ(std::vector<int>(order.end() - 3, order.end()), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(order[0], 3);

    // Dragged by their last cell onto cell 1: the run would start at -1.
    auto other = namedArrangement();
    other.click(10, false, false);
    other.click(12, true, false);
    // The dragged cell keeps its place within the run. 12 is the third of 10 to 12, so target 1
    // asks for a start of 1 - 2 = -1, which is raised to 0.
    other.hover(1, 12);
    EXPECT_TRUE(other.isHighlighted(0) && other.isHighlighted(1) && other.isHighlighted(2));
    EXPECT_FALSE(other.isHighlighted(3));

    // Hovering over the dragged cell itself highlights nothing.
    other.hover(12, 12);
    for (int k = 0; k < 128; ++k)
        EXPECT_FALSE(other.isHighlighted(k));
}

TEST(PresetManagerTest, ADropThatChangesNothingLeavesTheHistoryAlone)
{
    auto arrangement = namedArrangement();
    arrangement.click(0, false, false);
    arrangement.click(1, true, false);
    // Dragged by cell 1 onto cell 0: the run starts at 0, where it is.
    EXPECT_FALSE(dragAndDrop(arrangement, 1, 0));
    EXPECT_EQ(arrangement.getToOrder(), identity(128));
    EXPECT_FALSE(arrangement.canUndo());
    for (int k = 0; k < 128; ++k)
        EXPECT_FALSE(arrangement.isMoved(k) || arrangement.isHighlighted(k));
}

TEST(PresetManagerTest, UndoAndRedoStepThroughTheDrops)
{
    auto arrangement = namedArrangement();
    EXPECT_FALSE(arrangement.canUndo());
    EXPECT_FALSE(arrangement.canRedo());
    arrangement.click(0, false, false);
    ASSERT_TRUE(dragAndDrop(arrangement, 0, 5));
    const auto afterDrop = arrangement.getToOrder();

    // A history step holds the selection as well as the order, and the click is no step of its
    // own, so one undo goes back past both.
    arrangement.undo();
    EXPECT_EQ(arrangement.getToOrder(), identity(128));
    EXPECT_TRUE(selection(arrangement).empty()) << "the opening state had nothing selected";
    EXPECT_FALSE(arrangement.isMoved(0));
    EXPECT_FALSE(arrangement.canUndo());

    arrangement.redo();
    EXPECT_EQ(arrangement.getToOrder(), afterDrop);
    EXPECT_TRUE(arrangement.isMoved(5));
    EXPECT_FALSE(arrangement.canRedo());

    // A new drop after an undo discards the redo step.
    arrangement.undo();
    arrangement.click(100, false, false);
    ASSERT_TRUE(dragAndDrop(arrangement, 100, 90));
    EXPECT_FALSE(arrangement.canRedo());
    // With no redo step left the call must change nothing, so entry 100 stays at index 90.
    arrangement.redo();
    EXPECT_EQ(arrangement.getToOrder()[90], 100);
    // The second drop was made from the undone state, so a single undo reaches the identity order.
    arrangement.undo();
    EXPECT_EQ(arrangement.getToOrder(), identity(128));
}

TEST(PresetManagerTest, CellTextsFollowTheDisplayState)
{
    PresetArrangement arrangement;
    arrangement.setSize(3);
    arrangement.setEntry(0, "000", "Clean", SlotLook::Named);
    arrangement.setEntry(1, "001", "Lead", SlotLook::Loading);
    arrangement.setEntry(2, "002", "", SlotLook::Empty);
    // The look decides what follows the number. Loading hides the name "Lead", and Empty has no
    // space before its dash.
    EXPECT_EQ(arrangement.textFor(0), "000 - Clean");
    EXPECT_EQ(arrangement.textFor(1), "001 - (Refreshing...)");
    EXPECT_EQ(arrangement.textFor(2), "002- (Empty)");
}

TEST(PresetManagerTest, DialogLaysOutTheGridAndButtons)
{
    auto owned = namedDialog();
    auto& dialog = *owned;
    auto& list = dialog.getList();
    using Testing::partOf;
    Testing::expectDialogLayout(dialog, {partOf(list, "list")},
                                {partOf(dialog.getUndoButton(), "undo"), partOf(dialog.getRedoButton(), "redo"),
                                 partOf(dialog.getSaveButton(), "save"), partOf(dialog.getCancelButton(), "cancel")});
    // The whole grid shows inside its one-pixel outline, centred in the dialog.
    EXPECT_EQ(list.getWidth(), PresetManagerList::columns * PresetManagerList::columnWidth + 2);
    EXPECT_EQ(list.getHeight(), PresetManagerList::rowsPerColumn * PresetManagerList::rowHeight + 2);
    EXPECT_EQ(list.getX(), dialog.getWidth() - list.getRight());
    EXPECT_EQ(list.getHeader().getNumColumns(true), 4);
    // Cell k lies in column k / 32, row k % 32; column 1 holds slots 0 to 31.
    EXPECT_EQ(list.cellAt({1 + 5, 1 + 3}), 0);
    // Points count from the list's corner, outline included. Cells are 150 wide and 20 high, so y
    // = 1 + 31 * 20 + 3 = 624 falls in row 31.
    EXPECT_EQ(list.cellAt({1 + 5, 1 + 31 * 20 + 3}), 31);
    EXPECT_EQ(list.cellAt({1 + 150 + 5, 1 + 3}), 32);
    EXPECT_EQ(list.cellAt({1 + 3 * 150 + 5, 1 + 31 * 20 + 3}), 127);
    EXPECT_EQ(list.getArrangement().textFor(0), "000 - P0");
}

// The grid has no menu: the right button neither selects cells nor drags
// them.
TEST(PresetManagerTest, RightButtonLeavesSelectionAndArrangementAlone)
{
    auto dialog = namedDialog();
    auto& list = dialog->getList();
    SyntheticMouse mouse(*dialog);
    const auto right = juce::ModifierKeys::rightButtonModifier;
    // The middle of a cell, in the dialog's coordinates (the list has a
    // one-pixel outline).
    const auto centreOf = [&list](int cell)
    {
        // For cell 37 the column is 37 / 32 = 1 and the row 37 % 32 = 5, which puts the point 211
        // pixels right of the list's corner and 111 below it.
        const int column = cell / PresetManagerList::rowsPerColumn;
        const int row = cell % PresetManagerList::rowsPerColumn;
        return list.getPosition() + juce::Point<int>(1 + column * PresetManagerList::columnWidth + 60,
                                                     1 + row * PresetManagerList::rowHeight + 10);
    };
    // The left click gives the right button a selection it could disturb.
    mouse.click(centreOf(2));
    ASSERT_EQ(selection(list.getArrangement()), std::vector<int>{2});

    mouse.pause();
    mouse.click(centreOf(5), right);
    EXPECT_EQ(selection(list.getArrangement()), std::vector<int>{2}) << "right-click on another cell";

    mouse.pause();
    mouse.press(centreOf(2), right);
    mouse.moveTo(centreOf(2) + juce::Point<int>(0, 30), right);
    mouse.moveTo(centreOf(9), right);
    // Checked while the button is still down, because the release would end a drag and hide it.
    EXPECT_FALSE(dialog->isDragAndDropActive()) << "right-drag from the selected cell";
    mouse.release(centreOf(9));
    EXPECT_EQ(selection(list.getArrangement()), std::vector<int>{2});
    EXPECT_EQ(dialog->getToOrder(), identity(128));
}

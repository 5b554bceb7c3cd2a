/*
 * Drives a preset list with synthetic mouse clicks and key presses, and compares what it reports,
 * shows and paints with fixed expectations. The fixture fills eight named rows, and the list
 * reports to a handler that logs callbacks as strings, so one vector comparison covers kind, row
 * and order. Because the list and its editor update asynchronously, a test pumps the message loop
 * between an action and a check that depends on it. Clicks use pixel positions computed from the
 * row height, which assumes an unscrolled list without a visible header.
 */
#include "MessagePump.h"
#include "InPlaceNameEditor.h"
#include "PresetList.h"
#include "SyntheticMouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velorix;

namespace
{
// Turns callbacks into strings such as "selected 4" or "renamed 1 Lead", appended in the order
// they arrive.
class ListEvents : public PresetList::Handler
{
public:
    void presetSelected(int row) override { events.push_back("selected " + std::to_string(row)); }
    void presetRenamed(int row, const juce::String& newName) override
    {
        events.push_back("renamed " + std::to_string(row) + " " + newName.toStdString());
    }
    void presetMenuRequested(int row) override { events.push_back("menu " + std::to_string(row)); }
    void presetRenameRequested(int row) override
    {
        // Logged before the editor is opened, so the request precedes whatever beginRename may
        // cause. The row must be a valid index, since getRows is indexed with it unchecked.
        events.push_back("rename? " + std::to_string(row));
        // As the edit page does for a valid entry.
        if (list != nullptr)
            list->beginRename(row, list->getRows()[size_t(row)].name);
    }

    std::vector<std::string> events;
    // While this is null a rename request is only logged and no editor opens; a test that wants
    // the editor points it at the fixture's list.
    PresetList* list = nullptr;
};

class PresetListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Eight rows of 24 pixels take 192 of the 541 pixels, so the rows lie in view without
        // scrolling and the cell positions below hold.
        list.setBounds(0, 0, 162, 541);
        list.setRowCount(8);
        // Rows count from 0 but their texts from 1: row 0 shows "001" and "Preset 1".
        for (int row = 0; row < 8; ++row)
            list.setRow(row, juce::String(row + 1).paddedLeft('0', 3), "Preset " + juce::String(row + 1),
                        SlotLook::Named);
        pump();
    }

    // Runs the message loop: the list's update and the editor's messages are asynchronous.
    static void pump() { Testing::pumpMessages(100); }

    // The middle of a 24-pixel row: row 4 gives y = 4 * 24 + 12 = 108. An x of 15 falls in the
    // 31-pixel number column, and 80 in the name column after it.
    static juce::Point<int> numberCell(int row) { return {15, row * 24 + 12}; }
    static juce::Point<int> nameCell(int row) { return {80, row * 24 + 12}; }

    InPlaceNameEditor* editorOfRow(int row) const
    {
        // The cast gives null both for a cell without a component and for one holding another
        // kind, so null means that no rename editor is in the row.
        return dynamic_cast<InPlaceNameEditor*>(list.getCellComponent(PresetList::nameColumn, row));
    }

    // Sends the keys to the window's peer, which passes them to whatever has the keyboard focus:
    // the list or the open editor. The list must be in a window, or getPeer returns null.
    void type(const juce::String& text)
    {
        for (const auto character : text)
            list.getPeer()->handleKeyPress(juce::KeyPress(int(character), {}, character));
    }

    void press(int keyCode) { list.getPeer()->handleKeyPress(juce::KeyPress(keyCode)); }

    // The amount of ink in a painted cell, and its darkest stroke's opacity.
    struct Ink
    {
        double total = 0;
        int strongest = 0;
    };
    // Paints one cell onto a transparent image, so the alpha values come from paintCell alone.
    // Bold text raises the total because it covers more pixels; dimmed text lowers the strongest
    // alpha.
    Ink inkOfCell(int row, int column)
    {
        juce::Image picture(juce::Image::ARGB, 130, 24, true);
        {
            // The inner scope destroys the Graphics before the pixels are read, so its drawing is
            // finished by then.
            juce::Graphics g(picture);
            list.paintCell(g, row, column, 130, 24, false);
        }
        Ink ink;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const int alpha = picture.getPixelAt(x, y).getAlpha();
                ink.total += alpha;
                ink.strongest = std::max(ink.strongest, alpha);
            }
        return ink;
    }

    // Declared before the list, so it is constructed before the list receives it and destroyed
    // after the list.
    ListEvents handler;
    PresetList list{handler};
};
} // namespace

TEST_F(PresetListTest, RowsShowNumberAndNameByState)
{
    struct Case
    {
        SlotLook state;
        const char* name;
        bool dimmed;
    };
    // clang-format off
    const Case cases[] = {
        {SlotLook::Empty, "(Empty)", true},
        {SlotLook::Loading, "(Refreshing...)", true},
        {SlotLook::Named, "Clean", false},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // The stored name is "Clean" in each state, so a placeholder text can only come from the
        // state.
        list.setRow(2, "003", "Clean", c.state);
        EXPECT_EQ(list.cellText(2, PresetList::numberColumn), "003") << c.name;
        EXPECT_FALSE(list.cellDimmed(2, PresetList::numberColumn)) << c.name;
        EXPECT_EQ(list.cellText(2, PresetList::nameColumn), c.name) << c.name;
        EXPECT_EQ(list.cellDimmed(2, PresetList::nameColumn), c.dimmed) << c.name;
    }
    // Row 8 is the first past the end; it and -1 give an empty text.
    EXPECT_EQ(list.cellText(8, PresetList::nameColumn), "");
    EXPECT_EQ(list.cellText(-1, PresetList::numberColumn), "");
}

TEST_F(PresetListTest, CurrentRowIsBoldAndPlaceholdersDimmed)
{
    // The same text in different rows: only the row's state and being current differ.
    list.setRow(0, "001", "(Empty)", SlotLook::Named);
    list.setRow(1, "002", "(Empty)", SlotLook::Empty);
    list.setRow(2, "003", "(Empty)", SlotLook::Named);
    list.setCurrentRow(2);
    const auto plain = inkOfCell(0, PresetList::nameColumn);
    const auto dimmed = inkOfCell(1, PresetList::nameColumn);
    const auto bold = inkOfCell(2, PresetList::nameColumn);
    // Without ink in the plain cell, the dimmed check would pass with nothing drawn, as 0 is
    // within 8 of 0.
    ASSERT_GT(plain.total, 0);
    // Half opacity with some room for rounding: if the plain text reaches 255, values from 119 to
    // 135 pass.
    EXPECT_NEAR(dimmed.strongest, plain.strongest / 2, 8);
    EXPECT_GT(bold.total, plain.total * 1.15);
    EXPECT_EQ(inkOfCell(8, PresetList::nameColumn).total, 0) << "a row past the end is drawn";
}

TEST_F(PresetListTest, RowsPastTheEndAreIgnored)
{
    // A copy, so the calls below can't change what the rows are compared with.
    const auto before = list.getRows();
    list.setRow(8, "009", "Beyond", SlotLook::Named);
    list.setRow(-1, "000", "Before", SlotLook::Named);
    pump();
    ASSERT_EQ(list.getRows().size(), before.size());
    for (size_t row = 0; row < before.size(); ++row)
        EXPECT_EQ(list.getRows()[row].name, before[row].name);
    EXPECT_EQ(list.getNumRows(), 8);
}

TEST_F(PresetListTest, ColumnsFillTheWidthWithAHiddenHeader)
{
    // 128 rows of 24 pixels are 3072 high, far more than the 541 visible, which brings in the
    // vertical scroll bar.
    list.setRowCount(128);
    EXPECT_EQ(list.getHeaderHeight(), 0);
    EXPECT_EQ(list.getRowHeight(), 24);
    EXPECT_EQ(list.getViewport()->getHorizontalScrollBar().getSingleStepSize(), 20.0);
    EXPECT_EQ(list.getViewport()->getVerticalScrollBar().getSingleStepSize(), 24.0);
    // Returning to 162 checks that the name column shrinks again as well as grows.
    for (const int width : {162, 240, 162})
    {
        list.setSize(width, 541);
        auto& header = list.getHeader();
        EXPECT_EQ(header.getColumnWidth(PresetList::numberColumn), 31) << width;
        EXPECT_EQ(header.getColumnWidth(PresetList::nameColumn), list.getVisibleContentWidth() - 31) << width;
        EXPECT_LT(list.getVisibleContentWidth(), width) << "128 rows need the vertical scroll bar";
    }
}

TEST_F(PresetListTest, OnlyTheUsersSelectionIsReported)
{
    SyntheticMouse mouse(list);
    ASSERT_TRUE(mouse.takeKeyboard());
    // Selecting from code, including clearing with -1, must leave the handler's log empty.
    list.selectRow(2);
    EXPECT_TRUE(list.isRowSelected(2));
    list.selectRow(-1);
    EXPECT_EQ(list.getNumSelectedRows(), 0);
    list.selectRow(3);
    EXPECT_TRUE(handler.events.empty());

    struct Case
    {
        const char* what;
        std::function<void()> input;
        std::vector<std::string> events;
        int selectedAfter;
    };
    const auto rightButton = juce::ModifierKeys::rightButtonModifier;
    // A right-click only asks for the menu: the selection, and so the
    // preset, stays as it was.
    // clang-format off
    const Case cases[] = {
        {"click a row", [&] { mouse.click(numberCell(4)); }, {"selected 4"}, 4},
        {"click the selected row", [&] { mouse.click(nameCell(4)); }, {}, 4},
        {"right-click another row", [&] { mouse.click(nameCell(5), rightButton); }, {"menu 5"}, 4},
        {"right-click another number", [&] { mouse.click(numberCell(0), rightButton); }, {"menu 0"}, 4},
        {"right-click the selected row", [&] { mouse.click(numberCell(4), rightButton); }, {"menu 4"}, 4},
        {"double-click a number", [&] { mouse.doubleClick(numberCell(1)); }, {"selected 1"}, 1},
        {"arrow key", [&] { press(juce::KeyPress::downKey); }, {"selected 2"}, 2},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // The cases share one list and depend on their order: each starts from the selection the
        // one before left. The arrow key reaches row 2 only because the double-click selected row
        // 1. JUCE counts quick successive clicks as a double-click, so a pause separates the
        // cases.
        handler.events.clear();
        mouse.pause();
        c.input();
        EXPECT_EQ(handler.events, c.events) << c.what;
        EXPECT_EQ(list.getSelectedRow(), c.selectedAfter) << c.what;
    }

    // With nothing selected, a right-click selects nothing either.
    list.selectRow(-1);
    handler.events.clear();
    mouse.pause();
    mouse.click(nameCell(6), rightButton);
    EXPECT_EQ(handler.events, (std::vector<std::string>{"menu 6"}));
    EXPECT_EQ(list.getNumSelectedRows(), 0);
}

TEST_F(PresetListTest, RenameInPlaceReportsOnlyAReturn)
{
    SyntheticMouse mouse(list);
    // Lets the handler answer the rename request by opening the editor.
    handler.list = &list;
    ASSERT_TRUE(mouse.takeKeyboard());
    struct Case
    {
        const char* what;
        std::function<void()> end;
        std::vector<std::string> events;
    };
    // clang-format off
    const Case cases[] = {
        {"Return", [&] { type("Lead"); press(juce::KeyPress::returnKey); press(juce::KeyPress::returnKey); },
         {"renamed 1 Lead"}},
        {"Escape", [&] { type("Lead"); press(juce::KeyPress::escapeKey); }, {}},
        {"focus elsewhere", [&] { list.grabKeyboardFocus(); }, {}},
        {"click another row", [&] { mouse.click(nameCell(3)); }, {"selected 3"}},
        {"the page rewrites the row", [&] { list.setRow(1, "002", "Renamed elsewhere", SlotLook::Named); }, {}},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // A case may leave another row selected, as the click on row 3 does, so each starts again
        // from row 1.
        list.selectRow(1);
        mouse.pause();
        mouse.doubleClick(nameCell(1));
        pump();
        auto* editor = editorOfRow(1);
        ASSERT_NE(editor, nullptr) << c.what;
        EXPECT_EQ(list.getEditingRow(), 1);
        EXPECT_EQ(editor->getText(), list.getRows()[1].name) << c.what;
        EXPECT_TRUE(editor->hasKeyboardFocus(false)) << c.what;
        // With the whole name highlighted, typing replaces it: "Lead" over "Preset 2" gives
        // "Lead", not a mixture.
        EXPECT_EQ(editor->getHighlightedRegion(), juce::Range<int>(0, editor->getTotalNumChars())) << c.what;

        // Drops the "rename? 1" entry from the double-click, leaving only what ending the edit
        // reports. The second Return in the first case must add nothing.
        handler.events.clear();
        c.end();
        pump();
        EXPECT_EQ(handler.events, c.events) << c.what;
        EXPECT_EQ(list.getEditingRow(), -1) << c.what;
        EXPECT_EQ(editorOfRow(1), nullptr) << c.what;
    }
}

TEST_F(PresetListTest, DoubleClickOnANameAsksToRename)
{
    // The handler's list stays null here, so the log ends with the request. The selection is
    // reported first.
    SyntheticMouse mouse(list);
    mouse.doubleClick(nameCell(6));
    EXPECT_EQ(handler.events, (std::vector<std::string>{"selected 6", "rename? 6"}));
}

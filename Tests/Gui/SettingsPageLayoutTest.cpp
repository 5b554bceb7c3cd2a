/*
 * Checks the rectangles that two settings page layouts compute, without building the pages
 * themselves. Each test walks a layout's rows and columns, compares each control with its own
 * caption or heading, and gathers the rectangles into a list of controls and a list of captions.
 * The shared check at the end then compares these across the whole page, which catches collisions
 * between neighbouring rows and columns that the checks within a row cannot see.
 */
#include "CCPageLayout.h"
#include "FootswitchPageLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Velorix;

namespace
{
// The name serves the failure messages; the checks use the bounds.
struct Part
{
    std::string name;
    juce::Rectangle<int> bounds;
};

// Lets a failed expectation name the part and its rectangle.
std::ostream& operator<<(std::ostream& out, const Part& part)
{
    return out << part.name << " " << part.bounds.toString();
}

const juce::Rectangle<int> page{0, 0, 1052, 677};

// Every part lies on the page; no two controls overlap, nor a control and a
// caption. Captions may overlap each other: "FOOTSWITCH" runs into the first
// column's heading.
void expectOnThePageAndApart(const std::vector<Part>& controls, const std::vector<Part>& captions)
{
    // Pointers in the list avoid copying both vectors.
    for (const auto* parts : {&controls, &captions})
        for (const auto& part : *parts)
            EXPECT_TRUE(page.contains(part.bounds)) << part;
    // Starting j after i takes each pair once and keeps a control from being compared with itself,
    // which would count as an overlap.
    for (size_t i = 0; i < controls.size(); ++i)
    {
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i].bounds.intersects(controls[j].bounds)) << controls[i] << " / " << controls[j];
        for (const auto& caption : captions)
            EXPECT_FALSE(controls[i].bounds.intersects(caption.bounds)) << controls[i] << " / " << caption;
    }
}

// A control reads as part of its caption's row when their middles are level.
void expectLevel(const Part& control, const Part& caption)
{
    // One pixel of slack is for integer halving: a height of 21 at y 10 has its middle at 20.5 but
    // reports 20.
    EXPECT_LE(std::abs(control.bounds.getCentreY() - caption.bounds.getCentreY()), 1) << control << " / " << caption;
}

// The counterpart for columns: the middles must agree across the page, again to within one pixel.
// It does not check that the control lies below the heading.
void expectUnder(const Part& control, const Part& heading)
{
    EXPECT_LE(std::abs(control.bounds.getCentreX() - heading.bounds.getCentreX()), 1) << control << " / " << heading;
}

// Row and column count from 0, so cell("menu", 2, 0) gives "menu 2/0".
std::string cell(const char* what, int row, int column)
{
    return std::string(what) + " " + std::to_string(row) + "/" + std::to_string(column);
}
} // namespace

TEST(CCPageLayout, RowsReadCaptionMenuMinusPlusAndNothingOverlaps)
{
    using namespace CCPageLayout;
    // The last column is one row short, so loops must ask for each column's count and not run to
    // maximumRows throughout.
    EXPECT_EQ(rowCount(0), maximumRows);
    EXPECT_EQ(rowCount(1), maximumRows);
    EXPECT_EQ(rowCount(2), maximumRows - 1);

    std::vector<Part> controls;
    std::vector<Part> captions{{"introduction", introduction}};
    for (int c = 0; c < columnCount; ++c)
        for (int r = 0; r < rowCount(c); ++r)
        {
            const Part caption{rows[c][r].caption, captionBounds(c, r)};
            const Part parts[] = {{caption.name + " menu", menuBounds(c, r)},
                                  {caption.name + " minus", minusBounds(c, r)},
                                  {caption.name + " plus", plusBounds(c, r)}};
            // Left to right: caption, menu, minus, plus.
            int left = caption.bounds.getRight();
            // The running edge starts at the caption's right and moves on with each part. Parts
            // may touch, since an equal edge passes, but may not overlap or change order.
            for (const auto& part : parts)
            {
                EXPECT_LE(left, part.bounds.getX()) << part;
                left = part.bounds.getRight();
                expectLevel(part, caption);
                controls.push_back(part);
            }
            captions.push_back(caption);
        }
    expectOnThePageAndApart(controls, captions);
}

TEST(FootswitchPageLayout, MenusAndCellsStandUnderTheirSwitchAndBesideTheirRow)
{
    using namespace FootswitchPageLayout;
    using FootswitchAssignment::columns;

    std::vector<Part> controls;
    std::vector<Part> captions{{"FOOTSWITCH", footswitchHeading}};
    for (const auto state :
         {FootswitchAssignment::NotAssigned, FootswitchAssignment::Assigned, FootswitchAssignment::Inverted})
        captions.push_back({"legend " + std::to_string(int(state)), legendBounds(state)});
    for (int c = 0; c < FootswitchAssignment::columnCount; ++c)
        captions.push_back({std::string("heading ") + columns[c].caption, columnHeadingBounds(c)});

    for (int r = 0; r < menuRowCount; ++r)
    {
        const Part caption{menuRows[r].caption, menuCaptionBounds(r)};
        captions.push_back(caption);
        for (int c = 0; c < FootswitchAssignment::columnCount; ++c)
        {
            // The arrows are drawn over the menu's right end: the three are
            // one control, with the arrows apart from each other.
            const Part previous{cell("previous", r, c), previousArrowBounds(r, c)};
            const Part next{cell("next", r, c), nextArrowBounds(r, c)};
            EXPECT_LE(previous.bounds.getRight(), next.bounds.getX()) << previous << " / " << next;
            // The union goes into the list as a single control. Listed separately, the arrows
            // would fail the overlap check against the menu they are drawn on.
            const Part menu{cell("menu", r, c), menuBounds(r, c).getUnion(previous.bounds).getUnion(next.bounds)};
            for (const auto& part : {previous, next, menu})
                expectLevel(part, caption);
            // It is the union that must be centred, so an arrow sticking out on one side of the
            // menu would shift the middle and fail here.
            expectUnder(menu, {"heading", columnHeadingBounds(c)});
            controls.push_back(menu);
        }
    }

    for (int r = 0; r < FootswitchAssignment::blockRowCount; ++r)
    {
        const Part caption{FootswitchAssignment::blockRows[r].caption, blockCaptionBounds(r)};
        captions.push_back(caption);
        for (int c = 0; c < FootswitchAssignment::columnCount; ++c)
        {
            // A grid cell has no arrows, so its own bounds are checked against both its row's
            // caption and its column's heading.
            const Part gridCell{cell("cell", r, c), cellBounds(r, c)};
            expectLevel(gridCell, caption);
            expectUnder(gridCell, {"heading", columnHeadingBounds(c)});
            controls.push_back(gridCell);
        }
    }
    // Menus and grid cells are compared in one go, so the grid may not run into the menu rows
    // above or beside it.
    expectOnThePageAndApart(controls, captions);
}

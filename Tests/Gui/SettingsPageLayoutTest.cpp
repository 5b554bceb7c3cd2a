/*
 * Checks the geometry of two settings pages from their layout functions alone, without building a
 * component. Each test collects bounds as named parts, controls in one list and captions in
 * another, and checks on the way how the parts of a row or column stand to each other. At the end
 * one helper applies the containment and overlap rules to both lists. A part that is not pushed to
 * a list escapes those rules, so an addition to a layout has to be added here too.
 */
#include "CCPageLayout.h"
#include "FootswitchPageLayout.h"

#include "LayoutProperties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velorix;
using namespace Velorix::Testing;

namespace
{
// Every part lies on the page; no two controls overlap, nor a control and a
// caption. Captions may overlap each other: "FOOTSWITCH" runs into the first
// column's heading.
void expectOnThePageAndApart(const std::vector<Part>& controls, const std::vector<Part>& captions)
{
    expectInside(designPage, controls);
    expectInside(designPage, captions);
    expectApart(controls);
    expectApart(controls, captions);
}

// Names a part for failure messages, with indices from zero: "menu" in row 0 and column 2 becomes
// "menu 0/2".
std::string cell(const char* what, int row, int column)
{
    return std::string(what) + " " + std::to_string(row) + "/" + std::to_string(column);
}
} // namespace

TEST(CCPageLayout, RowsReadCaptionMenuMinusPlusAndNothingOverlaps)
{
    using namespace CCPageLayout;
    // Column 2 is one row short, which is why the loops below take their bound from rowCount(c)
    // and not from maximumRows.
    EXPECT_EQ(rowCount(0), maximumRows);
    EXPECT_EQ(rowCount(1), maximumRows);
    EXPECT_EQ(rowCount(2), maximumRows - 1);

    std::vector<Part> controls;
    std::vector<Part> captions{{"introduction", introduction}};
    for (int c = 0; c < columnCount; ++c)
        for (int r = 0; r < rowCount(c); ++r)
        {
            const Part caption{rows[c][r].caption, captionBounds(c, r)};
            const std::vector<Part> parts{{caption.name + " menu", menuBounds(c, r)},
                                          {caption.name + " minus", minusBounds(c, r)},
                                          {caption.name + " plus", plusBounds(c, r)}};
            // Left to right, level: caption, menu, minus, plus.
            expectRow({caption, parts[0], parts[1], parts[2]});
            controls.insert(controls.end(), parts.begin(), parts.end());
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
    // The legend entries count as captions, so no control may cover them.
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
            expectLeftOf(previous, next);
            const Part menu{cell("menu", r, c), menuBounds(r, c).getUnion(previous.bounds).getUnion(next.bounds)};
            for (const auto& part : {previous, next, menu})
                expectLevel(part, caption);
            expectUnder(menu, {"heading", columnHeadingBounds(c)});
            // Only the union is listed. The arrows overlap the menu, so as entries of their own
            // they would fail expectApart.
            controls.push_back(menu);
        }
    }

    for (int r = 0; r < FootswitchAssignment::blockRowCount; ++r)
    {
        const Part caption{FootswitchAssignment::blockRows[r].caption, blockCaptionBounds(r)};
        captions.push_back(caption);
        for (int c = 0; c < FootswitchAssignment::columnCount; ++c)
        {
            const Part gridCell{cell("cell", r, c), cellBounds(r, c)};
            expectLevel(gridCell, caption);
            expectUnder(gridCell, {"heading", columnHeadingBounds(c)});
            controls.push_back(gridCell);
        }
    }
    // Menu rows and block rows share the two lists, so this call also shows that the two grids
    // keep clear of each other and of each other's captions.
    expectOnThePageAndApart(controls, captions);
}

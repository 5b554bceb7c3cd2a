/*
 * Pins down the table that says which rows each effect block shows, in which groups and in what
 * order. One test fixes the set of blocks that have a layout, one checks each row against the
 * parameter catalogue, and one compares chosen groups row by row. Blocks without a layout give a
 * null pointer, so the tests check the pointer before they look at its groups. A change to the
 * table usually means updating the expected values here too.
 */
#include "BlockLayouts.h"

#include "ParameterCatalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace Velorix
{
namespace
{
TEST(BlockLayoutsTest, OnlyEffectBlocksHaveALayout)
{
    for (const int32_t block : {-1, 0, 20, 21, 22, 24, 1000})
        EXPECT_EQ(blockLayout(block), nullptr) << block;

    const std::vector<int32_t> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 23};
    EXPECT_EQ(blockTypesWithLayout(), expected);

    // The total counts spacer rows as well as parameters, so adding or dropping any row changes
    // it, even in a group that no other test spells out.
    size_t rows = 0;
    for (const int32_t block : expected)
    {
        ASSERT_NE(blockLayout(block), nullptr) << block;
        for (const LayoutGroup& group : blockLayout(block)->groups)
        {
            EXPECT_FALSE(group.empty());
            rows += group.size();
        }
    }
    EXPECT_EQ(rows, 244u);
}

// A row shows a parameter of its own block that the parameter map describes.
TEST(BlockLayoutsTest, RowsNameShownParametersOfTheirBlock)
{
    for (const int32_t block : blockTypesWithLayout())
        for (const LayoutGroup& group : blockLayout(block)->groups)
            for (const LayoutRow& row : group)
            {
                // A spacer must have id 0 and no label. It is skipped before the lookup, since it
                // stands for no parameter.
                if (row.kind == LayoutEmpty)
                {
                    EXPECT_EQ(row.paramId, 0);
                    EXPECT_EQ(row.label, nullptr);
                    continue;
                }
                SCOPED_TRACE(row.paramId);
                const CatalogueRow* parameter = ParameterCatalogue::find(row.paramId);
                // A fatal check, because the next lines read through the pointer.
                ASSERT_NE(parameter, nullptr);
                EXPECT_EQ(parameter->block, block);
                EXPECT_GE(parameter->position, 0);
                ASSERT_NE(row.label, nullptr);
                // This range check depends on the order of the enumeration: a new kind declared
                // outside LayoutKnob to LayoutIntMenu would fail here.
                EXPECT_GE(row.kind, LayoutKnob);
                EXPECT_LE(row.kind, LayoutIntMenu);
            }
}

// One expected group of one block, with spacers listed where they fall.
struct GroupCase
{
    int32_t block;
    size_t group; // counted from 1
    std::vector<LayoutRow> rows;
};

TEST(BlockLayoutsTest, GroupsHoldTheirRowsInOrder)
{
    const GroupCase cases[] = {
        {1, 2, {{LayoutMenu, 1, "Model"}, {LayoutMenu, 12, "PowerAmp"}}},
        {3, 2, {{LayoutMenu, 21, "Type"}}},
        {4,
         4,
         {{LayoutKnob, 194, "Mix 1"},
          {LayoutKnob, 176, "Pan 1"},
          {LayoutKnob, 39, "Time 1"},
          {LayoutKnob, 40, "Feedbk 1"},
          {LayoutTempoMenu, 355, "Tempo 1"}}},
        {4, 11, {{LayoutKnob, 49, "Ducking"}, {LayoutKnob, 50, "Threshold"}, {LayoutKnob, 51, "Release"}}},
        {6, 4, {{LayoutIntMenu, 214, "Voices"}}},
        {10,
         4,
         {{LayoutKnob, 68, "Global Threshold"},
          {LayoutKnob, 71, "Global Ratio"},
          {LayoutKnob, 69, "Global Attack"},
          {LayoutKnob, 70, "Global Release"}}},
        {12, 1, {{LayoutMenu, 77, "Enable"}, {LayoutMenu, 78, "Mode"}}},
        {14,
         3,
         {{LayoutKnob, 162, "Pedal"},
          {LayoutKnob, 362, "Taper"},
          {LayoutEmpty, 0, nullptr},
          {LayoutKnob, 363, "Sense"},
          {LayoutKnob, 364, "Attack"}}},
        {15,
         2,
         {{LayoutKnob, 96, "80"},
          {LayoutKnob, 97, "160"},
          {LayoutKnob, 98, "320"},
          {LayoutKnob, 99, "640"},
          {LayoutEmpty, 0, nullptr},
          {LayoutKnob, 95, "Level"}}},
        {23, 8, {{LayoutKnob, 381, "Tune 2"}, {LayoutMenu, 379, "Shift 2"}}},
    };
    for (const GroupCase& expected : cases)
    {
        SCOPED_TRACE(std::to_string(expected.block) + " G" + std::to_string(expected.group));
        const BlockLayout* layout = blockLayout(expected.block);
        ASSERT_NE(layout, nullptr);
        // Guards the index below. Groups are counted from 1, so group 11 of block 4 is groups[10]
        // and needs at least eleven groups.
        ASSERT_GE(layout->groups.size(), expected.group);
        EXPECT_EQ(layout->groups[expected.group - 1], expected.rows);
    }
    // The cases above would not notice an extra group at the end, so the totals are fixed for
    // three blocks.
    EXPECT_EQ(blockLayout(4)->groups.size(), 11u);
    EXPECT_EQ(blockLayout(23)->groups.size(), 8u);
    EXPECT_EQ(blockLayout(17)->groups.size(), 3u);
}

TEST(BlockLayoutsTest, ShortNames)
{
    const std::pair<int32_t, const char*> names[] = {
        {1, "Amp"},  {2, "Cab"},    {3, "Bst"},    {4, "Echo"},   {5, "Rev"},    {6, "Cho"},  {7, "Fla"},
        {8, "Pha"},  {9, "Trem"},   {10, "Gate"},  {11, "Comp"},  {12, "Loop"},  {13, "Wah"}, {14, "Vol"},
        {15, "GEQ"}, {16, "PreEQ"}, {17, "PEQ 1"}, {18, "PEQ 2"}, {19, "PEQ 3"}, {23, "Psh"},
    };
    // Compares the text and not the pointers, as equal literals need not share an address.
    for (const auto& [block, name] : names)
        EXPECT_STREQ(blockShortName(block), name) << block;
    // The blocks without a layout have no short name either; callers get null and not an empty
    // string.
    for (const int32_t block : {-1, 0, 20, 21, 22, 24})
        EXPECT_EQ(blockShortName(block), nullptr) << block;
}
} // namespace
} // namespace Velorix

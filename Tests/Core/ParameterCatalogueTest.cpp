/*
 * Checks the parameter table from three sides: the whole list from rows(), one row by id from
 * find(), and the slot and scope of a stored value from storage(). The first tests walk all rows
 * for rules that must hold throughout, such as unique ids and slots. The later ones compare chosen
 * rows, labels and the order of the list with literal values. A change to the table therefore has
 * to keep the general rules and may need the literals here updated too.
 */
#include "ParameterCatalogue.h"

#include "BlockLayouts.h"
#include "ParameterValue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Velorix
{
namespace
{
// Copies the labels into strings, so that comparisons go by their text and not by pointer.
std::vector<std::string> labelsOf(const CatalogueRow& row)
{
    return {row.choices.begin(), row.choices.end()};
}

TEST(ParameterCatalogueTest, HoldsEveryIdOnceWithConsistentFields)
{
    const auto& rows = ParameterCatalogue::rows();
    std::set<int32_t> ids;
    for (const CatalogueRow& row : rows)
    {
        SCOPED_TRACE(row.id);
        // An assertion, not an expectation, so the test stops at a row without a name.
        ASSERT_NE(row.name, nullptr);
        // insert reports false in second when the id is already in the set, which catches
        // duplicates.
        EXPECT_TRUE(ids.insert(row.id).second);
        EXPECT_GE(row.id, 0);
        EXPECT_LE(row.id, 397);
        EXPECT_EQ(row.shortId, row.id);
        EXPECT_EQ(row.reserved0, 0);
        EXPECT_EQ(row.reserved1, 0);
        EXPECT_TRUE(row.valueKind == ParameterValue::Integer || row.valueKind == ParameterValue::Real);
        EXPECT_TRUE(row.style == StyleList || row.style == StyleRange);
        EXPECT_GE(row.unit, UnitNone);
        EXPECT_LE(row.unit, UnitCents);
        EXPECT_GE(row.scope, ScopeNone);
        EXPECT_LE(row.scope, ScopeGlobal);
        // Holds in both directions: a row has a slot exactly when it has a scope. "Bypass" has
        // slot -1 and ScopeNone, "Sag" slot 10 and ScopePreset.
        EXPECT_EQ(row.slot < 0, row.scope == ScopeNone);
        EXPECT_GE(row.decimals, 0);
        EXPECT_LE(row.decimals, 2);
        EXPECT_GT(row.scale, 0.0);
        EXPECT_GT(row.step, 0.0);
        // Equality is allowed: "Param A" runs from -1 to -1.
        EXPECT_LE(row.minimum, row.maximum);
        EXPECT_TRUE((row.block >= NoBlock && row.block <= PitchShifterBlock));
        // A label is picked by a whole number, so a row with labels has to hold integers. The
        // reverse is not required: "Default Prst" is an integer without labels.
        if (!row.choices.empty())
        {
            EXPECT_EQ(row.valueKind, ParameterValue::Integer);
        }
    }
    // Together with the duplicate check above, this shows that the table holds rowCount different
    // ids.
    EXPECT_EQ(ids.size(), ParameterCatalogue::rowCount);
}

// Two parameters of one scope never share a slot: they would overwrite each
// other's value in a ParameterSet.
TEST(ParameterCatalogueTest, SlotsAreUniqueWithinEachScope)
{
    // The scope is part of the key because the two scopes number their slots separately: slot 0
    // belongs to "Model" in the preset scope and to the cabinet's "Enable" in the global one.
    std::set<std::pair<int32_t, int32_t>> used;
    for (const CatalogueRow& row : ParameterCatalogue::rows())
    {
        // Rows without a scope all have a negative slot and would clash with each other.
        if (row.scope != ScopeNone)
        {
            EXPECT_TRUE(used.insert({row.scope, row.slot}).second) << "id " << row.id << " slot " << row.slot;
        }
    }
}

TEST(ParameterCatalogueTest, ChoiceListsCoverTheirRange)
{
    for (const CatalogueRow& row : ParameterCatalogue::rows())
    {
        // Rows without labels have nothing to cover. For the others there is one label per whole
        // value, both ends included: "Model" runs from -1 to 3, which needs 3 - (-1) + 1 = 5
        // labels.
        if (row.choices.empty())
            continue;
        SCOPED_TRACE(row.id);
        // Recognised by the text of the first label. These rows carry 5 labels for a range of 0 to
        // 127, so the counting rule cannot apply to them.
        if (std::string(row.choices.labels[0]) == "001: Default") // footswitch presets: place-holders
        {
            EXPECT_EQ(row.choices.count, 5);
            EXPECT_EQ(row.minimum, 0.0);
            EXPECT_EQ(row.maximum, 127.0);
        }
        else
            EXPECT_EQ(row.maximum, row.minimum + row.choices.count - 1);
    }
}

// Expected contents of one row. The table below fills it by position, and many neighbouring fields
// share a type, so swapping two of them here would compile and compare the wrong values.
struct RowCase
{
    int32_t id;
    // Negative when the value is not stored.
    int32_t slot;
    const char* name;
    // 0 is Integer and 1 is Real: the rows with labels are of kind 0, and labels require Integer.
    int32_t kind;
    double minimum;
    // As a double this holds the 4294967295 of "Preset Versn" exactly, which would not fit into an
    // int32_t.
    double maximum;
    double defaultValue;
    // Independent of the style: "Default Prst" is a list without labels, while "Shift 1" is a
    // range with 49.
    int32_t choiceCount;
    int32_t style;
    int32_t unit;
    int32_t block;
    int32_t scope;
    int32_t decimals;
    // Factor from the stored value to the one in the row's unit: the delay's "1 Time" stores
    // 0.425, and times 1000 that is 425 ms.
    double scale;
    // In stored units, before scaling: 0.001 is one millisecond for "1 Time", and 100 is 0.1 kHz
    // for "Rolloff".
    double step;
    int32_t position;
};

// clang-format off
const RowCase rowCases[] = {
//    id slot  name              kind min          max         default  labels style       unit             block               scope        dec scale  step    pos
    {   0, -1, "Bypass",          0,   0,           1,          1,      2,  StyleList,  UnitNone,        NoBlock,            ScopeNone,   0, 1,     1,      -1 },
    {   1,  0, "Model",           0,  -1,           3,         -1,      5,  StyleList,  UnitNone,        AmpBlock,           ScopePreset, 0, 1,     1,       0 },
    {  11, 10, "Sag",             1,   0,           1,          0,      0,  StyleRange, UnitPercent,     AmpBlock,           ScopePreset, 0, 100,   0.01,   -1 },
    {  13, 11, "Cabinet",         0,  -3,          -1,         -1,      3,  StyleList,  UnitNone,        CabinetBlock,       ScopePreset, 0, 1,     1,       0 },
    {  14,  0, "Enable",          0,   0,           3,          3,      4,  StyleList,  UnitNone,        CabinetBlock,       ScopeGlobal, 0, 1,     1,       1 },
    {  15, 12, "Rolloff",         1,   1000,        20000,      20000,  0,  StyleRange, UnitKiloHertz,   CabinetBlock,       ScopePreset, 1, 0.001, 100,     2 },
    {  16, 13, "Peak Q",          1,   0.5,         10,         0.7071, 0,  StyleRange, UnitNone,        CabinetBlock,       ScopePreset, 1, 1,     0.1,     3 },
    {  39, 32, "1 Time",          1,   0.001,       2.7,        0.425,  0,  StyleRange, UnitMillisecond, DelayBlock,         ScopePreset, 0, 1000,  0.001,   8 },
    {  73, 125, "Ratio",          1,   1,           20,         3,      0,  StyleRange, UnitRatio,       CompressorBlock,    ScopePreset, 1, 1,     0.1,     4 },
    {  83, 96, "Param A",         0,  -1,          -1,         -1,      0,  StyleList,  UnitNone,        LoopBlock,          ScopePreset, 0, 1,     1,       8 },
    {  84, 98, "Min A",           1,   0,           1,          0.5,    0,  StyleRange, UnitNone,        LoopBlock,          ScopePreset, 1, 10,    0.01,    9 },
    { 149, -1, "   Level",        1,   0,           1,          0.031,  0,  StyleRange, UnitPercent,     NoBlock,            ScopeNone,   0, 100,   0.01,    0 },
    { 177, 133, "2 Mix",          1,  -120,         12,        -120,    0,  StyleRange, UnitDecibel,     DelayBlock,         ScopePreset, 1, 1,     0.5,    22 },
    { 194, 150, "1 Mix",          1,  -120,         12,         0,      0,  StyleRange, UnitDecibel,     DelayBlock,         ScopePreset, 1, 1,     0.5,    10 },
    { 217, 174, "Phase 1",        1,   0,           359,        0,      0,  StyleRange, UnitDegree,      ChorusBlock,        ScopePreset, 0, 1,     1,      14 },
    { 231, 188, "Delay",          1,   0,           0.01,       0.005,  0,  StyleRange, UnitMillisecond, FlangerBlock,       ScopePreset, 2, 1000,  5e-05,   5 },
    { 192, 148, "Bits",           1,   8,           32,         32,     0,  StyleRange, UnitBits,        DelayBlock,         ScopePreset, 0, 1,     1,      18 },
    { 281, 238, "Preset Versn",   0,   0,  4294967295.0,        0,      0,  StyleList,  UnitNone,        FootswitchGroup,    ScopePreset, 0, 1,     1,      -1 },
    { 337, 89, "Footswitch 0",    0,  -1,           42,         43,     44, StyleList,  UnitNone,        FootswitchGroup,    ScopeGlobal, 0, 1,     1,      27 },
    { 339, 91, "FS0 Preset B",    0,   0,           127,        5,      5,  StyleList,  UnitNone,        FootswitchGroup,    ScopeGlobal, 0, 1,     1,      29 },
    { 148, 23, "Contrast",        0,   1,           10,         5,      10, StyleList,  UnitNone,        GlobalGroup,        ScopeGlobal, 0, 1,     1,      16 },
    { 368, 108, "Default Prst",   0,  -1,           127,       -1,      0,  StyleList,  UnitNone,        GlobalGroup,        ScopeGlobal, 0, 1,     1,      13 },
    { 113, 65, "Freq",            1,   20,          20000,      1000,   0,  StyleRange, UnitKiloHertz,   ParametricEQ1Block, ScopePreset, 2, 0.001, 10,      4 },
    { 378, 274, "Shift 1",        0,  -24,          24,         0,      49, StyleRange, UnitNone,        PitchShifterBlock,  ScopePreset, 0, 1,     1,       4 },
    { 380, 276, "Tune 1",         0,  -1200,        1200,       0,      0,  StyleRange, UnitCents,       PitchShifterBlock,  ScopePreset, 0, 1,     1,       6 },
    { 391, 287, "Pan 1",          1,  -1,           1,          0,      0,  StyleRange, UnitNone,        PitchShifterBlock,  ScopePreset, 0, 1,     0.01,   17 },
    { 397, 111, "CC Pitchshifter", 0,  0,           127,        29,     0,  StyleRange, UnitNone,        MidiCCGroup,        ScopeGlobal, 0, 1,     1,      37 },
};
// clang-format on

TEST(ParameterCatalogueTest, RowsHoldTheirValues)
{
    for (const RowCase& expected : rowCases)
    {
        SCOPED_TRACE(expected.id);
        const CatalogueRow* row = ParameterCatalogue::find(expected.id);
        // Stops here when the id is unknown, because the lines below dereference the pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->id, expected.id);
        EXPECT_EQ(row->slot, expected.slot);
        EXPECT_STREQ(row->name, expected.name);
        EXPECT_EQ(row->valueKind, expected.kind);
        // The doubles are compared exactly, without a tolerance. A default of 0.7071 matches only
        // if the row holds that same double; a detour through float would change it and fail.
        EXPECT_EQ(row->minimum, expected.minimum);
        EXPECT_EQ(row->maximum, expected.maximum);
        EXPECT_EQ(row->defaultValue, expected.defaultValue);
        EXPECT_EQ(row->choices.count, expected.choiceCount);
        EXPECT_EQ(row->style, expected.style);
        EXPECT_EQ(row->unit, expected.unit);
        EXPECT_EQ(row->block, expected.block);
        EXPECT_EQ(row->scope, expected.scope);
        EXPECT_EQ(row->decimals, expected.decimals);
        EXPECT_EQ(row->scale, expected.scale);
        EXPECT_EQ(row->step, expected.step);
        EXPECT_EQ(row->position, expected.position);
    }
}

TEST(ParameterCatalogueTest, LabelsKeepTheirLeadingSpaces)
{
    // The leading spaces belong to the label text, so trimming them in the catalogue would break
    // these comparisons.
    EXPECT_EQ(labelsOf(*ParameterCatalogue::find(0)), (std::vector<std::string>{"  BYPASSED", "   ACTIVE"}));
    EXPECT_EQ(labelsOf(*ParameterCatalogue::find(13)),
              (std::vector<std::string>{"    NONE", "FILTER ONLY", "  MATCHED"}));

    const auto shifts = labelsOf(*ParameterCatalogue::find(379));
    // The size is asserted first, as a shorter list would make the indexing below read past its
    // end.
    ASSERT_EQ(shifts.size(), 49u);
    EXPECT_EQ(shifts.front(), "-24 (OCT -8)");
    // The shifts run from -24 to 24, so a label's index is its value plus 24, and index 24 is no
    // shift at all.
    EXPECT_EQ(shifts[24], "+ 0 (UNISON)");
    EXPECT_EQ(shifts.back(), "+24 (OCT +8)");

    const auto functions = labelsOf(*ParameterCatalogue::find(127));
    ASSERT_EQ(functions.size(), 44u);
    EXPECT_EQ(functions[1], "   A<->B");
    EXPECT_EQ(functions.back(), " OFFSET 5/0");

    const auto channels = labelsOf(*ParameterCatalogue::find(143));
    ASSERT_EQ(channels.size(), 18u);
    EXPECT_EQ(channels.back(), " ALL (Omni)");
}

TEST(ParameterCatalogueTest, KeepsCatalogueOrder)
{
    const auto& rows = ParameterCatalogue::rows();
    EXPECT_EQ(rows.front().id, 0);
    EXPECT_EQ(rows[13].id, 263); // the amp's button closes the amp block
    EXPECT_EQ(rows[14].id, 13);
    // The order is not that of the ids: 377 comes last although ids go up to 397. Code that needs
    // a certain row has to look it up by id, not by index.
    EXPECT_EQ(rows.back().id, 377);
}

TEST(ParameterCatalogueTest, FindsOnlyKnownIds)
{
    // Covers ids below and above the range, and also gaps inside it such as 52 and 166, so an id
    // between 0 and 397 is no promise of a row.
    for (const int32_t id : {-1, 52, 166, 366, 395, 398, 100000})
        EXPECT_EQ(ParameterCatalogue::find(id), nullptr) << id;
    EXPECT_STREQ(ParameterCatalogue::find(397)->name, "CC Pitchshifter");
}

TEST(ParameterCatalogueTest, StorageGivesSlotAndScopeOfStoredParameters)
{
    const auto cabinetOutput = ParameterCatalogue::storage(14);
    ASSERT_TRUE(cabinetOutput.has_value());
    // Slot 0 alone would be ambiguous, since "Model" has slot 0 in the preset scope. The slot has
    // to be read together with the scope.
    EXPECT_EQ(cabinetOutput->slot, 0);
    EXPECT_EQ(cabinetOutput->scope, ScopeGlobal);

    const auto enable = ParameterCatalogue::storage(2);
    ASSERT_TRUE(enable.has_value());
    EXPECT_EQ(enable->slot, 1);
    EXPECT_EQ(enable->scope, ScopePreset);

    // Stored although never shown.
    const auto version = ParameterCatalogue::storage(281);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->slot, 238);

    // An empty result has two causes that a caller cannot tell apart: 0 and 149 are rows without
    // storage, while 52 and -5 are not in the catalogue.
    for (const int32_t id : {0, 81, 82, 149, 52, -5})
        EXPECT_FALSE(ParameterCatalogue::storage(id).has_value()) << id;
}

TEST(ParameterCatalogueTest, UnitSuffixes)
{
    EXPECT_STREQ(displayUnitSuffix(UnitNone), "");
    EXPECT_STREQ(displayUnitSuffix(UnitDecibel), "dB");
    // The leading space is part of the suffix, so that 3 reads as "3 : 1".
    EXPECT_STREQ(displayUnitSuffix(UnitRatio), " : 1");
    EXPECT_STREQ(displayUnitSuffix(UnitCents), "cnt");
    // Unknown units on either side give an empty string and not a null pointer, so the result can
    // be printed unchecked.
    EXPECT_STREQ(displayUnitSuffix(10), "");
    EXPECT_STREQ(displayUnitSuffix(-1), "");
}
} // namespace
} // namespace Velorix

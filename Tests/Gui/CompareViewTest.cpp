// The compare view's list and keys: differences under one header per
// block, a row or a whole block copied either way, the A/B key, and the
// pickers' choices passed on when the comparison starts.
#include "CompareView.h"
#include "ParameterCatalogue.h"
#include "ParameterIds.h"
#include "PresetValues.h"
#include "ServiceTestRig.h"

#include <gtest/gtest.h>

using namespace Velorix;
using namespace Velorix::Testing;
using Side = CompareSide;

namespace
{
// Two presets held as the comparison would hold them; copies move the
// unit's floats as the commands do.
struct FakeComparison : CompareView::Handler
{
    // The view asks this before it shows differences; a test that wants the pickers first sets the
    // flag to false before building the view.
    bool comparing() const override { return active; }
    Side playing() const override { return plays; }
    VelorixData::Preset presetOf(Side side) const override { return presets[int(side)]; }
    bool isModified(Side) const override { return false; }
    VelorixParamMap parameterNames() const override { return {}; }
    // Three slots with index 1 current, so the slot after the current one is index 2, "003 -
    // Three".
    juce::StringArray slotNames() const override { return {"000 - One", "001 - Two", "002 - Three"}; }
    int currentSlot() const override { return 1; }
    std::vector<std::pair<juce::String, juce::File>> libraryPresets() const override { return {}; }
    void start(const CompareSource& a, const CompareSource& b, std::function<void()> ready) override
    {
        // The choices are kept for the test and ready runs before start returns, so no settling is
        // needed. The flag is set first, because the view may ask for the state from within ready.
        started = {a, b};
        active = true;
        ready();
    }
    void toggle() override
    {
        ++toggles;
        plays = plays == Side::A ? Side::B : Side::A;
    }
    void copyParameters(Side from, Side to, const std::vector<int32_t>& ids) override
    {
        // The call is recorded and also carried out. The view works out its rows from the presets,
        // so a copied difference disappears from the list only if the values really change.
        copies.push_back({from, to, ids});
        for (const auto id : ids)
            presets[int(to)].params[slotOf(id)] = presets[int(from)].params[slotOf(id)];
    }
    void leave(std::function<void()> done) override
    {
        active = false;
        done();
    }

    struct Copy
    {
        Side from, to;
        std::vector<int32_t> ids;
    };
    // Indexed by the side's integer value, so A is 0 and B is 1.
    VelorixData::Preset presets[2];
    bool active = true;
    Side plays = Side::A;
    int toggles = 0;
    std::vector<Copy> copies;
    std::optional<std::pair<CompareSource, CompareSource>> started;
};

// Fixture with two presets that differ in three parameters, two in the amp block and one in the
// chorus block. The view is left for each test to build, since what it shows depends on the
// comparison's state at that moment.
struct CompareViewTest : ::testing::Test
{
    void SetUp() override
    {
        auto a = rig.link.unit->preset(0);
        auto b = a;
        b.params[slotOf(ParameterId::ampGain)] = a.params[slotOf(ParameterId::ampGain)] + 0.25f;
        b.params[slotOf(ParameterId::ampBass)] = a.params[slotOf(ParameterId::ampBass)] + 0.25f;
        // Flips the switch whichever way the unit has it: 1 becomes 0 and 0 becomes 1, so the two
        // sides differ for either starting value.
        b.params[slotOf(ParameterId::chorusEnable)] = a.params[slotOf(ParameterId::chorusEnable)] > 0.5f ? 0.0f : 1.0f;
        comparison.presets[0] = a;
        comparison.presets[1] = b;
    }

    // Looks a row up by its exact text, headers included, and gives -1 if none matches. Rows move
    // after each copy, so a row number has to be looked up again and not kept.
    int rowOf(const juce::String& text)
    {
        for (int row = 0; row < view->getRows().size(); ++row)
            if (view->getRows().text(row) == text)
                return row;
        return -1;
    }
    // Sends the key straight to the view, with the command modifier unless told otherwise. The
    // result tells whether the view took the key.
    bool press(int key, int modifiers = juce::ModifierKeys::commandModifier)
    {
        return view->keyPressed(juce::KeyPress(key, juce::ModifierKeys(modifiers), 0));
    }

    ServiceTestRig rig;
    FakeComparison comparison;
    // Declared after the comparison it is given, so it is destroyed first and never outlives its
    // handler.
    std::unique_ptr<CompareView> view;
};
} // namespace

TEST_F(CompareViewTest, DifferencesAreGroupedByBlockAndNamedForScreenReaders)
{
    view = std::make_unique<CompareView>(comparison);
    const auto& rows = view->getRows();
    ASSERT_EQ(rows.differences().size(), 3u);
    ASSERT_EQ(rows.size(), 5) << "two headers over three differences";
    const int amp = rowOf("Amp");
    const int chorus = rowOf("Chorus");
    ASSERT_GE(amp, 0);
    ASSERT_GE(chorus, 0);
    EXPECT_TRUE(rows.row(amp).header);
    EXPECT_EQ(rows.row(amp).count, 2u);
    EXPECT_EQ(rows.accessibleName(amp), "Amp, 2 differences");
    EXPECT_EQ(rows.accessibleName(chorus), "Chorus, 1 difference");
    for (int row = 0; row < rows.size(); ++row)
        if (!rows.row(row).header)
        {
            // A header row has no difference of its own; for the others, first is the index into
            // the list of differences. The row shows a short text under its header, while a screen
            // reader gets block and text together.
            const juce::String full(rows.differences()[rows.row(row).first].text());
            EXPECT_EQ(rows.accessibleName(row), full);
            EXPECT_EQ(rows.row(rows.headerOf(row)).blockName + ": " + rows.text(row), full);
        }
    // A header stands for the parameters of its whole block, which is what lets a copy on it take
    // them all.
    EXPECT_EQ(rows.parameterIds(amp), (std::vector<int32_t>{ParameterId::ampGain, ParameterId::ampBass}));
    EXPECT_EQ(view->getList().getModel()->getNameForRow(chorus), "Chorus, 1 difference");
}

TEST_F(CompareViewTest, KeysCopyARowOrAWholeBlockEitherWayAndSwitchWhatPlays)
{
    view = std::make_unique<CompareView>(comparison);
    // The header is selected, so Right copies both amp parameters from A to B in one call.
    view->getList().selectRow(rowOf("Amp"));
    ASSERT_TRUE(press(juce::KeyPress::rightKey));
    ASSERT_EQ(comparison.copies.size(), 1u);
    EXPECT_EQ(comparison.copies[0].from, Side::A);
    EXPECT_EQ(comparison.copies[0].to, Side::B);
    EXPECT_EQ(comparison.copies[0].ids, (std::vector<int32_t>{ParameterId::ampGain, ParameterId::ampBass}));
    ASSERT_EQ(view->getRows().differences().size(), 1u) << "the block's two differences are gone";
    // A header goes with the last difference under it, so only the chorus header and its row
    // remain.
    EXPECT_EQ(rowOf("Amp"), -1);

    // The row below the header is the block's single difference. Left copies from B to A, the
    // other way round.
    const auto chorusRow = rowOf("Chorus") + 1;
    view->getList().selectRow(chorusRow);
    ASSERT_TRUE(press(juce::KeyPress::leftKey));
    ASSERT_EQ(comparison.copies.size(), 2u);
    EXPECT_EQ(comparison.copies[1].from, Side::B);
    EXPECT_EQ(comparison.copies[1].to, Side::A);
    EXPECT_EQ(comparison.copies[1].ids, std::vector<int32_t>{ParameterId::chorusEnable});
    EXPECT_EQ(view->getRows().size(), 0) << "A and B are the same now";

    ASSERT_TRUE(press('B'));
    ASSERT_TRUE(press('B'));
    EXPECT_EQ(comparison.toggles, 2);
    EXPECT_FALSE(press('B', 0)) << "a plain B is not the A/B key";
}

TEST_F(CompareViewTest, ReturnStartsWithThePickersChoicesTheNextSlotBeingBsFirst)
{
    // Set before the view is built, so it opens on the pickers with no rows.
    comparison.active = false;
    view = std::make_unique<CompareView>(comparison);
    EXPECT_EQ(view->getRows().size(), 0);
    EXPECT_FALSE(press('B')) << "no comparison yet";
    // Return is pressed without choosing anything, so the pickers' first choices are what gets
    // started: A the current preset, B the slot after current slot 1.
    ASSERT_TRUE(press(juce::KeyPress::returnKey, 0));
    ASSERT_TRUE(comparison.started.has_value());
    EXPECT_EQ(comparison.started->first.kind, CompareSource::Kind::Current);
    EXPECT_EQ(comparison.started->second.kind, CompareSource::Kind::Slot);
    EXPECT_EQ(comparison.started->second.slot, 2);
    // The view filled its list from ready, with the same three differences as when it opens on a
    // running comparison.
    EXPECT_EQ(view->getRows().differences().size(), 3u);
}

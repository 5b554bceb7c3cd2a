// Preset operations: rename, read and write slots, change and save the
// current preset, reorder.
#include "ServiceTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

using namespace Velorix;
using namespace Velorix::Testing;
using State = VelorixEditorService::State;

namespace
{
constexpr uint32_t cabinetSlot = 11; // parameter 13's place in a preset

// Gives 0, 1, ..., n - 1, the order in which each slot keeps its preset. Without an argument it
// covers all slots.
std::vector<int> identityOrder(int n = presetCount)
{
    std::vector<int> order(size_t(n), 0);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// Names every slot after its number before the service attaches, so a preset can be recognised
// wherever it ends up.
struct PresetRig : ServiceTestRig
{
    PresetRig()
    {
        for (int slot = 0; slot < presetCount; ++slot)
        {
            auto preset = link.unit->preset(slot);
            preset.name = "Preset " + std::to_string(slot);
            link.unit->setPreset(slot, preset);
        }
    }

    // Reorders from the identity order to toOrder and waits for the end. True means the task was
    // accepted and has ended, not that it worked: the fault tests get true as well and look at the
    // service's error afterwards. Progress is filled in only in that case.
    bool reorder(const std::vector<int>& toOrder, std::vector<double>* progress = nullptr)
    {
        // Shared with the callback, so the vector outlives this call even if the wait gives up
        // while the task still reports.
        auto fractions = std::make_shared<std::vector<double>>();
        DoneFlag done;
        if (!service
                 .beginReorderPresets([fractions](double f) { fractions->push_back(f); },
                                      identityOrder(int(toOrder.size())), toOrder, service.getCurrentPresetIndex(),
                                      done.callback())
                 .ok)
            return false;
        if (!done.wait())
            return false;
        // Copied after the end was signalled, since the callback fills the vector without a lock.
        if (progress != nullptr)
            *progress = *fractions;
        return true;
    }

    int presetReads() const { return readsOf(DataBlockType::PresetData); }
    int presetWrites() const { return writesOf(DataBlockType::PresetData); }
};
} // namespace

TEST(VelorixEditorServicePresetsTest, InvalidSlotsStartNothing)
{
    PresetRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    rig.link.unit->clearHostMessages();
    // Just below the first slot, just past the last one, and far outside.
    for (int slot : {-1, 128, 1000})
    {
        // The message is the bare format text; the slot number is not filled in, so one text fits
        // all three slots.
        EXPECT_STREQ(rig.service.setPresetName(slot, "x", {}).message, "Invalid preset index: %d");
        EXPECT_STREQ(rig.service.setPreset(slot, {}, {}).message, "Invalid preset index: %d");
        EXPECT_STREQ(rig.service.getPreset(slot, {}).message, "Invalid preset index: %d");
        EXPECT_STREQ(rig.service.requestChangePreset(slot).message, "Invalid preset index: %d");
    }
    EXPECT_STREQ(rig.service.saveCurrentPresetToLocation(128, {}, {}).message, "Invalid preset index: %d");
    // The refusals happen before anything is queued: no message has left and the state has not
    // moved.
    EXPECT_TRUE(rig.link.unit->hostMessages().empty());
    EXPECT_EQ(rig.service.getState(), State::Ready);
}

TEST(VelorixEditorServicePresetsTest, RenameSanitisesAndNeedsAReadName)
{
    PresetRig rig;
    ASSERT_TRUE(rig.attach());
    DoneFlag refused;
    // Attached but not refreshed, the service has no name for slot 4 yet. The call itself is
    // accepted and its task ends; the refusal shows only in the unit's unchanged name.
    ASSERT_TRUE(rig.service.setPresetName(4, "Never read", refused.callback()).ok);
    ASSERT_TRUE(refused.wait());
    EXPECT_EQ(rig.link.unit->preset(4).name, "Preset 4");

    DoneFlag refreshed;
    ASSERT_TRUE(rig.service.beginRefreshAll(refreshed.callback()).ok);
    ASSERT_TRUE(refreshed.wait());
    rig.listener.clear();
    DoneFlag renamed;
    // After the refresh the same slot can be renamed. The tilde becomes a question mark and the
    // text is cut to 16 characters, which drops the final "e!".
    ASSERT_TRUE(rig.service.setPresetName(4, "Crunchy~lead tone!", renamed.callback()).ok);
    ASSERT_TRUE(renamed.wait());
    EXPECT_EQ(rig.link.unit->preset(4).name, "Crunchy?lead ton");
    // The list entry must hold the name as it was written, not as it was asked for, and the
    // listener hears of it once.
    VelorixEditorService::SlotEntry entry;
    rig.service.getPresetEntry(4, entry);
    EXPECT_EQ(entry.name, "Crunchy?lead ton");
    EXPECT_EQ(rig.listener.count("presetEntry"), 1);
}

TEST(VelorixEditorServicePresetsTest, GetPresetNormalisesTheCabinetChoice)
{
    struct Case
    {
        float stored;
        float expected;
    };
    // The values -1, -2 and -3 are kept. The others, be they a user cabinet such as 10003, a plain
    // number such as 5, zero or an unknown negative, become -4, since the preset comes with its
    // own cabinet.
    const Case cases[] = {{10003, -4}, {5, -4}, {0, -4}, {-1, -1}, {-2, -2}, {-3, -3}, {-7, -4}};
    PresetRig rig;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        auto preset = rig.link.unit->preset(int(i));
        preset.params[cabinetSlot] = cases[i].stored;
        rig.link.unit->setPreset(int(i), preset);
    }
    ASSERT_TRUE(rig.attachAndRefresh());
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // Owned by the callback too, so a late delivery still finds it. It stays empty if no
        // preset comes, which the check after the wait catches.
        auto got = std::make_shared<std::optional<VelorixData::Preset>>();
        ASSERT_TRUE(rig.service.getPreset(int(i), [got](const VelorixData::Preset& p) { *got = p; }).ok);
        ASSERT_TRUE(rig.waitIdle());
        ASSERT_TRUE(got->has_value());
        EXPECT_EQ((*got)->params.at(cabinetSlot), cases[i].expected) << cases[i].stored;
        EXPECT_EQ((*got)->name, "Preset " + std::to_string(i));
        ASSERT_TRUE((*got)->cabinet.has_value());
        // The samples come along whichever choice was stored, also for -1 to -3.
        EXPECT_EQ((*got)->cabinet->samples, rig.link.unit->preset(int(i)).cabinet->samples);
        EXPECT_EQ(rig.service.getState(), State::Ready);
    }
}

TEST(VelorixEditorServicePresetsTest, SetPresetWritesTheSlotAndRereadsTheCurrentOne)
{
    PresetRig rig;
    rig.link.unit->setCurrentProgram(6);
    ASSERT_TRUE(rig.attachAndRefresh());
    auto preset = rig.link.unit->preset(20);
    // Too long by four characters: the slot keeps the first 16, including the space after
    // "preset".
    preset.name = "Imported preset name";
    preset.params[2] = 0.125f;

    // Slot 30 is not playing, slot 6 is. Slot 6 comes last, so the checks after the loop show that
    // writing the playing slot also renews the mirror.
    for (int slot : {30, 6})
    {
        DoneFlag done;
        ASSERT_TRUE(rig.service.setPreset(slot, preset, done.callback()).ok);
        ASSERT_TRUE(done.wait());
        EXPECT_EQ(rig.service.getState(), State::Ready);
        EXPECT_EQ(rig.link.unit->preset(slot).params, preset.params);
        EXPECT_EQ(rig.link.unit->preset(slot).name, "Imported preset ");
        EXPECT_EQ(rig.link.unit->preset(slot).cabinet, preset.cabinet);
    }
    EXPECT_EQ(rig.service.getCurrentPreset().params, preset.params);
    EXPECT_EQ(rig.service.getCurrentPreset().name, "Imported preset ");
}

TEST(VelorixEditorServicePresetsTest, QuickChangeRequestsAreFolded)
{
    PresetRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    // Slows each exchange, so that the requests below pile up while the first one is still under
    // way.
    rig.link.unit->setLatencyUs(2000);
    rig.link.unit->clearHostMessages();
    rig.listener.clear();

    for (int slot = 10; slot < 20; ++slot)
        ASSERT_TRUE(rig.service.requestChangePreset(slot).ok);
    ASSERT_TRUE(rig.waitIdle());

    // The first request may already be running when the others arrive, and those shrink to the
    // newest one. That gives two changes, or one if all ten were folded before the task began.
    // Slot 19 wins in both cases.
    const int changes = rig.messagesOfType(PROGRAM_CHANGE);
    EXPECT_GE(changes, 1);
    EXPECT_LE(changes, 2);
    EXPECT_EQ(rig.link.unit->currentProgram(), 19);
    EXPECT_EQ(rig.service.getCurrentPresetIndex(), 19);
    EXPECT_EQ(rig.service.getCurrentPreset().name, "Preset 19");
}

TEST(VelorixEditorServicePresetsTest, RefusedChangeLetsTheNextRequestThrough)
{
    PresetRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    rig.link.unit->nackNth(PROGRAM_CHANGE, 1);
    ASSERT_TRUE(rig.service.requestChangePreset(3).ok);
    ASSERT_TRUE(rig.waitIdle());
    // The refused change must not leave the service thinking a change is still pending, or the
    // request for slot 5 would be folded away.
    EXPECT_EQ(rig.service.getState(), State::Ready);
    rig.link.protocol->clearError();

    ASSERT_TRUE(rig.service.requestChangePreset(5).ok);
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(rig.service.getCurrentPresetIndex(), 5);
}

TEST(VelorixEditorServicePresetsTest, SaveToOwnSlotKeepsTheStoredCabinet)
{
    PresetRig rig;
    rig.link.unit->setCurrentProgram(2);
    ASSERT_TRUE(rig.attachAndRefresh());
    const auto storedCabinet = rig.link.unit->preset(2).cabinet;
    // The unit now plays a cabinet that differs from the one stored in slot 2. Without this
    // difference an unwanted write of the cabinet would go unnoticed in the slot.
    auto inUse = rig.link.unit->userCabinet(9);
    inUse.name = "Other cab";
    rig.link.unit->setCurrentCabinet(inUse);
    DoneFlag changed;
    ASSERT_TRUE(rig.service.setParameterValue(3, {ParameterValue::Real, 1.0}, changed.callback()).ok);
    ASSERT_TRUE(changed.wait());
    ASSERT_TRUE(rig.service.isCurrentPresetModified());
    // Cleared just before the save, so the write counts below belong to it.
    rig.link.unit->clearHostMessages();

    DoneFlag saved;
    ASSERT_TRUE(rig.service.saveCurrentPreset(saved.callback()).ok);
    ASSERT_TRUE(saved.wait());
    EXPECT_EQ(rig.service.getState(), State::Ready);
    // Saving in place writes the values, here a gain of 1.0 kept as 0.1, but neither the samples
    // nor the name of the cabinet.
    EXPECT_EQ(rig.writesOf(DataBlockType::PresetCabinetData), 0);
    EXPECT_EQ(rig.writesOf(DataBlockType::PresetCabinetName), 0);
    EXPECT_EQ(rig.link.unit->preset(2).cabinet, storedCabinet);
    EXPECT_FLOAT_EQ(rig.link.unit->preset(2).params.at(2), 0.1f);
    EXPECT_FALSE(rig.service.isCurrentPresetModified());
}

TEST(VelorixEditorServicePresetsTest, SaveToAnotherSlotCarriesTheCabinetAndName)
{
    PresetRig rig;
    auto current = rig.link.unit->preset(2);
    // Set before the program is chosen, so the refresh finds a current preset that refers to a
    // user cabinet by number.
    current.params[cabinetSlot] = 10004; // a user cabinet
    rig.link.unit->setPreset(2, current);
    rig.link.unit->setCurrentProgram(2);
    ASSERT_TRUE(rig.attachAndRefresh());
    auto inUse = rig.link.unit->userCabinet(4);
    rig.link.unit->setCurrentCabinet(inUse);

    DoneFlag saved;
    ASSERT_TRUE(rig.service.saveCurrentPresetToLocation(40, std::string("Saved copy"), saved.callback()).ok);
    ASSERT_TRUE(saved.wait());
    EXPECT_EQ(rig.service.getState(), State::Ready);
    const auto written = rig.link.unit->preset(40);
    EXPECT_EQ(written.name, "Saved copy");
    ASSERT_TRUE(written.cabinet.has_value());
    // The new slot gets the cabinet the unit is using, not the one stored in slot 2.
    EXPECT_EQ(written.cabinet->samples, inUse.samples);
    EXPECT_EQ(written.cabinet->name, inUse.name);
    // Stored as 10004, the choice is written as -4, because the cabinet now lies in the slot
    // itself.
    EXPECT_EQ(written.params.at(cabinetSlot), -4.0f);
    // The service goes over to the slot it saved to, and its list shows the new name without
    // another refresh.
    EXPECT_EQ(rig.service.getCurrentPresetIndex(), 40);
    VelorixEditorService::SlotEntry entry;
    rig.service.getPresetEntry(40, entry);
    EXPECT_EQ(entry.name, "Saved copy");
}

TEST(VelorixEditorServicePresetsTest, SaveFaultsAreReportedWithTheStepsText)
{
    // A null error marks the case where the unit goes away for good, which is checked differently
    // below.
    struct Case
    {
        const char* name;
        std::function<void(VirtualUnit&)> fault;
        const char* error;
    };
    // Saving to another slot reads the cabinet in use (samples, name), then
    // writes name, data, cabinet data, cabinet name.
    const Case cases[] = {
        {"cabinet read refused", [](VirtualUnit& u) { u.nackNth(READ_REQUEST, 1); },
         "Could not get preset cabinet data"},
        {"name write unanswered", [](VirtualUnit& u) { u.dropReplyNth(TRANSFER_START, 1); },
         "Could not set preset name"},
        {"data write refused", [](VirtualUnit& u) { u.nackNth(TRANSFER_START, 2); }, "Could not set preset data"},
        {"unit leaves during the cabinet read", [](VirtualUnit& u) { u.vanishAfter(30); }, nullptr},
    };
    // Each case gets a fresh rig, so no counted fault or broken link carries over to the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PresetRig rig;
        ASSERT_TRUE(rig.attachAndRefresh());
        const auto before = rig.service.getCurrentPreset();
        c.fault(*rig.link.unit);
        DoneFlag saved;
        // The save is accepted in every case, and its callback comes even when a step fails. The
        // fault shows in the state and the error text instead.
        ASSERT_TRUE(rig.service.saveCurrentPresetToLocation(50, std::nullopt, saved.callback()).ok);
        ASSERT_TRUE(saved.wait());
        if (c.error != nullptr)
        {
            // The unit stayed: the error is told and the link is back.
            EXPECT_TRUE(recoveredFrom(rig.service, rig.listener, c.error));
        }
        else
        {
            // Whether the cabinet read fails first or the lost link is noticed first depends on
            // timing, so both texts are accepted.
            EXPECT_EQ(rig.service.getState(), State::Error);
            EXPECT_THAT(rig.service.getErrorMessage(),
                        ::testing::AnyOf("Could not get preset cabinet data", "A communication error occurred"));
        }
        // A failed save must leave the mirror as it was, whichever step broke.
        EXPECT_EQ(rig.service.getCurrentPreset(), before);
        EXPECT_TRUE(rig.settledAfterFault());
    }
}

TEST(VelorixEditorServicePresetsTest, SaveWithoutCurrentIndexIsRefused)
{
    PresetRig rig;
    // Attached without a refresh, so the service does not know which preset plays and has no slot
    // to save to.
    ASSERT_TRUE(rig.attach());
    DoneFlag saved;
    ASSERT_TRUE(rig.service.saveCurrentPreset(saved.callback()).ok);
    ASSERT_TRUE(saved.wait());
    // The refused save ends its task and calls back, but does not count as an error.
    EXPECT_EQ(rig.service.getState(), State::Ready);
}

TEST(VelorixEditorServicePresetsTest, ReorderFollowsTheCycles)
{
    // Slot 0 plays throughout: a reorder that moves it reads it once more
    // at the end, so the mirror holds what the unit now plays.
    struct Case
    {
        const char* name;
        std::vector<int> toOrder;
        int steps;
        int rereads;
    };
    auto moveFirstToSix = identityOrder(8);
    // Gives 1, 2, 3, 4, 5, 0, 6, 7: the first preset moves to the sixth place and five others
    // close up. Six slots change, hence 12 steps.
    std::rotate(moveFirstToSix.begin(), moveFirstToSix.begin() + 1, moveFirstToSix.begin() + 6);
    const Case cases[] = {
        {"unchanged", identityOrder(8), 0, 0}, {"swap", {1, 0, 2, 3}, 4, 1},       {"three-cycle", {1, 2, 0}, 6, 1},
        {"move one", moveFirstToSix, 12, 1},   {"current stays", {0, 2, 1}, 4, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PresetRig rig;
        ASSERT_TRUE(rig.attachAndRefresh());
        std::vector<VelorixData::Preset> before;
        for (int slot = 0; slot < 8; ++slot)
            before.push_back(rig.link.unit->preset(slot));
        rig.link.unit->clearHostMessages();
        std::vector<double> progress;

        ASSERT_EQ(rig.service.getCurrentPresetIndex(), 0);
        ASSERT_TRUE(rig.reorder(c.toOrder, &progress));
        EXPECT_EQ(rig.service.getState(), State::Ready);
        EXPECT_EQ(rig.presetReads() + rig.presetWrites(), c.steps + c.rereads);
        // The index stays 0 even where another preset has moved into that slot: the unit goes on
        // playing the slot, not the old content.
        EXPECT_EQ(rig.service.getCurrentPresetIndex(), 0);
        EXPECT_EQ(rig.service.getCurrentPreset().name, rig.link.unit->preset(0).name);
        EXPECT_EQ(rig.service.getCurrentPreset().params, rig.link.unit->preset(presetCount).params);
        // One report at the start and one per step: the swap with 4 steps gives five, from 0.0 to
        // 1.0. An unchanged order gives the 0.0 alone, which is why the last value is checked only
        // when there are steps.
        ASSERT_EQ(progress.size(), size_t(c.steps) + 1);
        EXPECT_EQ(progress.front(), 0.0);
        if (c.steps > 0)
        {
            EXPECT_DOUBLE_EQ(progress.back(), 1.0);
        }
        // One flushed store per written type: name, data, cabinet data, cabinet name.
        EXPECT_EQ(rig.messagesOfType(STORE), c.steps > 0 ? 4 : 0);
        for (size_t k = 0; k < c.toOrder.size(); ++k)
        {
            // toOrder names the source: slot k now holds what was in slot toOrder[k]. For the
            // three-cycle 1, 2, 0, slot 0 has the former 1, slot 1 the former 2 and slot 2 the
            // former 0. The list entries must have moved the same way.
            const auto& expected = before[size_t(c.toOrder[k])];
            const auto moved = rig.link.unit->preset(int(k));
            EXPECT_EQ(moved.name, expected.name) << k;
            EXPECT_EQ(moved.cabinet, expected.cabinet) << k;
            VelorixEditorService::SlotEntry entry;
            rig.service.getPresetEntry(int(k), entry);
            EXPECT_EQ(entry.name, expected.name) << k;
        }
    }
}

TEST(VelorixEditorServicePresetsTest, ReorderRefusesOrdersThatAreNotPermutations)
{
    PresetRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    rig.link.unit->clearHostMessages();
    // In turn: a slot named twice, lists of unequal length, a slot outside the list, a starting
    // order that is not 0, 1, 2, and more entries than there are slots.
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> bad = {
        {{0, 1, 2}, {0, 0, 2}},
        {{0, 1, 2}, {0, 1}},
        {{0, 1, 2}, {0, 1, 3}},
        {{2, 1, 0}, {0, 1, 2}},
        {identityOrder(129), identityOrder(129)},
    };
    for (const auto& [from, to] : bad)
        EXPECT_STREQ(rig.service.beginReorderPresets({}, from, to, 0, {}).message, "Invalid preset order");
    EXPECT_TRUE(rig.link.unit->hostMessages().empty());
    EXPECT_EQ(rig.service.getState(), State::Ready);
}

TEST(VelorixEditorServicePresetsTest, ReorderFaultsAreReportedAndReleaseEverything)
{
    // Several texts are allowed where it depends on timing which step meets the fault.
    struct Case
    {
        const char* name;
        std::function<void(VirtualUnit&)> fault;
        std::vector<const char*> errors;
    };
    const Case cases[] = {
        {"read refused", [](VirtualUnit& u) { u.nackNth(READ_REQUEST, 6); }, {"Failed to get preset"}},
        {"write unanswered", [](VirtualUnit& u) { u.dropReplyNth(TRANSFER_END, 2); }, {"Failed to set preset"}},
        {"flush refused", [](VirtualUnit& u) { u.nackNth(STORE, 1); }, {"Failed to store presets"}},
        {"unit leaves",
         [](VirtualUnit& u) { u.vanishAfter(100); },
         {"Failed to get preset", "Failed to set preset", "A communication error occurred"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PresetRig rig;
        ASSERT_TRUE(rig.attachAndRefresh());
        // Drops the states of the first refresh, so the count of Refreshing below sees just the
        // one that follows the fault.
        rig.listener.clear();
        c.fault(*rig.link.unit);
        // Reversing eight slots makes four swaps and leaves none in place, so there are 16 steps
        // for a fault to land in.
        std::vector<int> reversed = identityOrder(8);
        std::reverse(reversed.begin(), reversed.end());
        ASSERT_TRUE(rig.reorder(reversed));
        // The callback ends the reorder, but recovery and the new refresh may still be running.
        ASSERT_TRUE(rig.waitIdle());
        const auto message = rig.service.getErrorMessage();
        EXPECT_TRUE(std::find(c.errors.begin(), c.errors.end(), message) != c.errors.end()) << message;
        if (rig.link.unit->isOnBus())
        {
            // The unit stayed: the error is told, and what it holds is read again.
            EXPECT_TRUE(recoveredFrom(rig.service, rig.listener, message));
            const auto states = rig.listener.stateHistory();
            // A broken reorder can leave slots half moved, so the lists are read again, and once
            // is enough.
            EXPECT_EQ(std::count(states.begin(), states.end(), State::Refreshing), 1);
        }
        else
        {
            EXPECT_EQ(rig.service.getState(), State::Error);
        }
        EXPECT_TRUE(rig.settledAfterFault());
    }
}

TEST(VelorixEditorServicePresetsTest, ReorderStopsWhenTheServiceLeavesItsState)
{
    PresetRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    rig.link.unit->clearHostMessages();
    // Makes the fault happen once, although progress is reported many times past the mark.
    auto fired = std::make_shared<std::atomic<bool>>(false);
    DoneFlag done;
    // All 128 slots change places, which makes 256 steps. The mark of 0.1 is passed around step
    // 26, with far fewer than 20 presets written.
    std::vector<int> reversed = identityOrder(presetCount);
    std::reverse(reversed.begin(), reversed.end());
    ASSERT_TRUE(rig.service
                    .beginReorderPresets(
                        [&rig, fired](double fraction)
                        {
                            if (fraction > 0.1 && !fired->exchange(true))
                                rig.service.linkStateChanged(LinkState::Failed);
                        },
                        identityOrder(), reversed, 0, done.callback())
                    .ok);
    ASSERT_TRUE(done.wait());
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_TRUE(recoveredFrom(rig.service, rig.listener, "A communication error occurred"));
    // The reorder has to stop soon after the state changed instead of finishing its list, and the
    // closing flush must not be sent.
    EXPECT_LT(rig.presetWrites(), 20);
    EXPECT_EQ(rig.messagesOfType(STORE), 0);
    EXPECT_TRUE(rig.settledAfterFault());
}

// Ready-wait, version check, refresh and reading the current preset.
#include "AttachedUnitRig.h"
#include "ServiceTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Velorix;
using namespace Velorix::Testing;
using State = VelorixEditorService::State;
using EntryState = VelorixEditorService::EntryState;

namespace
{
// Rigs built with this minimum can end a ready-wait in UpdateRequired. Without a minimum, any
// version is accepted in the comparison table below, even an empty one, so tests that only care
// about the waiting leave it out.
const VersionInfo applicationMinimum{{3, 4, 1, 0}, {6, 0, 0, 0}, -1};

// Runs the ready-wait and returns the state it ended in.
State waitForReady(ServiceTestRig& rig)
{
    DoneFlag done;
    // A wait that is not accepted, or does not finish within 20 s, is reported as Disconnected. No
    // caller expects that state, so such a run fails the caller's comparison instead of passing by
    // chance.
    if (!rig.service.beginWaitForReady(done.callback()).ok || !done.wait(20000))
        return State::Disconnected;
    return rig.service.getState();
}

// Runs waitForReady directly inside a quick task and returns its result.
Result runWaitForReady(ServiceTestRig& rig)
{
    Result result;
    DoneFlag done;
    // Going through a quick task gives the test the raw Result of the wait, with its specific
    // message; beginWaitForReady shows only the state and the message for the user. The lambda
    // writes to locals by reference, so the function waits for the task before it returns.
    rig.service.startQuickTask(
        [&](VelorixEditorService::Task& task)
        {
            result = rig.service.waitForReady(task);
            return result;
        },
        done.callback());
    done.wait(20000);
    return result;
}

// Counts over all preset slots, so two calls with different states can show that a refresh split
// the list cleanly: 21 Valid and presetCount - 21 Stale leave no slot in a third state.
int presetSlotsIn(ServiceTestRig& rig, EntryState state)
{
    int n = 0;
    for (int slot = 0; slot < presetCount; ++slot)
    {
        VelorixEditorService::SlotEntry entry;
        rig.service.getPresetEntry(slot, entry);
        n += entry.state == state ? 1 : 0;
    }
    return n;
}
} // namespace

TEST(VelorixEditorServiceRefreshTest, ResponsiveUnitPingsOnceWaitsThenChecksVersions)
{
    ServiceTestRig rig({}, applicationMinimum);
    ASSERT_TRUE(rig.attach());
    // Drops what attaching sent, so the counts below cover the ready-wait alone.
    rig.link.unit->clearHostMessages();

    EXPECT_EQ(waitForReady(rig), State::Ready);
    // The first ping finds the unit responsive and the second confirms it after the pause. The
    // version request follows only then.
    EXPECT_EQ(rig.messagesOfType(PING), 2);
    EXPECT_EQ(rig.messagesOfType(VERSION_REQUEST), 1);
    // This is the service clock's total of requested sleep, not elapsed time, so it can be
    // compared exactly although the test runs faster.
    EXPECT_EQ(rig.clock.sleptMs.load(), 3000);
    EXPECT_EQ(rig.service.getUnitVersions(), rig.link.unit->versions());
    const auto states = rig.listener.stateHistory();
    // Guards the index below: with fewer than two states, size() - 2 would wrap around to a huge
    // unsigned value.
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[states.size() - 2], State::Connecting);
}

TEST(VelorixEditorServiceRefreshTest, SilentUnitTimesOutAfterFifteenSeconds)
{
    VirtualUnitConfig config;
    config.bootTimeMs = 600000; // NACKs every ping
    ServiceTestRig rig(config);
    ASSERT_TRUE(rig.attach());
    rig.link.unit->clearHostMessages();

    // This wait must be the only one before the pings are counted, because the second wait further
    // down sends pings of its own. At 0, 500, ... 15000 ms there are 15000 / 500 + 1 = 31 pings,
    // and the upper bound leaves room for one more.
    EXPECT_STREQ(runWaitForReady(rig).message, "Timeout waiting for ready");
    // Pings every 500 ms: the check after 15 s is the 31st ping's.
    EXPECT_GE(rig.messagesOfType(PING), 31);
    EXPECT_LE(rig.messagesOfType(PING), 32);

    // The same time-out through the public entry point: the internal message is replaced by the
    // one for the user and the state becomes Error.
    EXPECT_EQ(waitForReady(rig), State::Error);
    EXPECT_EQ(rig.service.getErrorMessage(), "Timed out waiting for device to become ready");
    EXPECT_TRUE(rig.settledAfterFault());
}

TEST(VelorixEditorServiceRefreshTest, UnitBootingForAWhileBecomesReady)
{
    VirtualUnitConfig config;
    config.bootTimeMs = 60;
    // Pings go unanswered during the boot instead of being NACKed, so the wait has to survive
    // reply time-outs as well as refusals.
    config.silentWhileBooting = true;
    ServiceTestRig rig(config);
    ASSERT_TRUE(rig.attach());
    EXPECT_EQ(waitForReady(rig), State::Ready);
}

TEST(VelorixEditorServiceRefreshTest, ReadyWaitFailures)
{
    struct Case
    {
        const char* name;
        std::function<void(VirtualUnit&)> fault;
        // Null where the text is not checked: a vanished unit must make the wait fail, but the
        // test does not fix which step notices it.
        const char* result;
    };
    const Case cases[] = {
        {"second ping refused", [](VirtualUnit& u) { u.nackNth(PING, 2); }, "Second ping check failed"},
        {"second ping unanswered", [](VirtualUnit& u) { u.dropReplyNth(PING, 2); }, "Second ping check failed"},
        {"unit vanishes", [](VirtualUnit& u) { u.vanishAfter(0); }, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ServiceTestRig rig;
        ASSERT_TRUE(rig.attach());
        // Armed after attaching, so that the fault meets the ready-wait and attaching itself
        // succeeds.
        c.fault(*rig.link.unit);
        const auto result = runWaitForReady(rig);
        EXPECT_FALSE(result.ok);
        if (c.result != nullptr)
        {
            EXPECT_STREQ(result.message, c.result);
        }

        // A fresh rig is needed because the first unit has already taken its fault. The second run
        // shows that each of these causes ends in the same state and user message, however
        // different the raw results are.
        ServiceTestRig again;
        ASSERT_TRUE(again.attach());
        c.fault(*again.link.unit);
        EXPECT_EQ(waitForReady(again), State::Error);
        EXPECT_EQ(again.service.getErrorMessage(), "Timed out waiting for device to become ready");
        EXPECT_TRUE(again.settledAfterFault());
    }
}

TEST(VelorixEditorServiceRefreshTest, CancelDuringTheWaitFails)
{
    VirtualUnitConfig config;
    config.bootTimeMs = 600000;
    ServiceTestRig rig(config);
    ASSERT_TRUE(rig.attach());
    // Cancelling from within the clock's sleep guarantees that the wait has begun and is not over.
    // The long boot time keeps the unit from becoming ready first.
    rig.clock.setOnSleep([&] { rig.service.cancelAll(); });
    EXPECT_STREQ(runWaitForReady(rig).message, "Cancelled while waiting for ready");
}

TEST(VelorixEditorServiceRefreshTest, FailedVersionRequestMeansUpdateRequired)
{
    ServiceTestRig rig({}, applicationMinimum);
    ASSERT_TRUE(rig.attach());
    // The pings still succeed, so only the version check fails. The versions then stay empty, and
    // an empty version is below the minimum, which gives UpdateRequired and not Error.
    rig.link.unit->nackNth(VERSION_REQUEST, 1);
    EXPECT_EQ(waitForReady(rig), State::UpdateRequired);
    EXPECT_EQ(rig.service.getUnitVersions(), VersionInfo{});
}

TEST(VelorixEditorServiceRefreshTest, VersionComparison)
{
    struct Case
    {
        VersionInfo unit;
        bool withMinimum;
        bool sufficient;
    };
    const Case cases[] = {
        {{{3, 4, 1, 0}, {6, 0, 0, 0}, 1}, true, true},
        {{{3, 4, 0, 0}, {6, 0, 0, 0}, 1}, true, false},
        {{{3, 4, 1, 0}, {5, 9, 9, 0}, 1}, true, false},
        {{{4, 0, 0, 0}, {7, 0, 0, 0}, 1}, true, true},
        {{{3, 4, 0, 255}, {6, 0, 0, 0}, 1}, true, false},
        {{}, true, false},
        {{}, false, true},
        {{{1, 0, 0, 0}, {1, 0, 0, 0}, 0}, false, true},
    };
    for (const auto& c : cases)
    {
        // No unit is attached: the answer depends on the argument and on the minimum, which is
        // fixed at construction, hence a new service for each case.
        FastServiceClock clock;
        VelorixEditorService service(c.withMinimum ? std::optional<VersionInfo>(applicationMinimum) : std::nullopt,
                                     clock);
        EXPECT_EQ(service.versionsSufficient(c.unit), c.sufficient)
            << int(c.unit.system.major) << "." << int(c.unit.system.minor) << "." << int(c.unit.system.patch);
    }
}

TEST(VelorixEditorServiceRefreshTest, RefreshMirrorsTheUnit)
{
    ServiceTestRig rig;
    auto& unit = *rig.link.unit;
    // The unit is changed before it is attached, so the refresh is what carries these values into
    // the service.
    auto named = unit.preset(5);
    named.name = "A very long name with ~ in it";
    unit.setPreset(5, named);
    unit.setCurrentProgram(7);
    ASSERT_TRUE(rig.attachAndRefresh());

    EXPECT_EQ(presetSlotsIn(rig, EntryState::Valid), presetCount);
    VelorixEditorService::SlotEntry entry;
    rig.service.getPresetEntry(5, entry);
    // Cut to 16 characters, which is exactly "A very long name". The "~" lies beyond the cut, so
    // this line tests the length limit only.
    EXPECT_EQ(entry.name, "A very long name");
    rig.service.getPresetEntry(9, entry);
    EXPECT_EQ(entry.name, VelorixEditorService::sanitizeName(unit.preset(9).name, 16));
    rig.service.getUserCabinetEntry(31, entry);
    EXPECT_EQ(entry.state, EntryState::Valid);
    // Cabinet names are held to 15 characters, one fewer than preset names.
    EXPECT_EQ(entry.name, VelorixEditorService::sanitizeName(unit.userCabinet(31).name, 15));

    // Empty slots are skipped and the others keep their slot order, so the comparison checks the
    // order of the list too.
    std::vector<AmpInfo> expectedAmps;
    for (int slot = 0; slot < ampModelSlotCount; ++slot)
        if (!unit.ampModel(slot).info.isEmpty())
            expectedAmps.push_back(unit.ampModel(slot).info);
    EXPECT_EQ(rig.service.getAmpList(), expectedAmps);
    ParameterInfo model;
    ASSERT_TRUE(rig.service.getParameterInfo(ParameterId::ampModel, model).ok);
    // One more than the amps, for the "NONE" choice that is offered even when the unit holds no
    // amp models.
    EXPECT_EQ(model.choices.size(), expectedAmps.size() + 1);
    ParameterInfo cabinet;
    ASSERT_TRUE(rig.service.getParameterInfo(ParameterId::cabinetChoice, cabinet).ok);
    ASSERT_EQ(cabinet.choices.size(), 3 + expectedAmps.size() + userCabinetCount);
    EXPECT_EQ(cabinet.choices.back().value.value, 10031);

    EXPECT_EQ(rig.service.getGlobals(), unit.globals());
    EXPECT_EQ(rig.service.getCurrentPresetIndex(), 7);
    const auto current = rig.service.getCurrentPreset();
    EXPECT_EQ(current.params, unit.preset(7).params);
    EXPECT_EQ(current.name, VelorixEditorService::sanitizeName(unit.preset(7).name, 16));
    ASSERT_TRUE(current.cabinet.has_value());
    EXPECT_EQ(current.cabinet->name, unit.currentCabinet().name);
    // Only the name: the samples count as not read until something reads them.
    EXPECT_FALSE(rig.service.getCurrentCabinetIfRead().has_value());
    EXPECT_FALSE(rig.service.isCurrentPresetModified());

    const auto events = rig.listener.eventList();
    // The index is announced before the preset, and these are the last two events of the refresh.
    // A listener handling the preset event has thus already been told which slot is current.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].kind, "currentIndex");
    EXPECT_EQ(events[events.size() - 2].value, 7);
    EXPECT_EQ(events.back().kind, "currentPreset");
}

TEST(VelorixEditorServiceRefreshTest, UnitWithoutAmpModelsOffersOnlyNone)
{
    ServiceTestRig rig;
    for (int slot = 0; slot < ampModelSlotCount; ++slot)
        rig.link.unit->setAmpModel(slot, AmpModel{});
    ASSERT_TRUE(rig.attachAndRefresh());
    EXPECT_TRUE(rig.service.getAmpList().empty());
    ParameterInfo model;
    ASSERT_TRUE(rig.service.getParameterInfo(ParameterId::ampModel, model).ok);
    // Has to stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(model.choices.size(), 1u);
    EXPECT_EQ(model.choices[0].label, "NONE");
}

TEST(VelorixEditorServiceRefreshTest, ReadCurrentPresetFromWorkingCopyTakesParamsOf128AndNameOfSlot)
{
    ServiceTestRig rig;
    auto& unit = *rig.link.unit;
    // Chosen before the working copy is edited, because choosing another preset on the unit
    // discards edits held there.
    unit.setCurrentProgram(4);
    auto working = unit.preset(workingCopyIndex);
    ASSERT_FALSE(working.params.empty());
    // A change to one parameter is enough to tell the working copy from the stored preset 4. The
    // check above makes sure that begin() points to an element.
    working.params.begin()->second += 1.0f;
    unit.setPreset(workingCopyIndex, working);
    ASSERT_TRUE(rig.attach());

    DoneFlag done;
    ASSERT_TRUE(rig.service.refreshCurrentPreset().ok);
    // The refresh was started without a callback, so an idle service is the sign that it has
    // finished.
    ASSERT_TRUE(rig.waitIdle());
    const auto current = rig.service.getCurrentPreset();
    EXPECT_EQ(current.params, working.params);
    EXPECT_NE(current.params, unit.preset(4).params);
    EXPECT_EQ(current.name, VelorixEditorService::sanitizeName(unit.preset(4).name, 16));
    EXPECT_EQ(rig.service.getCurrentPresetIndex(), 4);
}

// Faults in the middle of the refresh: the 10th preset name read is hit.
TEST(VelorixEditorServiceRefreshTest, FaultDuringRefreshKeepsWhatWasRead)
{
    // 256 amp slots, the globals, then preset names: slot 10 is read request 268.
    constexpr int slotTenRead = ampModelSlotCount + 1 + 11;
    struct Case
    {
        const char* name;
        std::function<void(ServiceTestRig&)> fault;
        // Set when the transport also reports the loss, which may come last.
        bool linkLost = false;
    };
    const Case cases[] = {
        {"NACK", [](ServiceTestRig& rig) { rig.link.unit->nackNth(READ_REQUEST, slotTenRead); }},
        {"silence", [](ServiceTestRig& rig) { rig.link.unit->dropReplyNth(READ_REQUEST, slotTenRead); }},
        {"unplug",
         [](ServiceTestRig& rig)
         {
             rig.listener.setOnPresetEntry(
                 [&rig](int slot)
                 {
                     if (slot == 10)
                         rig.link.unit->unplug();
                 });
         },
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ServiceTestRig rig;
        ASSERT_TRUE(rig.attach());
        // The ready-wait is finished before the fault is armed, which places the fault in the
        // refresh.
        ASSERT_EQ(waitForReady(rig), State::Ready);
        const auto globalsBefore = rig.link.unit->globals();
        c.fault(rig);

        DoneFlag done;
        ASSERT_TRUE(rig.service.beginRefreshAll(done.callback()).ok);
        ASSERT_TRUE(done.wait());
        EXPECT_EQ(rig.service.getState(), State::Error);
        const auto message = rig.service.getErrorMessage();
        if (c.linkLost)
            EXPECT_THAT(message, ::testing::AnyOf("Could not refresh the device", "A communication error occurred"));
        else
            EXPECT_EQ(message, "Could not refresh the device");
        // With a NACK or silence the read for slot 10 fails, so slots 0 to 9 stay Valid and the
        // failure does not throw them away.
        EXPECT_EQ(presetSlotsIn(rig, EntryState::Valid), 10);
        VelorixEditorService::SlotEntry entry;
        rig.service.getPresetEntry(9, entry);
        EXPECT_EQ(entry.name, VelorixEditorService::sanitizeName(rig.link.unit->preset(9).name, 16));
        // The globals are read before the preset names, so they are already mirrored when the
        // fault comes. The current index comes after the names and is never reached, which leaves
        // it at -1.
        EXPECT_EQ(rig.service.getGlobals(), globalsBefore);
        EXPECT_EQ(rig.service.getCurrentPresetIndex(), -1);
        EXPECT_TRUE(rig.settledAfterFault());
        // Removes the callback, which holds a reference to the rig, before the rig is destroyed.
        rig.listener.setOnPresetEntry({});
    }
}

TEST(VelorixEditorServiceRefreshTest, CancelDuringPresetNamesLeavesTheRestStale)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attach());
    rig.listener.setOnPresetEntry(
        [&rig](int slot)
        {
            if (slot == 20)
                rig.service.cancelAll();
        });
    DoneFlag done;
    ASSERT_TRUE(rig.service.beginRefreshAll(done.callback()).ok);
    ASSERT_TRUE(done.wait());
    rig.listener.setOnPresetEntry({});
    EXPECT_EQ(rig.service.getState(), State::Error);
    EXPECT_EQ(rig.service.getErrorMessage(), "Could not refresh the device");
    // The entry is already Valid when its callback runs, so cancelling at slot 20 keeps slots 0 to
    // 20, which is 21 entries. The slots not yet read count as Stale.
    EXPECT_EQ(presetSlotsIn(rig, EntryState::Valid), 21);
    EXPECT_EQ(presetSlotsIn(rig, EntryState::Stale), presetCount - 21);
    EXPECT_TRUE(rig.settledAfterFault());
}

// Unplugged with unsaved edits and plugged back in, the editor attaching the
// unit as it does: the refresh shows what the unit plays, its working copy,
// still marked modified; a preset chosen on the unit meanwhile carries none
// of those edits.
TEST(VelorixEditorServiceRefreshTest, PluggedBackInShowsTheWorkingCopyTheUnitPlays)
{
    constexpr int32_t ampGain = 3;
    struct Case
    {
        const char* name;
        // Negative when nothing is chosen on the unit while it is away.
        int chosenOnTheUnit;
        bool modifiedAfter;
    };
    const Case cases[] = {
        {"the same preset", -1, true},
        {"another preset chosen while away", 9, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AttachedUnitRig rig;
        ASSERT_TRUE(rig.waitUntilMirrored());
        const int current = rig.service.getCurrentPresetIndex();
        DoneFlag set;
        ASSERT_TRUE(rig.service.setParameterValue(ampGain, {ParameterValue::Real, 7.3}, set.callback()).ok);
        ASSERT_TRUE(set.wait());
        ASSERT_TRUE(rig.service.isCurrentPresetModified());
        // Kept as a copy to compare with after the unit returns. The next check proves that the
        // edit reached the unit and differs from the stored preset.
        const auto edited = rig.unit->preset(workingCopyIndex);
        ASSERT_NE(edited.params, rig.unit->preset(current).params);

        rig.unit->unplug();
        // The service must have let go of the unit before a program is chosen on it, so that the
        // choice is made while nothing is mirroring it.
        ASSERT_TRUE(rig.waitSettledIn(State::Disconnected));
        if (c.chosenOnTheUnit >= 0)
            rig.unit->setCurrentProgram(c.chosenOnTheUnit);
        // waitUntilMirrored looks for a Refreshing state in this history. Left in place, the one
        // from the first attachment could satisfy it in the short Ready gap before the new
        // ready-wait. Clearing has to come before plugIn, as the polling thread may attach the
        // unit at once and the new entry would be lost.
        rig.listener.clear();
        rig.unit->plugIn();
        ASSERT_TRUE(rig.waitUntilMirrored());

        const int playing = rig.unit->currentProgram();
        EXPECT_EQ(rig.service.getCurrentPresetIndex(), playing);
        const auto shown = rig.service.getCurrentPreset();
        EXPECT_EQ(shown.params, rig.unit->preset(workingCopyIndex).params);
        EXPECT_EQ(shown.name, VelorixEditorService::sanitizeName(rig.unit->preset(playing).name, 16));
        EXPECT_EQ(rig.service.isCurrentPresetModified(), c.modifiedAfter);
        if (c.chosenOnTheUnit < 0)
        {
            // The comparison with the unit's working copy above would also hold if the unit had
            // lost the edits. This one shows that they survived the unplugging.
            EXPECT_EQ(shown.params, edited.params);
        }
    }
}

// The service core: task machinery, attachment, listeners, errors.
#include "ScriptedHidDevice.h"
#include "ServiceTestRig.h"
#include "VelorixBootloader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

using namespace Velorix;
using namespace Velorix::Testing;
using State = VelorixEditorService::State;
using EntryState = VelorixEditorService::EntryState;

namespace
{
// Work that ends at once, for tests that look at queueing and callbacks and not at what a task
// does.
VelorixEditorService::Work succeed()
{
    return [](VelorixEditorService::Task&) { return Result::success(); };
}

// A task that holds the worker until released.
struct Gate
{
    // Good for one release: a second set_value on the same promise throws.
    std::promise<void> release;
    // Must stay below release, since members are initialised in the order of their declaration and
    // this one takes its future from the promise. Once the gate is released, later waits return at
    // once.
    std::shared_future<void> opened = release.get_future().share();
    // Tells the test thread that the worker is inside the task, so that what is queued afterwards
    // is known to be waiting behind it.
    std::atomic<bool> entered{false};

    VelorixEditorService::Work work()
    {
        // The work holds a pointer to the gate, so the gate has to live until the task has
        // finished.
        return [this](VelorixEditorService::Task&)
        {
            entered = true;
            opened.wait();
            return Result::success();
        };
    }
};
} // namespace

TEST(VelorixEditorServiceTest, StartsDisconnectedWithEmptySlots)
{
    FastServiceClock clock;
    VelorixEditorService service(std::nullopt, clock);
    EXPECT_EQ(service.getState(), State::Disconnected);
    EXPECT_EQ(service.getCurrentPresetIndex(), -1);
    VelorixEditorService::SlotEntry entry;
    ASSERT_TRUE(service.getPresetEntry(127, entry).ok);
    EXPECT_EQ(entry.index, 127);
    EXPECT_EQ(entry.state, EntryState::Unloaded);
    // Slot 127 is the last one and 128 the first refused. The message is compared as the bare
    // format text, with %d not filled in.
    EXPECT_STREQ(service.getPresetEntry(128, entry).message, "Invalid preset index: %d");
    EXPECT_EQ(service.getUnitVersions(), VersionInfo{});
}

// Goes through the three refusals in turn: nothing attached, a bootloader attached, and a unit
// attached but busy. Each must leave the state as it was.
TEST(VelorixEditorServiceTest, StartTaskIsRefusedWhenNotRunningNotConnectedOrBusy)
{
    ServiceTestRig rig;
    bool doneCalled = false;
    auto done = [&doneCalled] { doneCalled = true; };

    auto result = rig.service.startQuickTask(succeed(), done);
    EXPECT_STREQ(result.message, "Cannot start task while not running");
    EXPECT_EQ(rig.service.getState(), State::Disconnected);

    // A bootloader that is never spoken to.
    VelorixTest::ScriptedHidDevice hid;
    BootloaderDevice bootloader(hid);
    // Attaching a bootloader changes the refusal from "not running" to "not connected", as there
    // is still no protocol for a task to talk through.
    rig.service.connectBootloader(&bootloader);
    EXPECT_EQ(rig.service.getState(), State::UpdateRequired);
    result = rig.service.startQuickTask(succeed(), done);
    EXPECT_STREQ(result.message, "Cannot start task while not connected");
    EXPECT_EQ(rig.service.getState(), State::UpdateRequired);

    ASSERT_TRUE(rig.attach());
    Gate gate;
    // A task started with the state Refreshing makes the service busy, so a quick task is refused.
    // Behind another quick task it would be queued, as the queue order test shows.
    ASSERT_TRUE(rig.service.startTask(State::Refreshing, gate.work(), {}).ok);
    result = rig.service.startQuickTask(succeed(), done);
    EXPECT_STREQ(result.message, "Cannot start task while busy");
    EXPECT_EQ(rig.service.getState(), State::Refreshing);
    gate.release.set_value();
    ASSERT_TRUE(rig.waitIdle());
    // A refused start does not call its callback, unlike a task that was accepted and then
    // cancelled. Callers must look at the returned Result to know whether to expect one.
    EXPECT_FALSE(doneCalled);
}

TEST(VelorixEditorServiceTest, QuickTaskReportsReadyAndStaysReady)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attach());
    // Removes the events of attaching, so the history below holds just what the task caused.
    rig.listener.clear();
    DoneFlag done;
    ASSERT_TRUE(rig.service.startQuickTask(succeed(), done.callback()).ok);
    ASSERT_TRUE(done.wait());
    // Ready is reported once even though the state was Ready before, so listeners must expect a
    // notification without a change.
    EXPECT_EQ(rig.listener.stateHistory(), std::vector<State>{State::Ready});
    EXPECT_EQ(rig.service.getState(), State::Ready);
}

TEST(VelorixEditorServiceTest, TasksRunOneAfterAnotherInQueueOrder)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attach());
    std::mutex mutex;
    std::vector<std::string> trace;
    auto record = [&](const char* what)
    {
        // Work runs on the service's worker and not on the test thread, so entries are added under
        // a lock.
        std::lock_guard<std::mutex> lock(mutex);
        trace.push_back(what);
    };
    Gate gate;
    ASSERT_TRUE(rig.service
                    .startQuickTask(
                        [&](VelorixEditorService::Task& task)
                        {
                            // Holds the first task until the second is queued, so the order is
                            // tested with both in the queue and not with one finished before the
                            // other arrives.
                            gate.work()(task);
                            record("work 1");
                            return Result::success();
                        },
                        [&] { record("done 1"); })
                    .ok);
    ASSERT_TRUE(rig.service
                    .startQuickTask(
                        [&](VelorixEditorService::Task&)
                        {
                            record("work 2");
                            return Result::success();
                        },
                        [&] { record("done 2"); })
                    .ok);
    gate.release.set_value();
    ASSERT_TRUE(rig.waitIdle());
    // The first task's callback has to come before the second task's work, so what a callback does
    // is in place when the next task starts.
    EXPECT_EQ(trace, (std::vector<std::string>{"work 1", "done 1", "work 2", "done 2"}));
}

TEST(VelorixEditorServiceTest, CancelAllSkipsQueuedWorkButRunsItsOnDone)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attach());
    Gate gate;
    std::atomic<bool> secondRan{false};
    DoneFlag secondDone;
    ASSERT_TRUE(rig.service.startQuickTask(gate.work(), {}).ok);
    ASSERT_TRUE(rig.service
                    .startQuickTask(
                        [&](VelorixEditorService::Task&)
                        {
                            secondRan = true;
                            return Result::success();
                        },
                        secondDone.callback())
                    .ok);
    // The second task cannot have started yet, because the first is still held at the gate or has
    // not begun. The gate is opened afterwards, as cancelling does not wake a task blocked there.
    ASSERT_TRUE(rig.service.cancelAll().ok);
    gate.release.set_value();
    // Whoever waits for the callback is released even though the work was skipped.
    ASSERT_TRUE(secondDone.wait());
    EXPECT_FALSE(secondRan);
}

TEST(VelorixEditorServiceTest, DisconnectWithNothingAttachedNotifiesNobody)
{
    ServiceTestRig rig;
    rig.service.disconnect();
    EXPECT_TRUE(rig.listener.eventList().empty());
    EXPECT_EQ(rig.service.getState(), State::Disconnected);
}

TEST(VelorixEditorServiceTest, DisconnectUnloadsEveryEntryButKeepsNames)
{
    ServiceTestRig rig;
    // Without a refresh there would be no valid entries to unload and no names to keep.
    ASSERT_TRUE(rig.attachAndRefresh());
    VelorixEditorService::SlotEntry before;
    ASSERT_TRUE(rig.service.getPresetEntry(3, before).ok);
    ASSERT_EQ(before.state, EntryState::Valid);
    rig.listener.clear();

    rig.service.disconnect();

    EXPECT_EQ(rig.service.getState(), State::Disconnected);
    // The unloading is announced with a single allData event.
    EXPECT_EQ(rig.listener.count("allData"), 1);
    for (int slot = 0; slot < presetCount; ++slot)
    {
        VelorixEditorService::SlotEntry entry;
        ASSERT_TRUE(rig.service.getPresetEntry(slot, entry).ok);
        EXPECT_EQ(entry.state, EntryState::Unloaded);
    }
    for (int slot = 0; slot < userCabinetCount; ++slot)
    {
        VelorixEditorService::SlotEntry entry;
        ASSERT_TRUE(rig.service.getUserCabinetEntry(slot, entry).ok);
        EXPECT_EQ(entry.state, EntryState::Unloaded);
    }
    VelorixEditorService::SlotEntry after;
    ASSERT_TRUE(rig.service.getPresetEntry(3, after).ok);
    // Unloaded describes the state and not the text: the name last read remains, while the unit's
    // versions are cleared.
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(rig.service.getUnitVersions(), VersionInfo{});
}

TEST(VelorixEditorServiceTest, LinkFailureSetsErrorAndCancelsQueuedTasks)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attach());

    // Closed and Open reported from outside do not disturb a ready service; it is a failed link
    // that leads to Error.
    rig.service.linkStateChanged(LinkState::Closed);
    rig.service.linkStateChanged(LinkState::Open);
    EXPECT_EQ(rig.service.getState(), State::Ready);

    Gate gate;
    std::atomic<bool> queuedRan{false};
    ASSERT_TRUE(rig.service.startQuickTask(gate.work(), {}).ok);
    ASSERT_TRUE(rig.service
                    .startQuickTask(
                        [&](VelorixEditorService::Task&)
                        {
                            queuedRan = true;
                            return Result::success();
                        },
                        {})
                    .ok);
    // The first task must be running before the unplug, so that the second is certain to be still
    // in the queue.
    ASSERT_TRUE(eventually([&] { return gate.entered.load(); }));
    rig.link.unit->unplug();
    // Error has to appear while the task is still held at the gate, so the failure is not put off
    // until the running task ends.
    ASSERT_TRUE(eventually([&] { return rig.service.getState() == State::Error; }));
    EXPECT_EQ(rig.service.getErrorMessage(), "A communication error occurred");
    gate.release.set_value();
    EXPECT_TRUE(rig.settledAfterFault());
    EXPECT_FALSE(queuedRan);
}

TEST(VelorixEditorServiceTest, ReattachingReplacesTheQueueAndLeavesError)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attach());
    // The failure is just reported to the service while the real link stays up, so the same
    // protocol can be attached again below.
    rig.service.linkStateChanged(LinkState::Failed);
    ASSERT_EQ(rig.service.getState(), State::Error);
    ASSERT_TRUE(rig.service.connectProtocol(rig.link.protocol.get()).ok);
    EXPECT_EQ(rig.service.getState(), State::Ready);
    DoneFlag done;
    ASSERT_TRUE(rig.service.startQuickTask(succeed(), done.callback()).ok);
    EXPECT_TRUE(done.wait());
}

TEST(VelorixEditorServiceTest, DestroyingTheServiceRunsOnDoneOfQueuedTasks)
{
    FastServiceClock clock;
    // Declared before the service, as are the flag and the gate, so that all three outlive it: its
    // destructor still uses the protocol's owner and runs callbacks.
    VirtualUnitHarness link({}, ServiceTestRig::shortTimeouts(), 20);
    ASSERT_TRUE(link.waitUntilOpen());
    DoneFlag queuedDone;
    Gate gate;
    {
        VelorixEditorService service(std::nullopt, clock);
        service.connectProtocol(link.protocol.get());
        ASSERT_TRUE(service.startQuickTask(gate.work(), {}).ok);
        ASSERT_TRUE(service.startQuickTask(succeed(), queuedDone.callback()).ok);
        ASSERT_TRUE(eventually([&] { return gate.entered.load(); }));
        // Has to come before the end of the block, because the destructor waits for the running
        // task and nothing could open the gate after that.
        gate.release.set_value();
    }
    // Checked without waiting, since the callback must have run by the time the destructor
    // returns.
    EXPECT_TRUE(queuedDone.isSet());
}

TEST(VelorixEditorServiceTest, SanitizeNameCutsAndReplaces)
{
    struct Case
    {
        std::string text;
        size_t limit;
        std::string expected;
    };
    // Characters are replaced one for one, so "Tab\there~|`\\" keeps its length: the tab and the
    // last four characters each become a question mark. The explicit length 9 is needed because
    // the text contains a NUL, where the string would otherwise end after "Nul".
    const Case cases[] = {
        {"Clean", 16, "Clean"},
        {"A name far too long here", 16, "A name far too l"},
        {"Cab name sixteen", 15, "Cab name sixtee"},
        {"Tab\there~|`\\", 16, "Tab?here????"},
        {std::string("Nul\0Byte\xE9", 9), 16, "Nul?Byte?"},
        {"!@#$%^&*()_+-=/[]{}\"';:<>,.?", 40, "!@#$%^&*()_+-=/[]{}\"';:<>,.?"},
        {"", 16, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VelorixEditorService::sanitizeName(c.text, c.limit), c.expected) << c.text;
}

// Two failures arrive while disconnect is waiting, one from the link and one from the task's own
// Result. Neither may turn the final Disconnected into Error.
TEST(VelorixEditorServiceTest, LinkFailureDuringDisconnectLeavesItDisconnected)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attach());
    Gate gate;
    ASSERT_TRUE(rig.service
                    .startTask(State::Refreshing,
                               [&](VelorixEditorService::Task& task)
                               {
                                   gate.work()(task);
                                   return Result::failure("late failure");
                               },
                               {})
                    .ok);
    ASSERT_TRUE(eventually([&] { return gate.entered.load(); }));
    // The link failure arrives while the detach waits for the task.
    std::thread release(
        [&]
        {
            // Gives disconnect time to start waiting. The gate has to be opened from this second
            // thread, because the test thread is blocked in disconnect until the task ends.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Reported before the gate opens, so the failure arrives while the task is still
            // running.
            rig.service.linkStateChanged(LinkState::Failed);
            gate.release.set_value();
        });
    rig.service.disconnect();
    release.join();
    EXPECT_EQ(rig.service.getState(), State::Disconnected);
}

// Quitting while a backup runs: asked first, the window keeps working, and
// the quit comes once the backup has ended (whole, or stopped at a safe
// point when the player chose to quit now).
#include "BusyQuit.h"

#include "MessagePump.h"
#include "ServiceTestRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace Velorix;
using State = VelorixEditorService::State;

namespace
{
// A unit already attached and refreshed, with the quit question answered by the test. BusyQuit
// gets its reply inside the question callback itself, so the answer is known by the time request()
// returns.
struct BusyQuitOnUnit : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE(rig.attachAndRefresh()); }
    void TearDown() override { settingsFile.deleteFile(); }

    // Starts a backup; `completed` is set when it read the whole unit.
    void startBackup()
    {
        // The callback holds its own copy of the shared pointer, so the flag outlives any late
        // call. A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(
            rig.service.beginBackup({}, [completed = completed](const VelorixData::Archive&) { *completed = true; })
                .ok);
        ASSERT_EQ(rig.service.getState(), State::BackingUp);
    }

    BusyQuit quitWith(BusyQuit::Answer answer)
    {
        return BusyQuit(rig.service, &settings,
                        [this, answer](const juce::String& title, const juce::String& question,
                                       std::function<void(BusyQuit::Answer)> reply)
                        {
                            asked = title + ": " + question;
                            reply(answer);
                        });
    }

    // The order of the members counts: `settings` is built from `settingsFile`, and both are used
    // by the BusyQuit objects the tests make.
    Testing::ServiceTestRig rig;
    juce::File settingsFile = juce::File::createTempFile("busy-quit.settings");
    juce::PropertiesFile settings{settingsFile, {}};
    std::shared_ptr<std::atomic<bool>> completed = std::make_shared<std::atomic<bool>>(false);
    juce::String asked;
    bool quit = false;
};
} // namespace

TEST_F(BusyQuitOnUnit, QuitWhenFinishedWaitsForTheWholeBackup)
{
    startBackup();
    auto busyQuit = quitWith(BusyQuit::Answer::whenFinished);
    busyQuit.request([this] { quit = true; });
    EXPECT_EQ(asked, "Quit: " + BusyQuit::questionFor("backup"));
    EXPECT_TRUE(busyQuit.isWaiting());
    EXPECT_FALSE(quit);
    // The quit callback needs the message loop, so the test pumps it, for 60 seconds at most.
    ASSERT_TRUE(Testing::pumpUntil([this] { return quit; }, 60000));
    EXPECT_TRUE(completed->load()) << "quit before the backup had read the whole unit";
    EXPECT_TRUE(BusyQuit::takeInterruptedNotice(&settings).isEmpty());
}

TEST_F(BusyQuitOnUnit, QuitNowStopsTheBackupAtASafePointAndTheNextStartSaysSo)
{
    startBackup();
    auto busyQuit = quitWith(BusyQuit::Answer::now);
    busyQuit.request([this] { quit = true; });
    ASSERT_TRUE(Testing::pumpUntil([this] { return quit; }, 60000));
    EXPECT_FALSE(completed->load()) << "the backup was not stopped";
    EXPECT_TRUE(BusyQuit::takeInterruptedNotice(&settings).startsWith("The editor was quit during a backup"));
    // Taking the notice also removes it, which is why the same call now gives an empty text.
    EXPECT_TRUE(BusyQuit::takeInterruptedNotice(&settings).isEmpty()) << "said twice";
}

TEST_F(BusyQuitOnUnit, CancelOrNoOperationQuitsAsItWould)
{
    auto cancel = quitWith(BusyQuit::Answer::cancel);
    // No backup has been started yet, so even a player who would answer cancel is never asked and
    // the quit goes through.
    cancel.request([this] { quit = true; });
    EXPECT_TRUE(quit) << "nothing runs: no question";
    EXPECT_TRUE(asked.isEmpty());

    quit = false;
    startBackup();
    cancel.request([this] { quit = true; });
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_FALSE(cancel.isWaiting());
    // Gives a wrongly queued quit 100 ms to show itself before the check.
    Testing::pumpMessages(100);
    EXPECT_FALSE(quit);
    // The cancelled quit left the backup running; it is stopped here so that the fixture is not
    // torn down under it.
    rig.service.cancelAll();
    EXPECT_TRUE(rig.waitIdle(60000));
}

// Cabinet operations: user cabinet slots, the current preset's cabinet and
// the cabinet menu.
#include "ServiceTestRig.h"

#include <gtest/gtest.h>

using namespace Velorix;
using namespace Velorix::Testing;
using State = VelorixEditorService::State;

namespace
{
constexpr uint32_t cabinetSlot = 11; // parameter 13's place in a preset

// Samples climb from -0.5 in steps of 1/97 and start over every 97: sample 96 is about 0.49,
// sample 97 is -0.5 again. A block that arrives shifted, except by a multiple of 97, therefore
// fails a comparison of the whole array.
VelorixData::Cabinet rampCabinet(const std::string& name)
{
    VelorixData::Cabinet cabinet;
    for (size_t i = 0; i < cabinet.samples.size(); ++i)
        cabinet.samples[i] = float(i % 97) / 97.0f - 0.5f;
    cabinet.name = name;
    return cabinet;
}

// Reads the service's own copy of the current preset, not the value sent to the unit; the two
// differ for user and preset cabinets.
float storedCabinetChoice(VelorixEditorService& service)
{
    return service.getCurrentPreset().params.at(cabinetSlot);
}

// The value last sent for parameter 13, or nothing.
std::optional<float> sentCabinetChoice(VirtualUnit& unit)
{
    std::optional<float> sent;
    // No break at a match: later entries overwrite earlier ones. The choice test needs this, as it
    // sends all its choices to one unit without clearing the log.
    for (const auto& [id, value] : unit.setParameterLog())
        if (id == 13)
            sent = value;
    return sent;
}
} // namespace

TEST(VelorixEditorServiceCabinetsTest, InvalidSlotsStartNothing)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    rig.link.unit->clearHostMessages();
    // There are 32 user slots, 0 to 31: -1 and 32 lie just outside either end, 500 far outside.
    for (int slot : {-1, 32, 500})
    {
        // The result carries the bare format text, so the expected string keeps its %d; the read
        // words it differently from the two writes.
        EXPECT_STREQ(rig.service.setUserCabinetName(slot, "x", {}).message, "Invalid user cabinet index: %d");
        EXPECT_STREQ(rig.service.setUserCabinet(slot, {}, {}).message, "Invalid user cabinet index: %d");
        EXPECT_STREQ(rig.service.getUserCabinet(slot, {}).message, "Invalid cabinet index: %d");
    }
    EXPECT_TRUE(rig.link.unit->hostMessages().empty());
    EXPECT_EQ(rig.service.getState(), State::Ready);
}

TEST(VelorixEditorServiceCabinetsTest, RenameNeedsAReadNameAndKeepsFifteenCharacters)
{
    ServiceTestRig rig;
    // Attached without a refresh, so the name of slot 2 is still unread when the first rename
    // comes.
    ASSERT_TRUE(rig.attach());
    const auto before = rig.link.unit->userCabinet(2).name;
    DoneFlag refused;
    // The call is accepted and its callback runs, yet the name stays: the refusal happens inside
    // the task, so neither ok nor the done callback proves that a rename took place.
    ASSERT_TRUE(rig.service.setUserCabinetName(2, "Never read", refused.callback()).ok);
    ASSERT_TRUE(refused.wait());
    EXPECT_EQ(rig.link.unit->userCabinet(2).name, before);

    DoneFlag refreshed;
    ASSERT_TRUE(rig.service.beginRefreshAll(refreshed.callback()).ok);
    ASSERT_TRUE(refreshed.wait());
    rig.listener.clear();
    DoneFlag renamed;
    // The name has 20 characters; the first 15, "Twenty characte", must reach both the unit and
    // the service's own entry.
    ASSERT_TRUE(rig.service.setUserCabinetName(2, "Twenty characters!!!", renamed.callback()).ok);
    ASSERT_TRUE(renamed.wait());
    EXPECT_EQ(rig.link.unit->userCabinet(2).name, "Twenty characte");
    VelorixEditorService::SlotEntry entry;
    rig.service.getUserCabinetEntry(2, entry);
    EXPECT_EQ(entry.name, "Twenty characte");
    EXPECT_EQ(rig.listener.count("cabinetEntry"), 1);
    EXPECT_EQ(rig.listener.count("currentPreset"), 1);
    // The cabinet menu of the parameter map follows the new name.
    VelorixEditorService::CabinetChoices choices;
    ASSERT_TRUE(rig.service.getCabinetChoices(choices).ok);
    EXPECT_EQ(choices.userCabinets[2].label, "3 - Twenty characte");
}

TEST(VelorixEditorServiceCabinetsTest, WriteThenReadAUserCabinet)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    // Tries two changes to a name at once: the ~ becomes ?, and the cut after 15 characters leaves
    // "Bright?Room 4x1".
    const auto cabinet = rampCabinet("Bright~Room 4x12 Extra");
    DoneFlag written;
    ASSERT_TRUE(rig.service.setUserCabinet(9, cabinet, written.callback()).ok);
    ASSERT_TRUE(written.wait());
    EXPECT_EQ(rig.service.getState(), State::Ready);
    EXPECT_EQ(rig.link.unit->userCabinet(9).samples, cabinet.samples);
    EXPECT_EQ(rig.link.unit->userCabinet(9).name, "Bright?Room 4x1");
    // Matching samples alone could still be a write that was not stored; this checks that none is
    // left open for slot 9.
    EXPECT_FALSE(rig.link.unit->hasUnstoredWrite(DataBlockType::UserCabinetData, 9));

    // Shared with the callback: this local dies before the rig, so after an early return from a
    // failed ASSERT a late callback still writes to live memory.
    auto read = std::make_shared<std::optional<VelorixData::Cabinet>>();
    ASSERT_TRUE(rig.service.getUserCabinet(9, [read](const VelorixData::Cabinet& c) { *read = c; }).ok);
    ASSERT_TRUE(rig.waitIdle());
    ASSERT_TRUE(read->has_value());
    EXPECT_EQ((*read)->samples, cabinet.samples);
    EXPECT_EQ((*read)->name, "Bright?Room 4x1");
    const auto states = rig.listener.stateHistory();
    EXPECT_EQ(std::count(states.begin(), states.end(), State::Saving), 2);
    EXPECT_EQ(states.back(), State::Ready);
}

TEST(VelorixEditorServiceCabinetsTest, FailuresAreReportedWithTheirTextAndTheNextWriteWorks)
{
    struct Case
    {
        const char* name;
        bool write;
        std::function<void(VirtualUnit&)> fault;
        const char* error;
    };
    // Both operations handle the samples first and the name second, so the number in the fault
    // picks the half that fails: the first TRANSFER_START or READ_REQUEST hits the data, the
    // second the name.
    const Case cases[] = {
        {"data write refused", true, [](VirtualUnit& u) { u.nackNth(TRANSFER_START, 1); },
         "Could not set user cabinet data"},
        {"name write unanswered", true, [](VirtualUnit& u) { u.dropReplyNth(TRANSFER_START, 2); },
         "Could not set user cabinet name"},
        {"data read refused", false, [](VirtualUnit& u) { u.nackNth(READ_REQUEST, 1); },
         "Could not get user cabinet data"},
        {"name read unanswered", false, [](VirtualUnit& u) { u.dropReplyNth(READ_REQUEST, 2); },
         "Could not get user cabinet name"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ServiceTestRig rig;
        ASSERT_TRUE(rig.attachAndRefresh());
        c.fault(*rig.link.unit);
        bool called = false;
        // Here ok only means that the task was accepted; the fault shows after waitIdle. The
        // unbraced if and else pair up as written because the gtest macros guard against a
        // dangling else.
        if (c.write)
            ASSERT_TRUE(rig.service.setUserCabinet(4, rampCabinet("New"), {}).ok);
        else
            ASSERT_TRUE(rig.service.getUserCabinet(4, [&called](const VelorixData::Cabinet&) { called = true; }).ok);
        ASSERT_TRUE(rig.waitIdle());
        EXPECT_TRUE(recoveredFrom(rig.service, rig.listener, c.error));
        // Holds trivially for writes; for reads it shows that a half-read cabinet is not handed
        // over, even when only the name failed.
        EXPECT_FALSE(called);
        // The unit stayed attached: the same operation works at once.
        DoneFlag again;
        ASSERT_TRUE(rig.service.setUserCabinet(4, rampCabinet("Again"), again.callback()).ok);
        ASSERT_TRUE(again.wait());
        EXPECT_EQ(rig.link.unit->userCabinet(4).name, "Again");
        EXPECT_TRUE(rig.settledAfterFault());
    }
}

TEST(VelorixEditorServiceCabinetsTest, ChoosingACabinetSendsTheChoiceAndKeepsWhatThePresetStores)
{
    struct Case
    {
        int32_t choice;
        float stored;
        const char* name; // empty: the cabinet the unit reports in use
    };
    // Choices count from a base: 10003 is user slot 3 and 20005 preset slot 5. For these the
    // preset stores -4, while the fixed choices -1, -2 and -3 are stored as they are and have set
    // names.
    const Case cases[] = {{10003, -4, ""}, {20005, -4, ""}, {-1, -1, "MATCHED"}, {-2, -2, "FILTER ONLY"},
                          {-3, -3, "NONE"}};
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.choice);
        rig.listener.clear();
        ASSERT_TRUE(rig.service.setCurrentCabinetByID(c.choice).ok);
        ASSERT_TRUE(rig.waitIdle());
        EXPECT_EQ(rig.service.getState(), State::Ready);
        EXPECT_EQ(sentCabinetChoice(*rig.link.unit), float(c.choice));
        EXPECT_EQ(storedCabinetChoice(rig.service), c.stored);
        EXPECT_TRUE(rig.service.isCurrentPresetModified());
        std::string name;
        ASSERT_TRUE(rig.service.getCurrentCabinetName(name).ok);
        EXPECT_EQ(name, *c.name ? std::string(c.name) : rig.link.unit->currentCabinet().name);
        EXPECT_EQ(rig.listener.count("parameter"), 1);
    }
    // The unit copied the chosen cabinets into the one in use.
    ASSERT_TRUE(rig.service.setCurrentCabinetByID(10007).ok);
    ASSERT_TRUE(rig.waitIdle());
    std::string name;
    rig.service.getCurrentCabinetName(name);
    // Checked against slot 7 itself, not the cabinet in use as in the loop, so it also shows that
    // the unit took the right one.
    EXPECT_EQ(name, rig.link.unit->userCabinet(7).name);
}

TEST(VelorixEditorServiceCabinetsTest, AFailedChoiceIsReportedAndTheLinkComesBack)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    // Dropping the first read after the choice yields the name error, so the choice is followed by
    // reading the name of the cabinet now in use.
    rig.link.unit->dropReplyNth(READ_REQUEST, 1);
    ASSERT_TRUE(rig.service.setCurrentCabinetByID(10001).ok);
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_TRUE(recoveredFrom(rig.service, rig.listener, "Failed to get cabinet name"));
    ASSERT_TRUE(rig.service.setCurrentCabinetByID(10002).ok);
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(rig.service.getState(), State::Ready);
    EXPECT_TRUE(rig.settledAfterFault());
}

TEST(VelorixEditorServiceCabinetsTest, NewCabinetDataIsSentButTheChoiceIsNot)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    rig.listener.clear();
    const auto cabinet = rampCabinet("Imported impulse response");
    ASSERT_TRUE(rig.service.setCurrentCabinetData(cabinet).ok);
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(rig.service.getState(), State::Ready);
    EXPECT_EQ(rig.link.unit->currentCabinet().samples, cabinet.samples);
    EXPECT_EQ(rig.link.unit->currentCabinet().name, "Imported impuls");
    EXPECT_FALSE(sentCabinetChoice(*rig.link.unit).has_value());
    EXPECT_EQ(storedCabinetChoice(rig.service), -4.0f);
    EXPECT_EQ(rig.listener.count("parameter"), 1);
    std::string name;
    ASSERT_TRUE(rig.service.getCurrentCabinetName(name).ok);
    EXPECT_EQ(name, "Imported impuls");
}

TEST(VelorixEditorServiceCabinetsTest, NewCabinetDataOverAFixedChoiceIsWhatTheUnitPlays)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    // Starts from the fixed choice of no cabinet; unlike in the test before, the new samples must
    // then be followed by another choice.
    ASSERT_TRUE(rig.service.setCurrentCabinetByID(VelorixParamMap::noCabinetValue).ok);
    ASSERT_TRUE(rig.waitIdle());
    const auto cabinet = rampCabinet("Imported impulse response");
    ASSERT_TRUE(rig.service.setCurrentCabinetData(cabinet).ok);
    ASSERT_TRUE(rig.waitIdle());
    EXPECT_EQ(rig.service.getState(), State::Ready);
    const auto sent = sentCabinetChoice(*rig.link.unit);
    // The first choice already left a value in the log, so what counts is the next check: were
    // nothing sent after the data, the last value would still be the fixed choice.
    ASSERT_TRUE(sent.has_value());
    EXPECT_FALSE(VelorixParamMap::isFixedCabinetChoice(int32_t(*sent))) << *sent;
    EXPECT_EQ(rig.link.unit->currentCabinet().samples, cabinet.samples);
    EXPECT_EQ(storedCabinetChoice(rig.service), -4.0f);
    std::string name;
    ASSERT_TRUE(rig.service.getCurrentCabinetName(name).ok);
    EXPECT_EQ(name, "Imported impuls");
}

TEST(VelorixEditorServiceCabinetsTest, CabinetChoicesListAmpUserAndPresetCabinets)
{
    ServiceTestRig rig;
    ASSERT_TRUE(rig.attach());
    // Nothing read yet: no amp models, but every slot has its choice.
    VelorixEditorService::CabinetChoices choices;
    ASSERT_TRUE(rig.service.getCabinetChoices(choices).ok);
    EXPECT_TRUE(choices.ampCabinets.empty());
    ASSERT_EQ(choices.userCabinets.size(), 32u);
    ASSERT_EQ(choices.presetCabinets.size(), 128u);
    // Values are a base plus the slot and need no reading: 10000 + 31 = 10031 for the last user
    // slot, 20000 + 127 = 20127 for the last preset.
    EXPECT_EQ(choices.userCabinets.front().value, 10000);
    EXPECT_EQ(choices.userCabinets.back().value, 10031);
    EXPECT_EQ(choices.presetCabinets.front().value, 20000);
    EXPECT_EQ(choices.presetCabinets.back().value, 20127);

    DoneFlag refreshed;
    ASSERT_TRUE(rig.service.beginRefreshAll(refreshed.callback()).ok);
    ASSERT_TRUE(refreshed.wait());
    ASSERT_TRUE(rig.service.getCabinetChoices(choices).ok);
    const auto amps = rig.service.getAmpList();
    ASSERT_EQ(choices.ampCabinets.size(), amps.size());
    ASSERT_FALSE(amps.empty());
    EXPECT_EQ(choices.ampCabinets[0].value, amps[0].ampId);
    EXPECT_EQ(choices.ampCabinets[0].label, amps[0].name);
    EXPECT_EQ(choices.userCabinets[0].label, "1 - " + rig.link.unit->userCabinet(0).name);
    EXPECT_EQ(choices.presetCabinets[0].label, rig.service.formatPresetNumber(0) + " - " + rig.link.unit->preset(0).name);
}

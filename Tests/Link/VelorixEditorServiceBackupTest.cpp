// Backup of the whole unit into an archive, and restore of chosen parts of an
// archive, against the virtual unit.
#include "LogCapture.h"
#include "ServiceTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Velorix;
using namespace Velorix::Testing;
using State = VelorixEditorService::State;
using Options = VelorixEditorService::RestoreOptions;

namespace
{
constexpr uint32_t cabinetSlot = 11; // parameter 13's place in a preset

// Every slot of the unit tells itself apart from the others, and a few names
// carry characters the unit cannot show.
struct BackupRig : ServiceTestRig
{
    // Fills the unit before a test attaches the service, so these contents are what the service
    // meets first. The marks are whole numbers or multiples of 1/256, which a float holds exactly,
    // so tests may compare them for equality.
    BackupRig()
    {
        for (int slot = 0; slot < presetCount; ++slot)
        {
            auto preset = link.unit->preset(slot);
            // Slot 3 has both a tilde and too many characters: 23 against the 16 that a backup
            // keeps, which gives "Tilde?name that " with its trailing space.
            preset.name = slot == 3 ? "Tilde~name that is long" : "Preset " + std::to_string(slot);
            preset.params[2] = float(slot) / 256.0f;
            // Even slots get 10000 to 10030, for example 10002 for slot 34, and odd slots get -2.
            // In a backup the 10000 of slot 0 becomes -4, while the -2 of slot 1 stays as it is.
            preset.params[cabinetSlot] = slot % 2 == 0 ? float(10000 + slot % 32) : -2.0f;
            if (preset.cabinet)
            {
                preset.cabinet->samples[5] = float(slot);
                preset.cabinet->name = "Own~cab " + std::to_string(slot);
            }
            link.unit->setPreset(slot, preset);
        }
        for (int slot = 0; slot < userCabinetCount; ++slot)
        {
            auto cabinet = link.unit->userCabinet(slot);
            cabinet.samples[3] = float(slot);
            cabinet.name = "Cab~" + std::to_string(slot);
            link.unit->setUserCabinet(slot, cabinet);
        }
    }

    // What a backup of a slot must hold.
    VelorixData::Preset expectedPreset(int slot)
    {
        // Starts from what the unit holds now and lets the service's own helpers convert the name
        // and the cabinet parameter. A mistake in a helper would show on both sides of a
        // comparison, so the backup test also checks some results against literal values.
        auto preset = link.unit->preset(slot);
        preset.name = VelorixEditorService::sanitizeName(preset.name, size_t(presetNameLength));
        EXPECT_TRUE(service.fixCabinetId(preset.params).ok);
        return preset;
    }

    // Runs a restore to its end, the refresh it queues included.
    bool restore(const VelorixData::Archive& archive, Options options, std::vector<double>* progress = nullptr)
    {
        // The callback holds its own share of the list, so a fraction reported after an early
        // return below does not write into a list that is gone.
        auto fractions = std::make_shared<std::vector<double>>();
        DoneFlag done;
        if (!service
                 .beginRestore(
                     archive, options, [fractions](double f) { fractions->push_back(f); }, done.callback())
                 .ok)
            return false;
        // The done callback comes first and the refresh runs after it, so the wait for idle is
        // needed too. Without it a test could look at the unit or the service halfway through the
        // refresh.
        if (!done.wait() || !waitIdle())
            return false;
        if (progress != nullptr)
            *progress = *fractions;
        return true;
    }

    int stores() const { return messagesOfType(STORE); }
};

VelorixData::Cabinet numberedCabinet(const char* name, float mark)
{
    VelorixData::Cabinet cabinet;
    cabinet.samples[0] = 1.0f;
    cabinet.samples[100] = mark;
    cabinet.name = name;
    return cabinet;
}

IndexedPreset archivePreset(int slot, const char* name, bool withCabinet)
{
    IndexedPreset entry{slot, {}};
    // The cabinet parameter goes with the content: -4 when the preset brings its own cabinet, -1
    // when it does not. A restore is expected to write these values unchanged.
    entry.preset.params = {{0, 0.5f}, {2, 0.75f}, {cabinetSlot, withCabinet ? -4.0f : -1.0f}};
    entry.preset.name = name;
    if (withCabinet)
        entry.preset.cabinet = numberedCabinet("Archived cab", float(slot));
    return entry;
}

// Archive: preset 5 with its own cabinet, preset 70 without one, user
// cabinet 3, globals.
VelorixData::Archive smallArchive()
{
    VelorixData::Archive archive;
    archive.presets.push_back(archivePreset(5, "Odd~name", true));
    archive.presets.push_back(archivePreset(70, "Plain", false));
    archive.cabinets.push_back({3, numberedCabinet("Restored cab", 3.0f)});
    archive.globals = ParameterSet{{0, 0.25f}, {1, 1.0f}};
    return archive;
}

// Two amp models at slots 40 and 41, different from what the unit holds.
VelorixData::Archive ampArchive(const VirtualUnit& unit)
{
    VelorixData::Archive archive;
    for (int slot : {40, 41})
    {
        // Starts from the unit's model 0 so that the parts not set here have real contents, then
        // marks the info, the impulse and one parameter by slot: for slot 40 these are 540, 40 and
        // 0.4.
        auto model = unit.ampModel(0);
        model.info = {500 + slot, "Restored " + std::to_string(slot)};
        model.impulse[7] = float(slot);
        model.primary.params[1] = float(slot) / 100.0f;
        archive.amps.push_back({slot, model});
    }
    return archive;
}
} // namespace

TEST(VelorixEditorServiceBackupTest, BackupReadsEverySlotAsTheUnitHoldsIt)
{
    BackupRig rig;
    ASSERT_TRUE(rig.attach());
    rig.listener.clear();
    auto fractions = std::make_shared<std::vector<double>>();
    // Stays empty until the backup completes, which keeps a backup that delivered nothing apart
    // from one that delivered an empty archive.
    auto archive = std::make_shared<std::optional<VelorixData::Archive>>();
    ASSERT_TRUE(rig.service
                    .beginBackup([fractions](double f) { fractions->push_back(f); },
                                 [archive](const VelorixData::Archive& a) { *archive = a; })
                    .ok);
    ASSERT_TRUE(rig.waitIdle(30000));

    EXPECT_EQ(rig.listener.stateHistory(), (std::vector<State>{State::BackingUp, State::Ready}));
    // There is one fraction per item read: 128 presets, 32 user cabinets and the globals make 161,
    // so the first report is 1/161 and the last exactly 1.
    ASSERT_EQ(fractions->size(), 161u);
    EXPECT_EQ(fractions->back(), 1.0);
    EXPECT_TRUE(std::is_sorted(fractions->begin(), fractions->end()));
    EXPECT_DOUBLE_EQ(fractions->front(), 1.0 / 161.0);

    ASSERT_TRUE(archive->has_value());
    const auto& got = **archive;
    ASSERT_EQ(got.presets.size(), size_t(presetCount));
    for (int slot = 0; slot < presetCount; ++slot)
    {
        EXPECT_EQ(got.presets[size_t(slot)].index, slot);
        EXPECT_EQ(got.presets[size_t(slot)].preset, rig.expectedPreset(slot)) << slot;
    }
    EXPECT_EQ(got.presets[3].preset.name, "Tilde?name that ");
    EXPECT_EQ(got.presets[0].preset.params.at(cabinetSlot), -4.0f);
    EXPECT_EQ(got.presets[1].preset.params.at(cabinetSlot), -2.0f);
    ASSERT_EQ(got.cabinets.size(), size_t(userCabinetCount));
    for (int slot = 0; slot < userCabinetCount; ++slot)
    {
        auto expected = rig.link.unit->userCabinet(slot);
        expected.name = VelorixEditorService::sanitizeName(expected.name, size_t(cabinetNameLength));
        EXPECT_EQ(got.cabinets[size_t(slot)].index, slot);
        EXPECT_EQ(got.cabinets[size_t(slot)].cabinet, expected) << slot;
    }
    EXPECT_EQ(got.cabinets[7].cabinet.name, "Cab?7");
    ASSERT_TRUE(got.globals.has_value());
    EXPECT_EQ(*got.globals, rig.link.unit->globals());
    // A backup leaves amp models out, so the restore tests build their amp archives by hand.
    EXPECT_TRUE(got.amps.empty());
}

TEST(VelorixEditorServiceBackupTest, BackupFaultsEndWithoutAnArchiveAndTheNextBackupRuns)
{
    struct Case
    {
        const char* name;
        std::function<void(VirtualUnit&)> fault;
        const char* error;
    };
    // Each preset is read as data, name, cabinet data, cabinet name; then
    // each user cabinet as data, name; then the globals.
    constexpr int cabinetReads = presetCount * 4;
    // Worked through with 128 presets: read 5 is the data of preset 1 and read 8 the cabinet name
    // of the same preset. User cabinets begin at read 513, so 516 is the name of cabinet 1, and
    // the globals are read 512 + 64 + 1 = 577.
    const Case cases[] = {
        {"preset data", [](VirtualUnit& u) { u.nackNth(READ_REQUEST, 5); }, "Could not get preset data"},
        {"preset name", [](VirtualUnit& u) { u.dropReplyNth(READ_REQUEST, 2); }, "Could not get preset name"},
        {"preset cabinet data", [](VirtualUnit& u) { u.nackNth(READ_REQUEST, 3); },
         "Could not get preset cabinet data"},
        {"preset cabinet name", [](VirtualUnit& u) { u.mismatchedReplyNth(READ_REQUEST, 8); },
         "Could not get preset cabinet name"},
        {"cabinet data", [](VirtualUnit& u) { u.nackNth(READ_REQUEST, cabinetReads + 1); },
         "Could not get cabinet data"},
        {"cabinet name", [](VirtualUnit& u) { u.nackNth(READ_REQUEST, cabinetReads + 4); },
         "Could not get cabinet name"},
        {"globals", [](VirtualUnit& u) { u.nackNth(READ_REQUEST, cabinetReads + 2 * userCabinetCount + 1); },
         "Could not get global data"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BackupRig rig;
        ASSERT_TRUE(rig.attach());
        // Armed after attaching, so the counts in the table start with the backup's first read.
        // The fault strikes one read, which lets the second backup get past the same place.
        c.fault(*rig.link.unit);
        // Atomic because the callback may run on another thread than the check, and shared because
        // the service may keep the callback beyond this scope.
        auto completed = std::make_shared<std::atomic<bool>>(false);
        const auto backUp = [&rig, completed]
        {
            return rig.service.beginBackup({}, [completed](const VelorixData::Archive&) { *completed = true; }).ok;
        };
        ASSERT_TRUE(backUp());
        ASSERT_TRUE(rig.waitIdle(30000));
        EXPECT_TRUE(recoveredFrom(rig.service, rig.listener, c.error));
        EXPECT_FALSE(completed->load());
        // The unit stayed attached: the next backup starts and reads it whole.
        ASSERT_TRUE(backUp());
        ASSERT_TRUE(rig.waitIdle(30000));
        EXPECT_TRUE(completed->load());
        EXPECT_EQ(rig.service.getState(), State::Ready);
        EXPECT_TRUE(rig.settledAfterFault());
    }
}

TEST(VelorixEditorServiceBackupTest, RestoreWritesTheNamedSlotsThenRefreshes)
{
    BackupRig rig;
    ASSERT_TRUE(rig.attachAndRefresh());
    std::vector<VelorixData::Preset> presetsBefore;
    for (int slot = 0; slot < presetCount; ++slot)
        presetsBefore.push_back(rig.link.unit->preset(slot));
    std::vector<VelorixData::Cabinet> cabinetsBefore;
    for (int slot = 0; slot < userCabinetCount; ++slot)
        cabinetsBefore.push_back(rig.link.unit->userCabinet(slot));
    // Attaching and refreshing also talk to the unit. Clearing their messages leaves the restore
    // and the refresh it queues as the source of the writes and stores counted below.
    rig.link.unit->clearHostMessages();
    rig.listener.clear();

    const auto archive = smallArchive();
    std::vector<double> progress;
    // The flags stand for presets and user cabinets, then globals, then amp models.
    ASSERT_TRUE(rig.restore(archive, {true, true, true, false}, &progress));

    EXPECT_EQ(rig.listener.stateHistory(),
              (std::vector<State>{State::Restoring, State::Ready, State::Refreshing, State::Ready}));
    // Four items share the progress: two presets, one cabinet and the globals, a quarter apiece.
    // The deferred stores get no step of their own.
    EXPECT_EQ(progress, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));

    const auto five = rig.link.unit->preset(5);
    EXPECT_EQ(five, archive.presets[0].preset);
    // The name goes to the unit as the archive has it, tilde included. The question mark appears
    // when the service reads the name back, as the entry check at the end shows.
    EXPECT_EQ(five.name, "Odd~name");
    const auto seventy = rig.link.unit->preset(70);
    EXPECT_EQ(seventy.params, archive.presets[1].preset.params);
    EXPECT_EQ(seventy.name, "Plain");
    // The archive has no cabinet for preset 70, so the unit keeps the one it had. The two counts
    // of 1 belong to preset 5.
    EXPECT_EQ(seventy.cabinet, presetsBefore[70].cabinet);
    EXPECT_EQ(rig.writesOf(DataBlockType::PresetCabinetData), 1);
    EXPECT_EQ(rig.writesOf(DataBlockType::PresetCabinetName), 1);
    EXPECT_EQ(rig.link.unit->userCabinet(3), archive.cabinets[0].cabinet);
    EXPECT_EQ(rig.link.unit->globals(), *archive.globals);
    for (int slot = 0; slot < presetCount; ++slot)
    {
        if (slot != 5 && slot != 70)
        {
            EXPECT_EQ(rig.link.unit->preset(slot), presetsBefore[size_t(slot)]) << slot;
        }
    }
    for (int slot = 0; slot < userCabinetCount; ++slot)
    {
        if (slot != 3)
        {
            EXPECT_EQ(rig.link.unit->userCabinet(slot), cabinetsBefore[size_t(slot)]) << slot;
        }
    }

    // Stores were deferred: one per block type written, nothing left unstored.
    const std::vector<uint8_t> types = {uint8_t(DataBlockType::PresetData),
                                        uint8_t(DataBlockType::PresetName),
                                        uint8_t(DataBlockType::PresetCabinetData),
                                        uint8_t(DataBlockType::PresetCabinetName),
                                        uint8_t(DataBlockType::UserCabinetData),
                                        uint8_t(DataBlockType::UserCabinetName),
                                        uint8_t(DataBlockType::Globals)};
    std::vector<uint8_t> storedTypes;
    // In a store message byte 2 is the block type and bytes 3 and 4 are the slot, low byte first:
    // 0x2C and 0x01 give 0x2C | 0x01 << 8 = 300, as the shift binds before the or. Messages under
    // five bytes are skipped so that these bytes exist.
    for (const auto& message : rig.link.unit->hostMessages())
        if (message.size() >= 5 && message[0] == STORE)
        {
            storedTypes.push_back(message[2]);
            EXPECT_EQ(message[3] | message[4] << 8, storeAllEntries);
        }
    // Sorting both lists leaves the order of the flush open but still catches a type stored twice
    // or not at all.
    std::sort(storedTypes.begin(), storedTypes.end());
    auto sortedTypes = types;
    std::sort(sortedTypes.begin(), sortedTypes.end());
    EXPECT_EQ(storedTypes, sortedTypes);

    // The refresh that followed shows the new contents.
    VelorixEditorService::SlotEntry entry;
    rig.service.getPresetEntry(5, entry);
    EXPECT_EQ(entry.name, "Odd?name");
    EXPECT_EQ(entry.state, VelorixEditorService::EntryState::Valid);
    rig.service.getUserCabinetEntry(3, entry);
    EXPECT_EQ(entry.name, "Restored cab");
}

TEST(VelorixEditorServiceBackupTest, RestoreOptionsChooseWhatIsWritten)
{
    // Only globals, from an archive without globals: nothing is written or
    // stored, yet the flush runs and the progress reaches 1.
    {
        BackupRig rig;
        ASSERT_TRUE(rig.attach());
        auto archive = smallArchive();
        archive.globals.reset();
        const auto globalsBefore = rig.link.unit->globals();
        rig.link.unit->clearHostMessages();
        VelorixTest::LogCapture log;
        std::vector<double> progress;
        ASSERT_TRUE(rig.restore(archive, {false, false, true, false}, &progress));
        EXPECT_EQ(progress, std::vector<double>{1.0});
        EXPECT_TRUE(log.contains("VelorixEditorService: Flushing writes"));
        EXPECT_TRUE(log.contains("VelorixEditorService: Restore complete"));
        EXPECT_EQ(rig.messagesOfType(TRANSFER_END), 0);
        EXPECT_EQ(rig.stores(), 0);
        EXPECT_EQ(rig.link.unit->globals(), globalsBefore);
        EXPECT_EQ(rig.service.getState(), State::Ready);
    }
    // Amp models asked for, none in the archive: no amp-model restore store.
    {
        BackupRig rig;
        ASSERT_TRUE(rig.attach());
        std::vector<double> progress;
        ASSERT_TRUE(rig.restore(smallArchive(), {false, false, false, true}, &progress));
        EXPECT_EQ(rig.link.unit->ampModelRestoreCount(), 0);
        // Unlike the case above, no fraction is reported when amp models are the one thing asked
        // for and the archive has none.
        EXPECT_TRUE(progress.empty());
        EXPECT_EQ(rig.service.getState(), State::Ready);
    }
    // Two amp models: one amp-model restore store, then four writes per model,
    // each stored at once; the presets of the archive are left out.
    {
        BackupRig rig;
        ASSERT_TRUE(rig.attach());
        auto archive = ampArchive(*rig.link.unit);
        archive.presets.push_back(archivePreset(9, "Not restored", true));
        const auto presetBefore = rig.link.unit->preset(9);
        rig.link.unit->clearHostMessages();
        std::vector<double> progress;
        ASSERT_TRUE(rig.restore(archive, {false, false, false, true}, &progress));
        // Progress counts models, not writes: two models give 0.5 and 1 although eight blocks are
        // written.
        EXPECT_EQ(progress, (std::vector<double>{0.5, 1.0}));
        EXPECT_EQ(rig.link.unit->ampModelRestoreCount(), 1);
        EXPECT_EQ(rig.link.unit->preset(9), presetBefore);

        const std::vector<DataBlockType> order = {DataBlockType::AmpModelParams, DataBlockType::AmpModelData2048,
                                                  DataBlockType::AmpModelData1024, DataBlockType::AmpModelInfo};
        std::vector<std::pair<uint8_t, int>> written;
        std::vector<std::pair<uint8_t, int>> storedAfter;
        const auto messages = rig.link.unit->hostMessages();
        // Walks the messages and, for each finished write, requires the very next message to be a
        // store. Collecting type and slot from both lets the comparisons below show that the block
        // just written is the one stored, and in which order.
        for (size_t i = 0; i < messages.size(); ++i)
        {
            const auto& m = messages[i];
            if (m.size() < 5 || m[0] != TRANSFER_END)
                continue;
            written.emplace_back(m[2], m[3] | m[4] << 8);
            ASSERT_LT(i + 1, messages.size());
            const auto& next = messages[i + 1];
            ASSERT_GE(next.size(), 5u);
            EXPECT_EQ(next[0], STORE);
            storedAfter.emplace_back(next[2], next[3] | next[4] << 8);
        }
        std::vector<std::pair<uint8_t, int>> expected;
        for (int slot : {40, 41})
            for (auto type : order)
                expected.emplace_back(uint8_t(type), slot);
        EXPECT_EQ(written, expected);
        EXPECT_EQ(storedAfter, expected);
        for (const auto& entry : archive.amps)
        {
            const auto model = rig.link.unit->ampModel(entry.index);
            EXPECT_EQ(model.primary, entry.ampModel.primary);
            EXPECT_EQ(model.info, entry.ampModel.info);
            EXPECT_EQ(model.cabinetSamples, entry.ampModel.cabinetSamples);
            EXPECT_EQ(model.impulse, entry.ampModel.impulse);
        }
    }
}

TEST(VelorixEditorServiceBackupTest, FailedRestoreIsReportedStoresNoLongerDeferredAndTheUnitIsReadAgain)
{
    struct Case
    {
        const char* name;
        bool withAmps;
        std::function<void(VirtualUnit&)> fault;
    };
    // In the first two cases there are no amp models. Write 2 is the name of preset 5, after its
    // data, and store 2 falls into the flush, where the deferred stores are sent. The other two
    // count from the first store and write, so they rely on amp models going ahead of the rest:
    // write 3 is then the 1024 data of slot 40.
    const Case cases[] = {
        {"preset name write refused", false, [](VirtualUnit& u) { u.nackNth(TRANSFER_END, 2); }},
        {"flush refused", false, [](VirtualUnit& u) { u.nackNth(STORE, 2); }},
        {"amp-model restore store refused", true, [](VirtualUnit& u) { u.nackNth(STORE, 1); }},
        {"amp-model write unanswered", true, [](VirtualUnit& u) { u.dropReplyNth(TRANSFER_END, 3); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BackupRig rig;
        ASSERT_TRUE(rig.attach());
        auto archive = smallArchive();
        // Added just where a case needs them, because their writes and stores would shift the
        // counts of the other two cases.
        if (c.withAmps)
            archive.amps = ampArchive(*rig.link.unit).amps;
        rig.listener.clear();
        c.fault(*rig.link.unit);
        DoneFlag done;
        ASSERT_TRUE(rig.service.beginRestore(archive, {true, true, true, true}, {}, done.callback()).ok);
        ASSERT_TRUE(done.wait());
        ASSERT_TRUE(rig.waitIdle());
        EXPECT_TRUE(recoveredFrom(rig.service, rig.listener, "Could not complete restore"));
        // What the half-done restore left is read again.
        const auto states = rig.listener.stateHistory();
        EXPECT_EQ(std::count(states.begin(), states.end(), State::Refreshing), 1);

        // A single write after the failed restore is stored at once.
        rig.link.protocol->clearError();
        // With stores still deferred this write would succeed yet leave the name unstored, so
        // hasUnstoredWrite is what tells the two modes apart. Slot 100 is not in the archive, so
        // the failed restore had no reason to touch it.
        ASSERT_TRUE(rig.link.protocol->writePresetName(100, "After").ok);
        EXPECT_FALSE(rig.link.unit->hasUnstoredWrite(DataBlockType::PresetName, 100));
        EXPECT_EQ(rig.link.unit->preset(100).name, "After");
        EXPECT_TRUE(rig.settledAfterFault());
    }
}

TEST(VelorixEditorServiceBackupTest, RestoreRefusesSlotsOutsideTheUnit)
{
    struct Case
    {
        const char* name;
        std::function<void(VelorixData::Archive&)> spoil;
    };
    // Valid slots are 0 to 127 for presets and 0 to 31 for user cabinets. 65536 is the subtle one:
    // cut to the sixteen bits of a message's slot it becomes 0, so the range has to be checked
    // before the number is narrowed.
    const Case cases[] = {
        {"preset past the last slot",
         [](VelorixData::Archive& a) { a.presets.push_back(archivePreset(128, "X", false)); }},
        {"preset wrapping onto slot 0", [](VelorixData::Archive& a) { a.presets[1].index = 65536; }},
        {"negative cabinet", [](VelorixData::Archive& a) { a.cabinets[0].index = -1; }},
        {"cabinet past the last slot", [](VelorixData::Archive& a) { a.cabinets[0].index = 32; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BackupRig rig;
        ASSERT_TRUE(rig.attach());
        auto archive = smallArchive();
        c.spoil(archive);
        rig.link.unit->clearHostMessages();
        DoneFlag done;
        // The whole restore is refused at the start, valid entries included: no message goes out,
        // the done callback stays silent and the state remains Ready.
        EXPECT_FALSE(rig.service.beginRestore(archive, {true, true, true, false}, {}, done.callback()).ok);
        EXPECT_FALSE(done.isSet());
        EXPECT_EQ(rig.service.getState(), State::Ready);
        EXPECT_TRUE(rig.link.unit->hostMessages().empty());
        EXPECT_TRUE(rig.settledAfterFault());
    }
}

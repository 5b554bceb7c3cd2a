// Every long operation against every fault the virtual unit can inject, at
// the first, a middle and the last exchange the operation has with the unit.
//
// Each operation first runs once without a fault on a fresh unit: that run
// gives the messages to aim at and the two states the unit may hold
// afterwards (as before, as after a clean run). Then, per phase, the same
// operation runs again on a fresh unit with the fault armed at that message,
// and the cell checks what a user relies on: the service ends in a named
// state with the operation's error text, no task is left running, the mirror
// holds only names the unit had, no stored block holds anything but its old
// or its new contents, a block written but not stored stays unstored, and
// once the fault is gone the unit is attached again and the operation
// succeeds. Where the unit stayed attached, the operation reported its
// error and the service brought the link back by itself: the recovery
// column runs the operation again at once, without taking the unit in
// again (a unit still busy with a late reply is waited out first).
//
// The service, the link, the bootloader client and the virtual unit all
// count time on one scaled clock, with the program's own time limits.
#include "AttachedUnitRig.h"
#include "BootloaderCommand.h"
#include "MessageType.h"
#include "ScaledClock.h"
#include "SmallFirmwareArchive.h"
#include "VirtualUnitFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

using namespace Velorix;
using namespace Velorix::Testing;
using State = VelorixEditorService::State;
using Mode = DeviceAttachment::Mode;
using Bytes = std::vector<uint8_t>;
using std::chrono::milliseconds;

namespace
{
enum class Fault
{
    Nack,
    Silence,
    Unplug,
    Malformed,
    BadChecksum,
    Slow
};

enum class Phase
{
    First,
    Middle,
    Last
};

const char* nameOf(Fault fault)
{
    static const char* const names[] = {"Nack", "Silence", "Unplug", "Malformed", "BadChecksum", "Slow"};
    return names[int(fault)];
}

const char* nameOf(Phase phase)
{
    static const char* const names[] = {"first", "middle", "last"};
    return names[int(phase)];
}

constexpr FirmwareVersion oldSystem{3, 3, 0, 0};
constexpr FirmwareVersion releaseSystem{3, 4, 1, 0};
constexpr FirmwareVersion releaseDsp{6, 0, 0, 0};
constexpr FirmwareVersion newerDsp{6, 1, 0, 0};
constexpr int32_t ampGain = 3;
constexpr const char* communicationError = "A communication error occurred";

// What the unit keeps in storage (the working copy is not storage).
struct StoredUnit
{
    std::vector<VelorixData::Preset> presets;
    std::vector<VelorixData::Cabinet> cabinets;
    ParameterSet globals;
    std::vector<AmpModel> amps;
    VersionInfo versions;

    static StoredUnit of(const VirtualUnit& unit)
    {
        StoredUnit stored;
        for (int slot = 0; slot < presetCount; ++slot)
            stored.presets.push_back(unit.preset(slot));
        for (int slot = 0; slot < userCabinetCount; ++slot)
            stored.cabinets.push_back(unit.userCabinet(slot));
        stored.globals = unit.globals();
        for (int slot = 0; slot < ampModelSlotCount; ++slot)
            stored.amps.push_back(unit.ampModel(slot));
        stored.versions = unit.versions();
        return stored;
    }
};

template <typename T> bool eitherOf(const T& value, const T& a, const T& b)
{
    return value == a || value == b;
}

// Block by block, the unit holds what it held before or what a clean run
// left: never a mixture inside one block, never anything else.
::testing::AssertionResult storedWithin(const StoredUnit& now, const StoredUnit& before, const StoredUnit& after)
{
    for (int slot = 0; slot < presetCount; ++slot)
    {
        const auto &n = now.presets[size_t(slot)], &b = before.presets[size_t(slot)], &a = after.presets[size_t(slot)];
        // The cabinet's samples and its name are two blocks.
        const auto samples = [](const VelorixData::Preset& p)
        { return p.cabinet ? p.cabinet->samples : decltype(p.cabinet->samples){}; };
        const auto cabinetName = [](const VelorixData::Preset& p)
        { return p.cabinet ? p.cabinet->name : ByteString(); };
        if (!eitherOf(n.name, b.name, a.name) || !eitherOf(n.params, b.params, a.params) ||
            !eitherOf(samples(n), samples(b), samples(a)) || !eitherOf(cabinetName(n), cabinetName(b), cabinetName(a)))
            return ::testing::AssertionFailure() << "preset " << slot << " holds other contents";
    }
    for (int slot = 0; slot < userCabinetCount; ++slot)
    {
        const auto &n = now.cabinets[size_t(slot)], &b = before.cabinets[size_t(slot)],
                   &a = after.cabinets[size_t(slot)];
        if (!eitherOf(n.name, b.name, a.name) || !eitherOf(n.samples, b.samples, a.samples))
            return ::testing::AssertionFailure() << "user cabinet " << slot << " holds other contents";
    }
    if (!eitherOf(now.globals, before.globals, after.globals))
        return ::testing::AssertionFailure() << "the globals hold other values";
    for (size_t slot = 0; slot < now.amps.size(); ++slot)
        if (!eitherOf(now.amps[slot], before.amps[slot], after.amps[slot]))
            return ::testing::AssertionFailure() << "amp model " << slot << " holds other contents";
    if (!eitherOf(now.versions.system, before.versions.system, after.versions.system) ||
        !eitherOf(now.versions.dsp, before.versions.dsp, after.versions.dsp))
        return ::testing::AssertionFailure() << "the unit runs firmware of neither version";
    return ::testing::AssertionSuccess();
}

// The names in the service's mirror.
struct MirrorNames
{
    std::vector<std::string> presets;
    std::vector<std::string> cabinets;
    // Preset slots, then cabinet slots (from presetCount on), whose entry
    // is valid.
    std::set<int> valid;

    static MirrorNames of(const VelorixEditorService& service)
    {
        using EntryState = VelorixEditorService::EntryState;
        MirrorNames names;
        VelorixEditorService::SlotEntry entry;
        for (int slot = 0; slot < presetCount; ++slot)
        {
            service.getPresetEntry(slot, entry);
            names.presets.push_back(entry.name);
            if (entry.state == EntryState::Valid)
                names.valid.insert(slot);
        }
        for (int slot = 0; slot < userCabinetCount; ++slot)
        {
            service.getUserCabinetEntry(slot, entry);
            names.cabinets.push_back(entry.name);
            if (entry.state == EntryState::Valid)
                names.valid.insert(presetCount + slot);
        }
        return names;
    }
};

::testing::AssertionResult mirrorWithin(const MirrorNames& now, const MirrorNames& before, const MirrorNames& after)
{
    for (size_t slot = 0; slot < now.presets.size(); ++slot)
        if (!eitherOf(now.presets[slot], before.presets[slot], after.presets[slot]))
            return ::testing::AssertionFailure() << "preset entry " << slot << " shows \"" << now.presets[slot] << "\"";
    for (size_t slot = 0; slot < now.cabinets.size(); ++slot)
        if (!eitherOf(now.cabinets[slot], before.cabinets[slot], after.cabinets[slot]))
            return ::testing::AssertionFailure()
                   << "cabinet entry " << slot << " shows \"" << now.cabinets[slot] << "\"";
    return ::testing::AssertionSuccess();
}

// The blocks the unit holds written but not stored.
std::set<std::pair<int, int>> unstoredBlocks(const VirtualUnit& unit)
{
    static const DataBlockType perPreset[] = {DataBlockType::PresetName, DataBlockType::PresetData,
                                              DataBlockType::PresetCabinetName, DataBlockType::PresetCabinetData};
    std::set<std::pair<int, int>> blocks;
    for (int slot = 0; slot < presetCount; ++slot)
        for (const auto type : perPreset)
            if (unit.hasUnstoredWrite(type, slot))
                blocks.insert({int(type), slot});
    for (int slot = 0; slot < userCabinetCount; ++slot)
        for (const auto type : {DataBlockType::UserCabinetName, DataBlockType::UserCabinetData})
            if (unit.hasUnstoredWrite(type, slot))
                blocks.insert({int(type), slot});
    if (unit.hasUnstoredWrite(DataBlockType::Globals, 0))
        blocks.insert({int(DataBlockType::Globals), 0});
    for (int slot = 0; slot < ampModelSlotCount; ++slot)
        for (const auto type : {DataBlockType::AmpModelInfo, DataBlockType::AmpModelParams,
                                DataBlockType::AmpModelData2048, DataBlockType::AmpModelData1024})
            if (unit.hasUnstoredWrite(type, slot))
                blocks.insert({int(type), slot});
    return blocks;
}

VelorixData::Cabinet rampCabinet(const char* name)
{
    VelorixData::Cabinet cabinet;
    for (size_t i = 0; i < cabinet.samples.size(); ++i)
        cabinet.samples[i] = float(i % 97) / 97.0f - 0.5f;
    cabinet.name = ByteString(name);
    return cabinet;
}

// A few entries of every kind, each different from what the unit holds.
VelorixData::Archive restoreArchive()
{
    const auto factory = VirtualUnitFactory::contents();
    VelorixData::Archive archive;
    auto preset = factory.presets[9];
    preset.name = ByteString("Restored");
    archive.presets.push_back({3, preset});
    archive.presets.push_back({4, factory.presets[0]});
    archive.cabinets.push_back({5, rampCabinet("Restored cab")});
    archive.globals = factory.globals;
    archive.globals->at(0) += 1.0f;
    archive.amps.push_back({1, factory.amps[2]});
    return archive;
}

// The editor's attachment on one virtual unit, with the program's own time
// limits; the unit, the link and the service count time on one clock, 100
// times faster than real time.
using Rig = AttachedUnitRigOn<ScaledClock>;

// One long operation: how it starts and what it may fail with.
struct Operation
{
    Operation(const char* operationName, std::set<std::string> errorTexts)
        : name(operationName), errors(std::move(errorTexts))
    {
    }

    const char* name;
    // The texts the service may end with when the operation fails.
    std::set<std::string> errors;
    // Runs before the operation's messages are counted.
    std::function<void(Rig&)> prepare = {};
    // Starts the operation; `done` is set when its task has ended.
    std::function<bool(Rig&, DoneFlag&)> start = {};
    // Whether running the operation again after a failure reaches the same
    // unit as a clean run (false where a half-done run changed what a second
    // run starts from).
    bool rerunReachesCleanResult = true;
    bool startsInBootloader = false;
    bool startsUnplugged = false;
    // Message types whose exchanges the faults aim at (empty: every message
    // the unit answers).
    std::set<uint8_t> aimedTypes;
    // Cells that cannot happen, and why.
    std::map<Fault, const char*> impossible;
    // Cells the operation rides out by design, and why.
    std::map<std::pair<Fault, Phase>, const char*> riddenOut;
    // A quick task: its failure leaves the service Ready, without a text,
    // and the mirror as it was.
    bool quick = false;
    // Its failure with the unit still attached is reported, and the service
    // brings the link back to Ready by itself (the attachment's own reads
    // and the firmware update keep their Error).
    bool recovers = true;
    // Writes with deferred stores: a failure before the closing stores
    // leaves every stored preset, cabinet and the globals as they were.
    bool deferred = false;
};

// Generous on the clock: a backup of the whole unit takes minutes of it.
constexpr milliseconds settleLimit{3600 * 1000};

VirtualUnitConfig configFor(const Operation& operation)
{
    VirtualUnitConfig config;
    config.versions = {releaseSystem, releaseDsp, 1};
    config.dspRestartMs = 3000;
    config.controllerRestartMs = 3000;
    config.startOnBus = !operation.startsUnplugged;
    if (operation.startsInBootloader)
    {
        config.mode = VirtualUnitMode::Bootloader;
        config.versions.system = oldSystem;
    }
    return config;
}

Rig rigFor(const Operation& operation)
{
    return Rig(configFor(operation), std::nullopt, RigTiming{100, DeviceConnection::Settings{}, true});
}

bool waitFor(Rig& rig, const std::function<bool()>& condition)
{
    return rig.clock.waitFor(condition, settleLimit);
}

// Waits until the service has taken the unit in: mirrored in normal mode,
// waiting for an update in its bootloader.
bool waitUntilAttached(Rig& rig)
{
    return waitFor(rig,
                   [&rig]
                   {
                       if (rig.service.isBusy())
                           return false;
                       const auto state = rig.service.getState();
                       // After a failed update the bootloader is attached in
                       // Error, from which the update may start again.
                       if (rig.attachedMode() == Mode::Bootloader)
                           return state == State::UpdateRequired || state == State::Error;
                       const auto history = rig.listener.stateHistory();
                       return rig.attachedMode() == Mode::Normal && state == State::Ready &&
                              std::find(history.begin(), history.end(), State::Refreshing) != history.end();
                   });
}

// Waits until the operation's task has ended and nothing else runs: no task,
// a state that is not a step of one, and an attachment that matches the bus.
bool waitUntilSettled(Rig& rig, const DoneFlag& done, bool needsDone)
{
    return waitFor(rig,
                   [&]
                   {
                       if ((needsDone && !done.isSet()) || rig.service.isBusy())
                           return false;
                       const auto state = rig.service.getState();
                       const bool resting = state == State::Ready || state == State::Error ||
                                            state == State::Disconnected || state == State::UpdateRequired;
                       const bool matchesBus =
                           rig.unit->isOnBus() ? rig.attachedMode() != Mode::None : rig.attachedMode() == Mode::None;
                       return resting && matchesBus;
                   });
}

bool startWithoutDone(Result started, DoneFlag& done)
{
    // Quick tasks report no end of their own: the rig waits until idle.
    *done.flag = true;
    return started.ok;
}

std::vector<int> rotatedFirstFour()
{
    std::vector<int> order(presetCount);
    std::iota(order.begin(), order.end(), 0);
    std::rotate(order.begin(), order.begin() + 1, order.begin() + 4);
    return order;
}

const std::set<std::string> presetWriteErrors{
    "Could not set preset name",         "Could not set preset data",         "Could not set preset cabinet data",
    "Could not set preset cabinet name", "Could not set current preset",      "Could not refresh current preset",
    "Could not change current preset",   "Could not fix cabinet ID",          "Could not get preset data",
    "Could not get preset name",         "Could not get preset cabinet data", "Could not get preset cabinet name"};

const std::set<std::string> presetReadErrors{"Could not get preset data", "Could not get preset name",
                                             "Could not get preset cabinet data", "Could not get preset cabinet name"};

std::set<std::string> with(std::set<std::string> texts, const std::set<std::string>& more)
{
    texts.insert(more.begin(), more.end());
    return texts;
}

// Sets the amp's gain in the working copy, so that a save has a change to store.
std::function<void(Rig&)> changeGain(double gain)
{
    return [gain](Rig& rig)
    {
        DoneFlag set;
        rig.service.setParameterValue(ampGain, {ParameterValue::Real, gain}, set.callback());
        set.wait();
    };
}

Operation connectAndRefresh()
{
    Operation o{"ConnectAndRefresh", {"Timed out waiting for device to become ready", "Could not refresh the device"}};
    o.startsUnplugged = true;
    o.start = [](Rig& rig, DoneFlag& done)
    {
        rig.unit->plugIn();
        *done.flag = true;
        // Under way once the ready-wait has ended one way or the other, or
        // the unit has left again.
        return waitFor(rig,
                       [&]
                       {
                           const auto history = rig.listener.stateHistory();
                           const auto seen = [&](State s)
                           { return std::find(history.begin(), history.end(), s) != history.end(); };
                           return seen(State::Refreshing) || seen(State::Error) || !rig.unit->isOnBus();
                       });
    };
    o.impossible[Fault::BadChecksum] = "the refresh only reads, and the host checks no checksum on what it reads";
    o.recovers = false;
    o.riddenOut[{Fault::Nack, Phase::First}] =
        "a refused first ping is a unit still booting: the ready-wait asks again";
    o.riddenOut[{Fault::Silence, Phase::First}] =
        "an unanswered first ping is a unit still booting: the ready-wait asks again";
    return o;
}

Operation save()
{
    Operation o{"Save", presetWriteErrors};
    o.prepare = changeGain(7.0);
    o.start = [](Rig& rig, DoneFlag& done) { return rig.service.saveCurrentPreset(done.callback()).ok; };
    return o;
}

Operation saveToLocation()
{
    Operation o{"SaveToLocation", presetWriteErrors};
    o.prepare = changeGain(8.0);
    o.start = [](Rig& rig, DoneFlag& done)
    { return rig.service.saveCurrentPresetToLocation(6, std::string("Matrix"), done.callback()).ok; };
    return o;
}

Operation rename()
{
    Operation o{"Rename", {}};
    o.quick = true;
    o.start = [](Rig& rig, DoneFlag& done) { return rig.service.setPresetName(3, "Renamed", done.callback()).ok; };
    return o;
}

Operation reorder()
{
    Operation o{"Reorder",
                with(presetReadErrors,
                     {"Failed to get preset", "Failed to set preset", "Failed to store presets", "Reorder interrupted",
                      "Could not change current preset", "Could not refresh current preset"})};
    o.deferred = true;
    o.rerunReachesCleanResult = false;
    o.start = [](Rig& rig, DoneFlag& done)
    {
        std::vector<int> from(presetCount);
        std::iota(from.begin(), from.end(), 0);
        return rig.service
            .beginReorderPresets({}, from, rotatedFirstFour(), rig.service.getCurrentPresetIndex(), done.callback())
            .ok;
    };
    return o;
}

Operation paste()
{
    Operation o{"Paste", {"Failed to set cabinet data", "Failed to set cabinet name"}};
    o.start = [](Rig& rig, DoneFlag& done)
    {
        VelorixEditorService::CopiedParameterData data;
        data.values[ampGain] = {ParameterValue::Real, 2.0};
        data.cabinet = rampCabinet("Pasted");
        return startWithoutDone(rig.service.pasteParameters(data), done);
    };
    return o;
}

Operation setUserCabinet()
{
    Operation o{"SetUserCabinet", {"Could not set user cabinet data", "Could not set user cabinet name"}};
    o.start = [](Rig& rig, DoneFlag& done)
    { return rig.service.setUserCabinet(7, rampCabinet("Matrix cab"), done.callback()).ok; };
    return o;
}

Operation chooseCabinet()
{
    Operation o{"ChooseCabinet", {"Failed to get cabinet name", "Failed to set param"}};
    o.start = [](Rig& rig, DoneFlag& done) { return startWithoutDone(rig.service.setCurrentCabinetByID(10004), done); };
    o.impossible[Fault::BadChecksum] = "choosing a cabinet writes no block: it sets a parameter and reads a name";
    return o;
}

Operation backup()
{
    Operation o{"Backup", with(presetReadErrors, {"Could not get global data", "Could not get cabinet data",
                                                  "Could not get cabinet name"})};
    o.start = [](Rig& rig, DoneFlag& done)
    {
        auto flag = done.flag;
        return rig.service.beginBackup({}, [flag](const VelorixData::Archive&) { *flag = true; }).ok;
    };
    // Changes nothing on the unit: the refresh after the fault is the later
    // operation, and a second whole backup would add nothing.
    o.rerunReachesCleanResult = false;
    o.impossible[Fault::BadChecksum] = "a backup only reads, and the host checks no checksum on what it reads";
    return o;
}

Operation restore()
{
    Operation o{"Restore", {"Could not complete restore"}};
    o.deferred = true;
    o.start = [](Rig& rig, DoneFlag& done) {
        return rig.service.beginRestore(restoreArchive(), {true, true, true, true}, {}, done.callback()).ok;
    };
    // The restore's own writes; the refresh it queues is the first row's.
    o.aimedTypes = {TRANSFER_START, TRANSFER_DATA, TRANSFER_END, STORE};
    return o;
}

Operation dspFirmwareDownload()
{
    Operation o{"DspFirmwareDownload", {"Could not update DSP firmware", "Could not communicate with the device"}};
    o.start = [](Rig& rig, DoneFlag& done)
    {
        return rig.service
            .beginFirmwareUpdate(smallFirmwareArchive(releaseSystem, newerDsp, 1, 2048), {}, {}, done.callback())
            .ok;
    };
    o.aimedTypes = {FIRMWARE_START, FIRMWARE_DATA};
    o.recovers = false;
    o.impossible[Fault::BadChecksum] = "the firmware download carries no checksum for the unit to test";
    return o;
}

Operation bootloaderProgramming()
{
    Operation o{"BootloaderProgramming", {"Could not update system firmware"}};
    o.startsInBootloader = true;
    o.start = [](Rig& rig, DoneFlag& done)
    {
        return rig.service
            .beginFirmwareUpdate(smallFirmwareArchive(releaseSystem, newerDsp, 1, 2048), {}, {}, done.callback())
            .ok;
    };
    o.aimedTypes = {PICLoader::QUERY_DEVICE, PICLoader::GET_DATA};
    o.recovers = false;
    o.impossible[Fault::Nack] =
        "the bootloader knows no refusal: a command it refuses goes unanswered, which is the silence cell";
    return o;
}

const std::vector<Operation>& operations()
{
    static const std::vector<Operation> table{connectAndRefresh(),
                                              save(),
                                              saveToLocation(),
                                              rename(),
                                              reorder(),
                                              paste(),
                                              setUserCabinet(),
                                              chooseCabinet(),
                                              backup(),
                                              restore(),
                                              dspFirmwareDownload(),
                                              bootloaderProgramming()};
    return table;
}

// The messages of a clean run and the unit and mirror before and after it.
struct CleanRun
{
    std::vector<Bytes> messages;
    StoredUnit before;
    StoredUnit after;
    MirrorNames namesBefore;
    MirrorNames namesAfter;
};

bool answered(const Bytes& message, bool bootloader)
{
    if (message.empty())
        return false;
    if (bootloader)
        return message[0] == PICLoader::QUERY_DEVICE || message[0] == PICLoader::GET_DATA;
    return message[0] != SET_PARAMETER && message[0] != FIRMWARE_END;
}

// The positions in the clean run's messages a fault may aim at.
std::vector<size_t> aimableMessages(const Operation& operation, const CleanRun& clean, Fault fault)
{
    std::vector<size_t> positions;
    for (size_t i = 0; i < clean.messages.size(); ++i)
    {
        const auto& message = clean.messages[i];
        if (!answered(message, operation.startsInBootloader))
            continue;
        if (!operation.aimedTypes.empty() && operation.aimedTypes.count(message[0]) == 0)
            continue;
        // A corrupted byte shows only where the unit tests a checksum: in the
        // blocks it is sent, and in what the bootloader reads back.
        if (fault == Fault::BadChecksum &&
            message[0] != (operation.startsInBootloader ? uint8_t(PICLoader::GET_DATA) : uint8_t(TRANSFER_DATA)))
            continue;
        positions.push_back(i);
    }
    return positions;
}

size_t positionOf(const std::vector<size_t>& positions, Phase phase)
{
    switch (phase)
    {
    case Phase::First:
        return positions.front();
    case Phase::Middle:
        return positions[positions.size() / 2];
    case Phase::Last:
        break;
    }
    return positions.back();
}

// Arms `fault` to strike message `position` of the run about to start.
void arm(VirtualUnit& unit, const std::vector<Bytes>& messages, size_t position, Fault fault, bool bootloader)
{
    const uint8_t type = messages[position][0];
    const int n = int(std::count_if(messages.begin(), messages.begin() + long(position) + 1,
                                    [type](const Bytes& m) { return !m.empty() && m[0] == type; }));
    // Slower than any limit the host waits for.
    const int slowMs = 2 * (bootloader ? BootloaderTiming{}.replyTimeoutMs : ProtocolTimeouts{}.replyMs);
    switch (fault)
    {
    case Fault::Nack:
        unit.nackNth(type, n);
        break;
    case Fault::Silence:
        unit.dropReplyNth(type, n);
        break;
    case Fault::Unplug:
        unit.vanishAfter(int(position));
        break;
    case Fault::Malformed:
        if (bootloader)
            unit.shortReplyNth(type, n);
        else
            unit.mismatchedReplyNth(type, n);
        break;
    case Fault::BadChecksum:
        if (bootloader)
            unit.corruptGetDataNth(n);
        else
            unit.corruptDataNth(type, n);
        break;
    case Fault::Slow:
        unit.delayReplyNth(type, n, slowMs);
        break;
    }
}

// Where the clean run's closing stores of every entry of a type begin.
size_t firstClosingStore(const std::vector<Bytes>& messages)
{
    for (size_t i = 0; i < messages.size(); ++i)
        if (messages[i].size() >= 5 && messages[i][0] == STORE && messages[i][3] == 0xFF && messages[i][4] == 0xFF)
            return i;
    return messages.size();
}

// After a deferred operation failed before its closing stores: presets,
// cabinets and globals as before (amp models are stored as they go).
::testing::AssertionResult nothingDeferredStored(const StoredUnit& now, const CleanRun& clean)
{
    auto ampsOnly = clean.before;
    ampsOnly.amps = clean.after.amps;
    return storedWithin(now, clean.before, ampsOnly);
}

// Runs the operation; the rig is attached and settled on entry and on return.
bool runOperation(Rig& rig, const Operation& operation)
{
    DoneFlag done;
    if (!operation.start(rig, done))
        return false;
    return waitUntilSettled(rig, done, true);
}

CleanRun cleanRun(const Operation& operation)
{
    CleanRun clean;
    Rig rig = rigFor(operation);
    if (!operation.startsUnplugged)
    {
        EXPECT_TRUE(waitUntilAttached(rig));
    }
    if (operation.prepare)
        operation.prepare(rig);
    clean.before = StoredUnit::of(*rig.unit);
    clean.namesBefore = MirrorNames::of(rig.service);
    rig.unit->clearHostMessages();
    EXPECT_TRUE(runOperation(rig, operation));
    if (operation.startsUnplugged)
    {
        EXPECT_TRUE(waitUntilAttached(rig));
    }
    EXPECT_EQ(rig.service.getState(), State::Ready) << rig.service.getErrorMessage();
    clean.messages = rig.unit->hostMessages();
    clean.after = StoredUnit::of(*rig.unit);
    clean.namesAfter = MirrorNames::of(rig.service);
    return clean;
}

struct Cell
{
    size_t operation;
    Fault fault;
};

void PrintTo(const Cell& cell, std::ostream* os)
{
    *os << operations()[cell.operation].name << " with " << nameOf(cell.fault);
}

std::string cellName(const ::testing::TestParamInfo<Cell>& info)
{
    return std::string(operations()[info.param.operation].name) + "_" + nameOf(info.param.fault);
}

struct FaultMatrix : ::testing::TestWithParam<Cell>
{
};

// After the fault: the service rests in a named state with the operation's
// text, or rode the fault out where the table says it does.
void expectNamedEnd(const Operation& operation, Rig& rig, Fault fault, Phase phase)
{
    const auto state = rig.service.getState();
    const auto message = rig.service.getErrorMessage();
    const auto ridden = operation.riddenOut.find({fault, phase});
    if (ridden != operation.riddenOut.end())
    {
        EXPECT_EQ(state, State::Ready) << message;
        return;
    }
    if (operation.quick)
    {
        // A unit that left is detached; whether the link's failure was told
        // before that depends on which the editor noticed first.
        if (fault == Fault::Unplug)
        {
            EXPECT_TRUE(state == State::Disconnected || state == State::Error) << int(state);
            EXPECT_TRUE(message.empty() || message == communicationError) << "\"" << message << "\"";
            return;
        }
        // A unit still busy with the late reply answers no ping either: the
        // service says so rather than showing Ready over a dead link.
        if (fault == Fault::Slow)
        {
            EXPECT_EQ(state, State::Error);
            EXPECT_EQ(message, "The unit does not answer");
            return;
        }
        EXPECT_EQ(state, State::Ready) << message;
        EXPECT_EQ(message, "");
        return;
    }
    EXPECT_TRUE(operation.errors.count(message) == 1 || message == communicationError) << "\"" << message << "\"";
    // A unit that left is detached; the failing task may still set its
    // error after that, and an update keeps its state for the unit's return.
    if (fault == Fault::Unplug)
    {
        EXPECT_TRUE(state == State::Disconnected || state == State::Error) << int(state);
        return;
    }
    // A unit still busy with the late reply answers no ping yet: the link
    // stays lost until the next operation brings it back.
    if (!operation.recovers || fault == Fault::Slow)
    {
        EXPECT_EQ(state, State::Error) << int(state);
        return;
    }
    EXPECT_EQ(state, State::Ready) << message;
    const auto failures = rig.listener.failureList();
    EXPECT_TRUE(!failures.empty() && failures.back() == message) << "the failure was not told";
}

// Once the fault is gone the unit answers again on the same attachment: a
// late reply still on its way has arrived.
void waitOutTheFault(Rig& rig, Fault fault)
{
    rig.unit->clearFaults();
    rig.listener.clear();
    if (fault == Fault::Slow)
        rig.clock.sleepFor(milliseconds(2 * ProtocolTimeouts{}.replyMs));
}

// Takes the unit in again once the fault is gone: plugged back in if it
// left, else attached afresh as when the editor starts again (a late reply
// still on its way is lost with the handle it was meant for).
void recover(Rig& rig)
{
    rig.unit->clearFaults();
    rig.listener.clear();
    if (!rig.unit->isOnBus())
        rig.unit->plugIn();
    else
    {
        rig.detach();
        rig.attach();
    }
    ASSERT_TRUE(waitUntilAttached(rig)) << int(rig.service.getState()) << " " << rig.service.getErrorMessage();
}

TEST_P(FaultMatrix, EndsNamedKeepsTheUnitWholeAndRecovers)
{
    const auto& operation = operations()[GetParam().operation];
    const Fault fault = GetParam().fault;
    if (const auto why = operation.impossible.find(fault); why != operation.impossible.end())
        GTEST_SKIP() << "cannot happen: " << why->second;

    const auto clean = cleanRun(operation);
    const auto positions = aimableMessages(operation, clean, fault);
    ASSERT_FALSE(positions.empty()) << "no message to aim at";

    for (const Phase phase : {Phase::First, Phase::Middle, Phase::Last})
    {
        const size_t position = positionOf(positions, phase);
        SCOPED_TRACE(std::string(nameOf(fault)) + " at the " + nameOf(phase) + " exchange (message " +
                     std::to_string(position) + " of " + std::to_string(clean.messages.size()) + ")");
        Rig rig = rigFor(operation);
        if (!operation.startsUnplugged)
        {
            ASSERT_TRUE(waitUntilAttached(rig));
        }
        if (operation.prepare)
            operation.prepare(rig);
        const auto mirrorBefore = MirrorNames::of(rig.service);
        rig.unit->clearHostMessages();
        arm(*rig.unit, clean.messages, position, fault, operation.startsInBootloader);

        DoneFlag done;
        const bool started = operation.start(rig, done);
        ASSERT_TRUE(started);
        // A failed task need not report its end (a backup reports only a
        // whole unit read): the rig waits for the service to rest.
        ASSERT_TRUE(waitUntilSettled(rig, done, false)) << "a task is still running";
        expectNamedEnd(operation, rig, fault, phase);
        const auto mirrorAfter = MirrorNames::of(rig.service);
        EXPECT_TRUE(mirrorWithin(mirrorAfter, clean.namesBefore, clean.namesAfter));
        // Only detaching a unit that left marks what was read as unloaded
        // (and a first refresh has nothing read before it).
        if (fault != Fault::Unplug && !operation.startsUnplugged)
        {
            EXPECT_EQ(mirrorAfter.valid, mirrorBefore.valid);
        }
        EXPECT_TRUE(storedWithin(StoredUnit::of(*rig.unit), clean.before, clean.after));
        if (operation.deferred && position < firstClosingStore(clean.messages))
        {
            EXPECT_TRUE(nothingDeferredStored(StoredUnit::of(*rig.unit), clean));
        }
        const auto unstored = unstoredBlocks(*rig.unit);

        // The recovery column: a unit that stayed attached needs no replug.
        const bool keptAttached = operation.recovers && rig.unit->isOnBus();
        if (keptAttached)
            waitOutTheFault(rig, fault);
        else
        {
            ASSERT_NO_FATAL_FAILURE(recover(rig));
        }
        EXPECT_TRUE(storedWithin(StoredUnit::of(*rig.unit), clean.before, clean.after));
        if (rig.unit->isOnBus())
        {
            EXPECT_EQ(unstoredBlocks(*rig.unit), unstored) << "taking the unit in again stored a block";
        }

        if (operation.rerunReachesCleanResult || keptAttached)
        {
            if (operation.prepare)
                operation.prepare(rig);
            ASSERT_TRUE(runOperation(rig, operation));
            if (operation.startsInBootloader)
            {
                ASSERT_TRUE(waitUntilAttached(rig));
            }
            EXPECT_EQ(rig.service.getState(), State::Ready) << rig.service.getErrorMessage();
            EXPECT_TRUE(rig.listener.failureList().empty()) << rig.listener.failureList().front();
            const auto now = StoredUnit::of(*rig.unit);
            if (operation.rerunReachesCleanResult)
            {
                EXPECT_TRUE(storedWithin(now, clean.after, clean.after)) << "a second run ends elsewhere";
            }
        }
    }
}

std::vector<Cell> allCells()
{
    std::vector<Cell> cells;
    for (size_t operation = 0; operation < operations().size(); ++operation)
        for (const Fault fault :
             {Fault::Nack, Fault::Silence, Fault::Unplug, Fault::Malformed, Fault::BadChecksum, Fault::Slow})
            cells.push_back({operation, fault});
    return cells;
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultMatrix, ::testing::ValuesIn(allCells()), cellName);
} // namespace

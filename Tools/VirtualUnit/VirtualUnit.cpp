/*
 * Emulates a unit at the far end of a USB link, with its memory, restarts and injected faults. A
 * host report enters through hostReport(), is logged, altered by any armed fault, answered by the
 * responder or, in bootloader mode, by the bootloader, and its reply is posted to the link with a
 * due time. Changed entries are then saved and a requested restart begins. The link's mutex guards
 * all of this state, and functions ending in Locked expect it to be held. Restarts run on no
 * timer: returnAt holds the due time, and the next opening or notification completes them.
 */
#include "VirtualUnit.h"

#include "Logging.h"
#include "MessageType.h"
#include "ParameterCatalogue.h"
#include "VirtualUnitFactory.h"
#include "VirtualUnitHidDevice.h"

#include <algorithm>
#include <cstring>

namespace Velorix
{
namespace
{
// Returns a copy, or a default-constructed record when the index is negative or past the end, so
// getters need no error path.
template <typename Record> Record recordAt(const std::vector<Record>& records, int index)
{
    return index >= 0 && size_t(index) < records.size() ? records[size_t(index)] : Record{};
}

bool isIndexOf(int index, size_t count)
{
    return index >= 0 && size_t(index) < count;
}

// Regions given in the configuration win, and the family's defaults are used only when there are
// none. The bootloader starts out with a program built from the configured system version.
VirtualUnitBootloader makeBootloader(const VirtualUnitConfig& config)
{
    auto regions = config.bootloaderRegions;
    if (regions.empty())
        regions = VirtualUnitFirmware::defaultRegions(config.bootloaderFamily);
    return VirtualUnitBootloader(config.bootloaderFamily, config.bootloaderBytesPerPacket, std::move(regions),
                                 VirtualUnitFirmware::systemProgram(config.versions.system));
}
} // namespace

// Members are initialised in the order the class declares them, so contents and unitVersions must
// stay declared before the responder that is built from them. The mutex is taken before the link
// learns of this object, so no report gets in before the state is loaded.
VirtualUnit::VirtualUnit(VirtualUnitConfig unitConfig)
    : config(std::move(unitConfig)), currentMode(config.mode), returnMode(config.mode),
      link(std::make_shared<VirtualUnitLink>(config.clock ? *config.clock : ServiceClock::system())), stateFolder(config.stateFolder),
      contents(VirtualUnitFactory::contents()), unitVersions(config.versions),
      responder(contents, unitVersions, config), bootloader(makeBootloader(config)), wireLog(config.hostLogLimitBytes),
      latencyUs(std::max(config.latencyUs, 0))
{
    std::lock_guard<std::mutex> guard(link->mutex());
    link->setReceiverLocked(this);
    if (config.startOnBus)
        plugInLocked(link->now()); // loads the state folder
    else
        stateFolder.load(contents);
}

VirtualUnit::~VirtualUnit()
{
    {
        // Handles share ownership of the link and can outlive the unit, so the receiver is cleared
        // under the mutex before any member goes away. The wake comes after the unlock, so that a
        // woken reader can take the mutex at once.
        std::lock_guard<std::mutex> guard(link->mutex());
        link->setReceiverLocked(nullptr);
        link->leaveBusLocked();
    }
    link->wake();
}

// ---- bus ----

std::unique_ptr<IUSBHIDDevice> VirtualUnit::open()
{
    return openDevice();
}

std::unique_ptr<VirtualUnitHidDevice> VirtualUnit::openDevice()
{
    std::lock_guard<std::mutex> guard(link->mutex());
    const auto now = link->now();
    // Completes a restart whose time has come, as otherwise a unit that isOnBus() already lists
    // would give no handle here.
    updateBusLocked(now);
    // A unit still listed after its handles failed opens, but only in the
    // generation that has ended.
    if (lingeringLocked(now))
        return std::make_unique<VirtualUnitHidDevice>(link, link->generationLocked() - 1, productIdLocked());
    if (!link->isOnBusLocked())
        return nullptr;
    link->dropPendingLocked();
    return std::make_unique<VirtualUnitHidDevice>(link, link->generationLocked(), productIdLocked());
}

void VirtualUnit::unplug()
{
    {
        std::lock_guard<std::mutex> guard(link->mutex());
        leaveBusLocked();
        // Cancels a restart under way and its lingering listing; if either were left set,
        // isOnBus() could report the unplugged unit as present.
        returnAt.reset();
        listedUntil.reset();
    }
    link->wake();
}

void VirtualUnit::plugIn()
{
    std::lock_guard<std::mutex> guard(link->mutex());
    // Plugging in a unit that is already on the bus does nothing: it neither boots again nor
    // rereads its folder.
    if (!link->isOnBusLocked())
        plugInLocked(link->now());
}

void VirtualUnit::reloadStateFolder()
{
    std::lock_guard<std::mutex> guard(link->mutex());
    // Without a folder the memory is the only copy of the contents, and going on would replace it
    // with the factory contents.
    if (!stateFolder.isEnabled())
        return;
    contents = VirtualUnitFactory::contents();
    stateFolder.load(contents);
}

bool VirtualUnit::isOnBus() const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    const auto now = link->now();
    // A const query cannot complete a restart, so one that has run its time counts as present
    // until openDevice() or sendNotification() completes it.
    return link->isOnBusLocked() || restartDoneLocked(now) || lingeringLocked(now);
}

bool VirtualUnit::lingeringLocked(Clock::time_point now) const
{
    return listedUntil && now < *listedUntil;
}

uint16_t VirtualUnit::productId() const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    return productIdLocked();
}

uint16_t VirtualUnit::productIdLocked() const
{
    // While it lingers the list still shows the unit that is leaving.
    const bool lingering = lingeringLocked(link->now());
    // With a restart from normal into bootloader mode, the list shows the normal product id until
    // listedUntil and the bootloader's from then on, although currentMode changes only when the
    // unit plugs in again.
    const auto shown = returnAt && !lingering ? returnMode : currentMode;
    return shown == VirtualUnitMode::Bootloader ? bootloaderModeProductId : normalModeProductId;
}

VirtualUnitMode VirtualUnit::mode() const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    // Unlike the product id, the mode switches to the coming one as soon as the restart begins,
    // even while the unit lingers in the list.
    return returnAt ? returnMode : currentMode;
}

void VirtualUnit::restartIntoBootloader()
{
    {
        std::lock_guard<std::mutex> guard(link->mutex());
        restartLocked(VirtualUnitMode::Bootloader, link->now(), config.controllerRestartMs);
    }
    link->wake();
}

// Handles fail at once, while the listing may last longer. With a lead of 200 ms and awayMs of
// 1000, the unit is listed until 200 ms from now and is due back at 1200 ms. The lead is added to
// the time away, not taken out of it.
void VirtualUnit::restartLocked(VirtualUnitMode into, Clock::time_point now, int awayMs)
{
    leaveBusLocked();
    returnMode = into;
    const auto leaves = now + std::chrono::milliseconds(handleFailLeadMs);
    if (handleFailLeadMs > 0)
        listedUntil = leaves;
    returnAt = leaves + std::chrono::milliseconds(awayMs);
}

std::vector<uint8_t> VirtualUnit::programMemory() const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    return bootloader.programMemory();
}

void VirtualUnit::plugInLocked(Clock::time_point now)
{
    // returnMode counts only while a restart is pending. plugIn() during a restart therefore
    // finishes it early in the new mode, but after unplug() has cancelled it the unit comes back
    // in its old mode.
    if (returnAt)
        currentMode = returnMode;
    returnAt.reset();
    listedUntil.reset();
    if (stateFolder.isEnabled())
    {
        // Starting from the factory contents keeps anything the unit held before from surviving
        // the reload. With no folder, this block is skipped and the contents last through restarts
        // and unplugging.
        contents = VirtualUnitFactory::contents();
        stateFolder.load(contents);
    }
    bootEnd = now + std::chrono::milliseconds(config.bootTimeMs);
    link->enterBusLocked();
}

void VirtualUnit::leaveBusLocked()
{
    link->leaveBusLocked();
    responder.reset();
}

bool VirtualUnit::restartDoneLocked(Clock::time_point now) const
{
    return returnAt && now >= *returnAt;
}

void VirtualUnit::updateBusLocked(Clock::time_point now)
{
    if (restartDoneLocked(now))
        plugInLocked(now);
}

// ---- messages ----

void VirtualUnit::hostReport(const uint8_t* data, size_t length, Clock::time_point arrival)
{
    // data[0] is the report id.
    const uint8_t* message = data + 1;
    // The report must hold at least its id byte, which is taken off here. The caller must also
    // hold the link's mutex, since this function uses the Locked operations without taking it.
    const size_t available = std::min(length - 1, size_t(maxMessageSize));
    // The second byte gives the payload size, to which type and length add two: a value of 5 makes
    // a message of 7 bytes, and the rest of the report is padding kept out of the log.
    const size_t announced = available >= 2 ? size_t(message[1]) + 2 : available;
    if (currentMode == VirtualUnitMode::Bootloader)
    {
        bootloaderReport(message, available, arrival);
        return;
    }
    wireLog.append(message, std::min(available, announced));
    // The message that triggers this is already logged but gets no reply. With returnAt empty,
    // updateBusLocked() will not bring the unit back.
    if (faults.vanishesOn())
    {
        leaveBusLocked();
        returnAt.reset();
        return;
    }
    const auto effect = faults.effectOn(available > 0 ? message[0] : 0);
    std::array<uint8_t, maxMessageSize> received{};
    std::copy(message, message + available, received.begin());
    // Inverts the last payload byte and leaves type and length alone. With 12 bytes announced in a
    // full report, that is index 11. The log above keeps the byte as the host sent it.
    if (effect.corruptData && available > 2 && announced > 2)
        received[std::min(available, announced) - 1] ^= 0xFF;
    VirtualUnitResponder::Reply reply;
    // A refused message never reaches handle(), so it changes nothing in the unit.
    if (effect.nack)
        responder.refuse(reply);
    else
        responder.handle(received.data(), available, arrival < bootEnd, reply);
    if (reply.size > 0)
        deliver(reply, effect, arrival);
    // Runs even if the reply was dropped, since a lost answer does not undo what the message did.
    afterMessage(arrival);
}

void VirtualUnit::bootloaderReport(const uint8_t* message, size_t length, Clock::time_point arrival)
{
    wireLog.append(message, length);
    if (faults.vanishesOn())
    {
        leaveBusLocked();
        returnAt.reset();
        return;
    }
    const uint8_t command = length > 0 ? message[0] : 0;
    auto effect = faults.effectOn(command);
    // Only the reply waits for the erase; the command itself is carried out at once. With an erase
    // of 500 ms, a command arriving 100 ms after it gets 400 ms of extra delay. Rounding up keeps
    // a reply from falling due before the erase ends.
    if (command == PICLoader::ERASE_DEVICE)
        eraseEnd = arrival + std::chrono::milliseconds(config.bootloaderEraseMs);
    // The controller answers nothing until an erase has finished.
    if (eraseEnd > arrival)
        effect.delayMs += int(std::chrono::ceil<std::chrono::milliseconds>(eraseEnd - arrival).count());
    VirtualUnitResponder::Reply reply;
    bootloader.handle(message, length, reply);
    if (effect.mismatched)
        VirtualUnitBootloader::corrupt(reply);
    // The reply's bytes have been altered already. Left set, the flag would make deliver()
    // overwrite the second byte with a false length as well.
    effect.mismatched = false;
    // The bootloader knows no refusal: a refused command goes unanswered.
    effect.dropReply = effect.dropReply || effect.nack;
    if (reply.size > 0)
        deliver(reply, effect, arrival);
    if (!bootloader.takeResetRequest())
        return;
    FirmwareVersion programmed;
    // The program must carry a version and no forced stay may be armed. The forced stay is used up
    // by this reset, whatever the outcome, and the reported system version changes only when the
    // program is going to run.
    const bool runnable = bootloader.programVersion(programmed) && !stayInBootloaderOnReset;
    stayInBootloaderOnReset = false;
    if (runnable)
        unitVersions.system = programmed;
    restartLocked(runnable ? VirtualUnitMode::Normal : VirtualUnitMode::Bootloader, arrival,
                  config.controllerRestartMs);
}

void VirtualUnit::deliver(const VirtualUnitResponder::Reply& reply, const VirtualUnitFaults::Effect& effect,
                          Clock::time_point arrival)
{
    if (effect.dropReply)
        return;
    // A reply is padded with zeros to the full report size, while a short one is cut to a single
    // byte.
    std::array<uint8_t, VirtualUnitLink::reportSize> report{};
    std::copy(reply.bytes.begin(), reply.bytes.begin() + long(reply.size), report.begin());
    size_t size = report.size();
    if (effect.mismatched)
        report[1] = uint8_t(report.size() - 1); // announces one byte more than the report holds
    if (effect.shortReply)
        size = 1;
    // Both delays count from the request's arrival: a latency of 1500 us and a fault delay of 20
    // ms make the reply due 21.5 ms after it.
    const auto deliverAt = arrival + std::chrono::microseconds(latencyUs) + std::chrono::milliseconds(effect.delayMs);
    if (link->postLocked(report.data(), size, deliverAt))
        ++exchanges;
    else
        log(Warning, "Virtual unit: input queue full, reply lost");
}

void VirtualUnit::afterMessage(Clock::time_point now)
{
    // Saving has to come before the restart, because coming back onto the bus reloads the contents
    // from the folder and would lose changes not yet written there.
    if (!responder.changedEntries().empty())
    {
        stateFolder.save(contents, responder.changedEntries());
        responder.clearChangedEntries();
    }
    FirmwareVersion newDsp;
    if (responder.takeRestartRequest(newDsp))
    {
        unitVersions.dsp = newDsp;
        restartLocked(currentMode, now, config.dspRestartMs);
    }
}

bool VirtualUnit::turnKnob(int32_t parameterId, float value)
{
    const auto storage = ParameterCatalogue::storage(parameterId);
    // Accepts only parameters that have a slot in a preset; globals and unknown ids are turned
    // down before anything changes.
    if (!storage || storage->slot < 0 || storage->scope != ScopePreset)
        return false;
    {
        std::lock_guard<std::mutex> guard(link->mutex());
        // The working copy sits just behind the stored presets, at index presetCount. The change
        // is kept and saved even when the unit is off the bus and no notification can go out.
        contents.presets[size_t(presetCount)].params[uint32_t(storage->slot)] = value;
        saveLocked({VirtualUnitEntry::Preset, presetCount});
    }
    // What the unit's notification carries is its own affair; this one
    // names the parameter and the value.
    std::vector<uint8_t> payload(2 + sizeof value);
    // The id goes low byte first, so 0x0123 is sent as 0x23, 0x01, followed by the bytes of the
    // float. The mutex is free again by now, as sendNotification() takes it itself.
    payload[0] = uint8_t(parameterId & 0xFF);
    payload[1] = uint8_t((parameterId >> 8) & 0xFF);
    std::memcpy(payload.data() + 2, &value, sizeof value);
    sendNotification(payload);
    return true;
}

void VirtualUnit::sendNotification(const std::vector<uint8_t>& payload)
{
    {
        std::lock_guard<std::mutex> guard(link->mutex());
        const auto now = link->now();
        updateBusLocked(now);
        if (!link->isOnBusLocked())
            return;
        std::array<uint8_t, VirtualUnitLink::reportSize> report{};
        const size_t n = std::min(payload.size(), size_t(maxPayloadSize));
        report[0] = NOTIFICATION;
        // The length byte gives the payload size after any cut, and the rest of the report stays
        // zero.
        report[1] = uint8_t(n);
        std::copy(payload.begin(), payload.begin() + long(n), report.begin() + 2);
        link->postLocked(report.data(), report.size(), now + std::chrono::microseconds(latencyUs));
    }
    link->wake();
}

// ---- state ----

void VirtualUnit::saveLocked(VirtualUnitEntry entry)
{
    stateFolder.save(contents, {entry});
}

VelorixData::Preset VirtualUnit::preset(int index) const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    return recordAt(contents.presets, index);
}

void VirtualUnit::setPreset(int index, const VelorixData::Preset& value)
{
    std::lock_guard<std::mutex> guard(link->mutex());
    // The range takes in the working copy behind the stored presets, so that too can be set from
    // here.
    if (!isIndexOf(index, contents.presets.size()))
        return;
    contents.presets[size_t(index)] = value;
    saveLocked({VirtualUnitEntry::Preset, index});
}

VelorixData::Cabinet VirtualUnit::userCabinet(int index) const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    return recordAt(contents.userCabinets, index);
}

void VirtualUnit::setUserCabinet(int index, const VelorixData::Cabinet& cabinet)
{
    std::lock_guard<std::mutex> guard(link->mutex());
    if (!isIndexOf(index, contents.userCabinets.size()))
        return;
    contents.userCabinets[size_t(index)] = cabinet;
    saveLocked({VirtualUnitEntry::UserCabinet, index});
}

ParameterSet VirtualUnit::globals() const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    return contents.globals;
}

void VirtualUnit::setGlobals(const ParameterSet& globals)
{
    std::lock_guard<std::mutex> guard(link->mutex());
    contents.globals = globals;
    saveLocked({VirtualUnitEntry::Globals, 0});
}

AmpModel VirtualUnit::ampModel(int index) const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    return recordAt(contents.amps, index);
}

void VirtualUnit::setAmpModel(int index, const AmpModel& model)
{
    std::lock_guard<std::mutex> guard(link->mutex());
    if (!isIndexOf(index, contents.amps.size()))
        return;
    contents.amps[size_t(index)] = model;
    saveLocked({VirtualUnitEntry::AmpModel, index});
}

VelorixData::Cabinet VirtualUnit::currentCabinet() const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    return contents.currentCabinet;
}

void VirtualUnit::setCurrentCabinet(const VelorixData::Cabinet& cabinet)
{
    std::lock_guard<std::mutex> guard(link->mutex());
    contents.currentCabinet = cabinet;
    saveLocked({VirtualUnitEntry::Current, 0});
}

int VirtualUnit::currentProgram() const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    return contents.currentProgram;
}

void VirtualUnit::setCurrentProgram(int program)
{
    std::lock_guard<std::mutex> guard(link->mutex());
    // Only stored presets can be chosen, so the working copy's own index is ignored here, although
    // setPreset() accepts it.
    if (!isIndexOf(program, presetCount))
        return;
    responder.loadProgram(program);
    // No host message is involved, but the entries the responder marked as changed still have to
    // be saved, as after one.
    afterMessage(link->now());
}

VersionInfo VirtualUnit::versions() const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    return unitVersions;
}

std::vector<std::pair<uint32_t, float>> VirtualUnit::setParameterLog() const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    return responder.parameterLog();
}

int VirtualUnit::ampModelRestoreCount() const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    return responder.ampModelRestoreCount();
}

bool VirtualUnit::hasUnstoredWrite(DataBlockType type, int index) const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    return responder.hasUnstoredWrite(type, index);
}

std::vector<std::vector<uint8_t>> VirtualUnit::firmwareImages() const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    const auto& images = responder.firmwareImages();
    // Copies both images, so the caller holds nothing of the responder's once the mutex is
    // released.
    return {images[0], images[1]};
}

// ---- faults ----

void VirtualUnit::armFault(VirtualUnitFaults::Kind kind, uint8_t hostType, int n, int delayMs)
{
    // The one place where these faults are armed under the mutex. The wrappers below must not lock
    // it themselves, as it is not recursive.
    std::lock_guard<std::mutex> guard(link->mutex());
    faults.arm(kind, hostType, n, delayMs);
}

void VirtualUnit::nackNth(uint8_t hostType, int n)
{
    armFault(VirtualUnitFaults::Nack, hostType, n);
}

void VirtualUnit::dropReplyNth(uint8_t hostType, int n)
{
    armFault(VirtualUnitFaults::DropReply, hostType, n);
}

void VirtualUnit::shortReplyNth(uint8_t hostType, int n)
{
    armFault(VirtualUnitFaults::ShortReply, hostType, n);
}

void VirtualUnit::mismatchedReplyNth(uint8_t hostType, int n)
{
    armFault(VirtualUnitFaults::Mismatched, hostType, n);
}

void VirtualUnit::delayReplyNth(uint8_t hostType, int n, int delayMs)
{
    // A negative delay becomes 0, so a reply cannot fall due before its request arrived.
    armFault(VirtualUnitFaults::DelayReply, hostType, n, std::max(delayMs, 0));
}

void VirtualUnit::vanishAfter(int hostMessages)
{
    std::lock_guard<std::mutex> guard(link->mutex());
    faults.vanishAfter(hostMessages);
}

void VirtualUnit::dropQueryNth(int n)
{
    armFault(VirtualUnitFaults::DropReply, PICLoader::QUERY_DEVICE, n);
}

void VirtualUnit::corruptDataNth(uint8_t hostType, int n)
{
    armFault(VirtualUnitFaults::CorruptData, hostType, n);
}

void VirtualUnit::corruptGetDataNth(int n)
{
    // In bootloader mode this kind of fault alters the reply's bytes, where in normal mode it
    // falsifies the announced length.
    armFault(VirtualUnitFaults::Mismatched, PICLoader::GET_DATA, n);
}

void VirtualUnit::resetIntoBootloaderAgain()
{
    std::lock_guard<std::mutex> guard(link->mutex());
    // Stays armed until a bootloader reset uses it up, and then works only once.
    stayInBootloaderOnReset = true;
}

void VirtualUnit::failHandlesBeforeLeaving(int leadMs)
{
    std::lock_guard<std::mutex> guard(link->mutex());
    // Read when a restart begins, so a restart already under way keeps its times.
    handleFailLeadMs = std::max(leadMs, 0);
}

void VirtualUnit::setLatencyUs(int value)
{
    std::lock_guard<std::mutex> guard(link->mutex());
    // Applies to replies and notifications posted from now on; those already queued keep their due
    // times.
    latencyUs = std::max(value, 0);
}

void VirtualUnit::clearFaults()
{
    std::lock_guard<std::mutex> guard(link->mutex());
    // The latency is not a fault and keeps its value.
    faults.clear();
    handleFailLeadMs = 0;
}

// ---- wire log ----

std::vector<std::vector<uint8_t>> VirtualUnit::hostMessages() const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    return wireLog.messages();
}

void VirtualUnit::clearHostMessages()
{
    std::lock_guard<std::mutex> guard(link->mutex());
    wireLog.clear();
}

uint64_t VirtualUnit::exchangeCount() const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    // Counts replies the link accepted, so dropped replies and notifications are not among them.
    return exchanges;
}

std::chrono::microseconds VirtualUnit::deliveryLateness() const
{
    std::lock_guard<std::mutex> guard(link->mutex());
    return std::chrono::duration_cast<std::chrono::microseconds>(link->latenessLocked());
}
} // namespace Velorix

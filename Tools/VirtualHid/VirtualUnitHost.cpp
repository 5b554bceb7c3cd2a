/*
 * Runs text commands against a virtual unit attached to a bus that the host program sees as its
 * HID backend. command() takes the lock, reads the verb and hands the rest of the line to a
 * handler, which parses its own arguments and returns one line starting with "ok" or "error:". The
 * handlers take no lock themselves and expect a unit to exist, so they rely on command() for both.
 * A restart replaces the unit object, while the state folder and the bus stay the same.
 */
#include "VirtualUnitHost.h"

#include "MessageType.h"
#include "ParameterCatalogue.h"
#include "VirtualUnitFactory.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

namespace Velorix
{
namespace
{
// "major.minor.patch"; false when the text is not one.
bool parseVersion(const std::string& text, FirmwareVersion& version)
{
    // The extra %c catches trailing text: "3.3.0" converts three items and passes, "3.3.0x"
    // converts four and "3.3" two, so both are refused. Each part must also fit in one byte.
    unsigned major = 0, minor = 0, patch = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%u.%u.%u%c", &major, &minor, &patch, &end) != 3 || major > 255 || minor > 255 ||
        patch > 255)
        return false;
    version = {uint8_t(major), uint8_t(minor), uint8_t(patch), 0};
    return true;
}

// VELORIX_VIRTUAL_UNIT_VERSIONS="SYSTEM DSP" (e.g. "3.3.0 5.9.0") makes the
// unit start with older firmware, so that an update has something to do.
void applyVersionsFromEnvironment(VirtualUnitConfig& config)
{
    const char* text = std::getenv("VELORIX_VIRTUAL_UNIT_VERSIONS");
    if (text == nullptr)
        return;
    std::istringstream words(text);
    std::string system, dsp;
    words >> system >> dsp;
    // Parsing goes into a copy, so a valid system version followed by a missing or malformed DSP
    // version changes nothing in the configuration.
    VersionInfo versions = config.versions;
    if (parseVersion(system, versions.system) && parseVersion(dsp, versions.dsp))
        config.versions = versions;
    else
        std::fprintf(stderr, "virtual unit: VELORIX_VIRTUAL_UNIT_VERSIONS is not \"SYSTEM DSP\"; ignored\n");
}

// Shared by the first start and by restarts. The versions from the environment are left out here
// because a restart carries over those of the running unit instead.
VirtualUnitConfig configFor(const std::string& folder, VirtualUnitMode mode)
{
    VirtualUnitConfig config;
    config.stateFolder = folder;
    config.mode = mode;
    // A real unit answers its first pings with NACK for a moment after power-up.
    config.bootTimeMs = 300;
    return config;
}
} // namespace

// An empty folder leaves the unit null and the bus without one; command() then answers every line
// with an error.
VirtualUnitHost::VirtualUnitHost(std::string folder) : stateFolder(std::move(folder))
{
    if (stateFolder.empty())
        return;
    auto config = configFor(stateFolder, VirtualUnitMode::Normal);
    applyVersionsFromEnvironment(config);
    unit = std::make_shared<VirtualUnit>(config);
    bus.attach(unit);
    // The program is given the unit only while no other program holds it.
    bus.claimWith(VirtualHidBackend::claimFileIn(stateFolder));
}

// An existing folder is accepted as it stands and never refilled, which preserves the unit's
// contents between runs. Only a folder created here receives the factory contents.
bool VirtualUnitHost::prepareStateFolder(const std::string& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    if (!std::filesystem::create_directories(folder, error))
        return false;
    std::set<VirtualUnitEntry> entries{{VirtualUnitEntry::Globals, 0}, {VirtualUnitEntry::Current, 0}};
    // The bound is inclusive because index presetCount is the working copy, stored as one more
    // preset after the numbered ones.
    for (int i = 0; i <= presetCount; ++i)
        entries.insert({VirtualUnitEntry::Preset, i});
    for (int i = 0; i < userCabinetCount; ++i)
        entries.insert({VirtualUnitEntry::UserCabinet, i});
    for (int i = 0; i < ampModelSlotCount; ++i)
        entries.insert({VirtualUnitEntry::AmpModel, i});
    VirtualUnitStateFolder(folder).save(VirtualUnitFactory::contents(), entries);
    return true;
}

std::string VirtualUnitHost::command(const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    // Held until the reply is complete, handlers included, because restartInto() replaces the unit
    // that the other commands use.
    std::lock_guard<std::mutex> guard(lock);
    if (!unit)
        return "error: no unit (VELORIX_VIRTUAL_UNIT is not set)";
    if (verb == "unplug")
        unit->unplug();
    else if (verb == "plug")
    {
        // Plugging in a unit that is already on the bus does nothing but report its state.
        if (!unit->isOnBus())
            unit->plugIn();
    }
    else if (verb == "bootloader")
        restartInto(VirtualUnitMode::Bootloader);
    else if (verb == "normal")
        restartInto(VirtualUnitMode::Normal);
    else if (verb == "preset")
    {
        // When the number is missing, index stays -1 and is refused. Unlike "select", this accepts
        // presetCount, which names the working copy.
        int index = -1;
        words >> index;
        if (index < 0 || index > presetCount)
            return "error: preset index 0 to " + std::to_string(presetCount);
        return "ok " + presetName(index);
    }
    else if (verb == "select")
        return selectPreset(words);
    else if (verb == "knob")
        return turnKnob(words);
    else if (verb == "refuse-read")
        return refuseRead(words);
    else if (verb == "latency")
        return setLatency(words);
    else if (verb == "param")
        return parameterValue(words);
    else if (verb == "global")
        return setGlobal(words);
    else if (verb == "cabinet")
        return cabinet(words);
    else if (verb == "help")
        return "ok commands: plug, unplug, bootloader, normal, state, preset <n>, select <n>, knob <id> <value>, "
               "refuse-read <n>, latency <us>, param <id> [<preset>], global <id> <value>, cabinet <n>|current";
    else if (verb != "state")
        return "error: unknown command '" + verb + "'";
    // Reached by the verbs that change the unit's presence or mode and by "state", so each of them
    // reports the state that results.
    return "ok " + describe();
}

void VirtualUnitHost::restartInto(VirtualUnitMode mode)
{
    // A restart is a removal followed by the arrival of a new USB device,
    // which a fresh unit on a new bus path shows exactly.
    // The firmware it runs survives the restart.
    auto config = configFor(stateFolder, mode);
    // Must be read before the unit is replaced below, since the new object would otherwise start
    // with the configuration's default versions. This also keeps firmware updated since the start.
    config.versions = unit->versions();
    unit->unplug();
    unit = std::make_shared<VirtualUnit>(config);
    bus.attach(unit);
}

std::string VirtualUnitHost::describe() const
{
    const VersionInfo versions = unit->versions();
    // Room for "0x", four hexadecimal digits and the terminating NUL, seven characters in all.
    char product[8];
    std::snprintf(product, sizeof product, "0x%04X", static_cast<unsigned>(unit->productId()));
    std::ostringstream text;
    text << "on-bus=" << (unit->isOnBus() ? 1 : 0)
         << " mode=" << (unit->mode() == VirtualUnitMode::Normal ? "normal" : "bootloader") << " product=" << product
         << " program=" << unit->currentProgram() << " system=" << versions.system.text()
         << " dsp=" << versions.dsp.text() << " exchanges=" << unit->exchangeCount();
    return text.str();
}

std::string VirtualUnitHost::parameterValue(std::istream& words) const
{
    int id = -1;
    int slot = presetCount; // the working copy: what the unit plays
    words >> id;
    // Set again because a failed conversion writes 0: without this, text that is not a number
    // would select preset 0 instead of the working copy.
    if (!(words >> slot))
        slot = presetCount;
    const auto storage = ParameterCatalogue::storage(id);
    if (!storage)
        return "error: parameter " + std::to_string(id) + " has no stored value";
    if (slot < 0 || slot > presetCount)
        return "error: preset index 0 to " + std::to_string(presetCount);
    // The catalogue's slot, not the parameter id, is the key into the stored values. For a global
    // the preset index plays no part in the lookup, though it has already been range-checked.
    const ParameterSet values = storage->scope == ScopeGlobal ? unit->globals() : unit->preset(slot).params;
    const auto found = values.find(uint32_t(storage->slot));
    if (found == values.end())
        return "error: no value stored for parameter " + std::to_string(id);
    std::ostringstream text;
    text << "ok " << found->second;
    return text.str();
}

std::string VirtualUnitHost::cabinet(std::istream& words) const
{
    std::string which;
    words >> which;
    VelorixData::Cabinet found;
    if (which == "current")
        found = unit->currentCabinet();
    else
    {
        char* end = nullptr;
        const long index = std::strtol(which.c_str(), &end, 10);
        // The whole word must be a number: "3x" stops at the x and is refused. The empty word
        // needs its own test, as strtol returns 0 for it and leaves the end pointer on the NUL,
        // just like a valid "0".
        if (which.empty() || *end != '\0' || index < 0 || index >= userCabinetCount)
            return "error: cabinet 0 to " + std::to_string(userCabinetCount - 1) + " or current";
        found = unit->userCabinet(int(index));
    }
    // The samples' fingerprint (FNV-1a over their bytes), then the name.
    uint32_t hash = 2166136261u;
    const auto* bytes = reinterpret_cast<const uint8_t*>(found.samples.data());
    // sizeof covers the sample data only while the samples are stored inside the Cabinet object
    // itself; a container keeping them on the heap would need its element count here.
    for (size_t i = 0; i < sizeof(found.samples); ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    char fingerprint[12];
    std::snprintf(fingerprint, sizeof fingerprint, "%08x", static_cast<unsigned>(hash));
    return "ok " + std::string(fingerprint) + " " + found.name;
}

std::string VirtualUnitHost::selectPreset(std::istream& words)
{
    int index = -1;
    // The working copy at presetCount cannot be selected, so the highest index is one lower than
    // for "preset".
    if (!(words >> index) || index < 0 || index >= presetCount)
        return "error: select 0 to " + std::to_string(presetCount - 1);
    unit->setCurrentProgram(index);
    return "ok " + presetName(index);
}

std::string VirtualUnitHost::refuseRead(std::istream& words)
{
    int n = 0;
    // Counting starts at 1, so 0 is refused along with negative and missing numbers.
    if (!(words >> n) || n < 1)
        return "error: refuse-read <n>, 1 for the next read";
    unit->nackNth(READ_REQUEST, n);
    return "ok the read " + std::to_string(n) + " from now is refused";
}

std::string VirtualUnitHost::setLatency(std::istream& words)
{
    int microseconds = -1;
    // Zero is accepted; a negative or unreadable value leaves the current latency as it was.
    if (!(words >> microseconds) || microseconds < 0)
        return "error: latency <microseconds>";
    unit->setLatencyUs(microseconds);
    return "ok latency " + std::to_string(microseconds) + " us";
}

std::string VirtualUnitHost::turnKnob(std::istream& words)
{
    int id = -1;
    float value = 0.0f;
    if (!(words >> id >> value))
        return "error: knob <id> <value>";
    // The unit itself decides whether the id belongs to a preset parameter; its refusal becomes
    // the error reply.
    if (!unit->turnKnob(id, value))
        return "error: parameter " + std::to_string(id) + " is not a preset parameter";
    // The reply repeats the requested value rather than reading it back, with the stream's default
    // six significant digits: 0.1234567 comes back as 0.123457.
    std::ostringstream text;
    text << "ok " << value;
    return text.str();
}

std::string VirtualUnitHost::setGlobal(std::istream& words)
{
    int id = -1;
    float value = 0.0f;
    if (!(words >> id >> value))
        return "error: global <id> <value>";
    const auto storage = ParameterCatalogue::storage(id);
    if (!storage || storage->scope != ScopeGlobal)
        return "error: parameter " + std::to_string(id) + " is not a global";
    // Changes one entry in a copy of the whole set and stores the set again, so the other globals
    // keep their values. The lock held by command() keeps another command from changing them in
    // between. A global with no stored value yet gains an entry.
    auto globals = unit->globals();
    globals[uint32_t(storage->slot)] = value;
    unit->setGlobals(globals);
    std::ostringstream text;
    text << "ok " << value;
    return text.str();
}

// Does no range check of its own: callers must pass 0 to presetCount, the last being the working
// copy.
std::string VirtualUnitHost::presetName(int index) const
{
    const auto name = unit->preset(index).name;
    return std::string(name.begin(), name.end());
}
} // namespace Velorix

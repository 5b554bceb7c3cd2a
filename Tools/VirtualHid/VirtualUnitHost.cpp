#include "VirtualUnitHost.h"

#include "ParameterCatalogue.h"
#include "VirtualUnitFactory.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

namespace Velorix
{
namespace
{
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

VirtualUnitHost::VirtualUnitHost(std::string folder) : stateFolder(std::move(folder))
{
    if (stateFolder.empty())
        return;
    unit = std::make_shared<VirtualUnit>(configFor(stateFolder, VirtualUnitMode::Normal));
    bus.attach(unit);
}

bool VirtualUnitHost::prepareStateFolder(const std::string& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    if (!std::filesystem::create_directories(folder, error))
        return false;
    std::set<VirtualUnitEntry> entries{{VirtualUnitEntry::Globals, 0}, {VirtualUnitEntry::Current, 0}};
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
    std::lock_guard<std::mutex> guard(lock);
    if (!unit)
        return "error: no unit (VELORIX_VIRTUAL_UNIT is not set)";
    if (verb == "unplug")
        unit->unplug();
    else if (verb == "plug")
    {
        if (!unit->isOnBus())
            unit->plugIn();
    }
    else if (verb == "bootloader")
        restartInto(VirtualUnitMode::Bootloader);
    else if (verb == "normal")
        restartInto(VirtualUnitMode::Normal);
    else if (verb == "preset")
    {
        int index = -1;
        words >> index;
        if (index < 0 || index > presetCount)
            return "error: preset index 0 to " + std::to_string(presetCount);
        return "ok " + presetName(index);
    }
    else if (verb == "param")
        return parameterValue(words);
    else if (verb == "global")
        return setGlobal(words);
    else if (verb == "help")
        return "ok commands: plug, unplug, bootloader, normal, state, preset <n>, param <id> [<preset>], "
               "global <id> <value>";
    else if (verb != "state")
        return "error: unknown command '" + verb + "'";
    return "ok " + describe();
}

void VirtualUnitHost::restartInto(VirtualUnitMode mode)
{
    // A restart is a removal followed by the arrival of a new USB device,
    // which a fresh unit on a new bus path shows exactly.
    unit->unplug();
    unit = std::make_shared<VirtualUnit>(configFor(stateFolder, mode));
    bus.attach(unit);
}

std::string VirtualUnitHost::describe() const
{
    const VersionInfo versions = unit->versions();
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
    if (!(words >> slot))
        slot = presetCount;
    const auto storage = ParameterCatalogue::storage(id);
    if (!storage)
        return "error: parameter " + std::to_string(id) + " has no stored value";
    if (slot < 0 || slot > presetCount)
        return "error: preset index 0 to " + std::to_string(presetCount);
    const ParameterSet values = storage->scope == ScopeGlobal ? unit->globals() : unit->preset(slot).params;
    const auto found = values.find(uint32_t(storage->slot));
    if (found == values.end())
        return "error: no value stored for parameter " + std::to_string(id);
    std::ostringstream text;
    text << "ok " << found->second;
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
    auto globals = unit->globals();
    globals[uint32_t(storage->slot)] = value;
    unit->setGlobals(globals);
    std::ostringstream text;
    text << "ok " << value;
    return text.str();
}

std::string VirtualUnitHost::presetName(int index) const
{
    const auto name = unit->preset(index).name;
    return std::string(name.begin(), name.end());
}
} // namespace Velorix

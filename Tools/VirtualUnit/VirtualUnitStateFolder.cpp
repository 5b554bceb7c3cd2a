/*
 * Turns each entry of the unit's contents into one file image and back. Saving goes from the entry
 * to its block types, packs each block through the codec, and frames it as a record behind a fixed
 * header. Loading walks the full entry list and checks a file's framing completely before it
 * clears the entry and unpacks the records into it. A file is therefore either applied from an
 * empty entry or leaves the contents alone.
 */
#include "VirtualUnitStateFolder.h"

#include "DataPacking.h"
#include "Logging.h"
#include "VirtualUnitBlockCodec.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace Velorix
{
namespace
{
constexpr uint8_t magic[4] = {'V', 'X', 'V', 'U'};
constexpr uint32_t formatVersion = 1;
constexpr size_t headerSize = 8;
constexpr size_t recordHeaderSize = 5;

// A preset without a cabinet yields only its name and data blocks. The missing cabinet records are
// what tells a later decode that there is none, since the entry is cleared first.
std::vector<DataBlockType> blocksOf(const VirtualUnitContents& contents, VirtualUnitEntry entry)
{
    switch (entry.kind)
    {
    case VirtualUnitEntry::Globals:
        return {DataBlockType::Globals};
    case VirtualUnitEntry::Preset:
        if (contents.presets[size_t(entry.index)].cabinet)
            return {DataBlockType::PresetName, DataBlockType::PresetData, DataBlockType::PresetCabinetName,
                    DataBlockType::PresetCabinetData};
        return {DataBlockType::PresetName, DataBlockType::PresetData};
    case VirtualUnitEntry::UserCabinet:
        return {DataBlockType::UserCabinetName, DataBlockType::UserCabinetData};
    case VirtualUnitEntry::AmpModel:
        return {DataBlockType::AmpModelInfo, DataBlockType::AmpModelParams, DataBlockType::AmpModelData2048,
                DataBlockType::AmpModelData1024};
    case VirtualUnitEntry::Current:
        return {DataBlockType::CurrentCabinetName, DataBlockType::CurrentCabinetData};
    }
    return {};
}

// Grows the file once, then fills in tag, length and bytes at the old end. Four data bytes give a
// nine-byte record.
void appendRecord(std::vector<uint8_t>& file, uint8_t tag, const uint8_t* data, size_t length)
{
    const size_t at = file.size();
    file.resize(at + recordHeaderSize + length);
    file[at] = tag;
    DataPacking::writeWord(&file[at + 1], uint32_t(length));
    std::copy(data, data + length, file.begin() + long(at + recordHeaderSize));
}

// Puts the entry back to its empty value before a file fills it in.
void clearEntry(VirtualUnitContents& contents, VirtualUnitEntry entry)
{
    const auto slot = size_t(entry.index);
    switch (entry.kind)
    {
    case VirtualUnitEntry::Globals:
        contents.globals.clear();
        break;
    case VirtualUnitEntry::Preset:
        contents.presets[slot] = {};
        break;
    case VirtualUnitEntry::UserCabinet:
        contents.userCabinets[slot] = {};
        break;
    case VirtualUnitEntry::AmpModel:
        contents.amps[slot] = {};
        break;
    case VirtualUnitEntry::Current:
        contents.currentCabinet = {};
        break;
    }
}

// The preset loop includes presetCount itself, so there is one preset entry more than there are
// selectable programs, and contents.presets needs a slot for it.
std::vector<VirtualUnitEntry> allEntries()
{
    std::vector<VirtualUnitEntry> entries{{VirtualUnitEntry::Globals, 0}, {VirtualUnitEntry::Current, 0}};
    for (int i = 0; i <= presetCount; ++i)
        entries.push_back({VirtualUnitEntry::Preset, i});
    for (int i = 0; i < userCabinetCount; ++i)
        entries.push_back({VirtualUnitEntry::UserCabinet, i});
    for (int i = 0; i < ampModelSlotCount; ++i)
        entries.push_back({VirtualUnitEntry::AmpModel, i});
    return entries;
}
} // namespace

VirtualUnitStateFolder::VirtualUnitStateFolder(std::string folderPath) : folder(std::move(folderPath)) {}

std::string VirtualUnitStateFolder::pathOf(VirtualUnitEntry entry) const
{
    // The longest names, such as "preset-128.vstate", take 17 characters plus the terminator.
    char name[32];
    switch (entry.kind)
    {
    case VirtualUnitEntry::Globals:
        std::snprintf(name, sizeof(name), "globals.vstate");
        break;
    case VirtualUnitEntry::Preset:
        std::snprintf(name, sizeof(name), "preset-%03d.vstate", entry.index);
        break;
    case VirtualUnitEntry::UserCabinet:
        std::snprintf(name, sizeof(name), "cabinet-%02d.vstate", entry.index);
        break;
    case VirtualUnitEntry::AmpModel:
        std::snprintf(name, sizeof(name), "amp-%03d.vstate", entry.index);
        break;
    case VirtualUnitEntry::Current:
        std::snprintf(name, sizeof(name), "current.vstate");
        break;
    }
    return (std::filesystem::path(folder) / name).string();
}

std::vector<uint8_t> VirtualUnitStateFolder::encode(const VirtualUnitContents& contents, VirtualUnitEntry entry)
{
    std::vector<uint8_t> file(magic, magic + 4);
    file.resize(headerSize);
    DataPacking::writeWord(&file[4], formatVersion);
    std::vector<uint8_t> block;
    for (auto type : blocksOf(contents, entry))
    {
        // The buffer is reused, so it is zeroed at the size of each type and nothing of the
        // previous block carries over.
        block.assign(dataBlockSize(type), 0);
        // A block the codec cannot pack gets no record; on loading, that part stays at its cleared
        // value.
        if (!VirtualUnitBlockCodec::pack(contents, type, entry.index, block.data()))
            continue;
        appendRecord(file, uint8_t(type), block.data(), block.size());
    }
    if (entry.kind == VirtualUnitEntry::Current)
    {
        uint8_t program[4];
        DataPacking::writeWord(program, uint32_t(contents.currentProgram));
        appendRecord(file, programTag, program, sizeof(program));
    }
    return file;
}

bool VirtualUnitStateFolder::decode(const std::vector<uint8_t>& file, VirtualUnitEntry entry,
                                    VirtualUnitContents& contents)
{
    // The size test must come first, because the magic and version reads need all eight header
    // bytes.
    if (file.size() < headerSize || !std::equal(magic, magic + 4, file.begin()) ||
        DataPacking::readWord(&file[4]) != formatVersion)
        return false;
    // Check every record before touching the contents.
    for (size_t at = headerSize; at < file.size();)
    {
        // Guarantees that tag and length can be read, and keeps the subtraction below from
        // wrapping under zero.
        if (file.size() - at < recordHeaderSize)
            return false;
        const size_t length = DataPacking::readWord(&file[at + 1]);
        // Compares with the bytes left instead of adding to the offset, so a huge length cannot
        // overflow. In a 20-byte file with a record at 8, 12 bytes remain and the length may be at
        // most 7.
        if (length > file.size() - at - recordHeaderSize)
            return false;
        at += recordHeaderSize + length;
    }
    // Safe to discard the old value only now that the framing has passed. The current program is
    // not cleared, so it keeps its value when no usable program record follows.
    clearEntry(contents, entry);
    for (size_t at = headerSize; at < file.size();)
    {
        const uint8_t tag = file[at];
        const size_t length = DataPacking::readWord(&file[at + 1]);
        const uint8_t* data = &file[at + recordHeaderSize];
        if (tag == programTag && length >= 4)
        {
            const auto program = int(DataPacking::readWord(data));
            // A word too large for int turns negative and is ignored like any other program out of
            // range.
            if (program >= 0 && program < presetCount)
                contents.currentProgram = program;
        }
        else if (isDataBlockType(tag) && VirtualUnitBlockCodec::entryOf(DataBlockType(tag), entry.index) == entry &&
                 VirtualUnitBlockCodec::isValidIndex(DataBlockType(tag), entry.index))
        {
            // Reached only for blocks belonging to this very entry. Records with unknown tags or
            // of another entry are skipped without failing the file.
            VirtualUnitBlockCodec::unpack(contents, DataBlockType(tag), entry.index, data, length);
        }
        at += recordHeaderSize + length;
    }
    return true;
}

void VirtualUnitStateFolder::load(VirtualUnitContents& contents) const
{
    if (!isEnabled())
        return;
    for (auto entry : allEntries())
    {
        const auto path = pathOf(entry);
        std::ifstream in(path, std::ios::binary);
        if (!in)
            continue;
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!decode(file, entry, contents))
            log(Warning, "Virtual unit: ignoring damaged state file %s", path.c_str());
    }
}

void VirtualUnitStateFolder::save(const VirtualUnitContents& contents, const std::set<VirtualUnitEntry>& entries) const
{
    if (!isEnabled() || entries.empty())
        return;
    std::error_code error;
    // The error is not examined here: without a folder, the file writes below fail and are logged.
    std::filesystem::create_directories(folder, error);
    for (auto entry : entries)
    {
        const auto path = pathOf(entry);
        // The process id keeps processes saving the same entry off each other's temporary file. It
        // lies in the same folder as the target, so the rename need not cross file systems.
        const auto temporary = path + ".tmp" + std::to_string(::getpid());
        const auto file = encode(contents, entry);
        {
            // The inner scope closes the stream before the rename.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
            // Stream errors persist, so this one test also catches a failed open or write. The
            // previous state file then stays in place.
            if (!out.flush())
            {
                log(Warning, "Virtual unit: cannot write state file %s", temporary.c_str());
                continue;
            }
        }
        std::filesystem::rename(temporary, path, error);
        if (error)
            log(Warning, "Virtual unit: cannot replace state file %s", path.c_str());
    }
}
} // namespace Velorix

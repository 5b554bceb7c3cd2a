#include "BackupArchive.h"

#include "BuiltInArchive.h"
#include "IOUtils.h"
#include "Logging.h"
#include "SafeFileWriter.h"
#include "VelorixDataFile.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <functional>
#include <memory>

namespace Velorix
{
namespace
{
using Archive = VelorixData::Archive;

enum class EntryKind
{
    Versions,
    SystemFirmware,
    DspVX3,
    DspVX6,
    Dsp2,
    Cabinet,
    AmpModel,
    Preset,
    Globals,
    VirtualUnitMark,
    Unknown
};

// Entries are recognised by the end of their path, ignoring case, tested in
// this order.
struct EntryRow
{
    const char* suffix;
    EntryKind kind;
};

constexpr EntryRow entryRows[] = {
    {"ArchiveInfo.txt", EntryKind::Versions},
    {"System.hex", EntryKind::SystemFirmware},
    {"QuorraAmp.ldr", EntryKind::DspVX3},
    {"QuorraAmp_VX6.ldr", EntryKind::DspVX6},
    {"QuorraAmp2.ldr", EntryKind::Dsp2},
    {".cab", EntryKind::Cabinet},
    {".amp", EntryKind::AmpModel},
    {".pre", EntryKind::Preset},
    {".glo", EntryKind::Globals},
    {"VirtualUnitOnly.txt", EntryKind::VirtualUnitMark},
};

constexpr const char* versionEntryName = "ArchiveInfo.txt";
constexpr const char* systemEntryName = "System.hex";
constexpr const char* dataEntryPrefix = "Quorra_Velorix_";
// Marks a release made for the virtual unit; its presence is what counts.
constexpr const char* virtualUnitMarkName = "VirtualUnitOnly.txt";
constexpr const char* virtualUnitMarkText =
    "This release was made for the Velorix virtual unit. Its firmware images are not firmware for a real unit "
    "and the editor sends them to the virtual unit only.\n";

// What one archive may unpack to in all. A real archive is well under a
// megabyte; the limit keeps a compressed entry that inflates without end
// from exhausting memory.
constexpr size_t archiveContentLimit = 256u * 1024u * 1024u;

// Entries read as text through the data-file readers; the others are raw
// firmware images.
bool isTextEntry(EntryKind kind)
{
    return kind != EntryKind::SystemFirmware && kind != EntryKind::DspVX3 && kind != EntryKind::DspVX6 &&
           kind != EntryKind::Dsp2;
}

EntryKind classifyEntry(const juce::String& path)
{
    for (const auto& row : entryRows)
        if (path.endsWithIgnoreCase(row.suffix))
            return row.kind;
    return EntryKind::Unknown;
}

// Counts the bytes read from every entry of one archive against a shared
// limit.
class LimitedInputStream : public IInputStream
{
public:
    LimitedInputStream(IInputStream& source, size_t& remainingBytes) : in(source), remaining(remainingBytes) {}

    Result read(void* buffer, size_t count, size_t& bytesRead) override
    {
        auto result = in.read(buffer, count, bytesRead);
        if (!result.ok)
            return result;
        if (bytesRead > remaining)
        {
            log(Warning, "Archive unpacks to more than %zu bytes", archiveContentLimit);
            return VELORIX_ERROR("Stream read failed");
        }
        remaining -= bytesRead;
        return result;
    }

    bool isExhausted() override { return in.isExhausted(); }

private:
    IInputStream& in;
    size_t& remaining;
};

// Reads a whole entry in 256-byte pieces. An entry that yields fewer bytes
// than the zip declares is damaged; a short firmware image must not pass.
Result readRawEntry(IInputStream& in, int64_t declaredSize, std::optional<std::vector<uint8_t>>& target)
{
    std::vector<uint8_t> bytes;
    uint8_t piece[256];
    for (;;)
    {
        size_t got = 0;
        auto result = in.read(piece, sizeof(piece), got);
        if (!result.ok)
            return result;
        if (got == 0)
            break;
        bytes.insert(bytes.end(), piece, piece + got);
    }
    if (int64_t(bytes.size()) != declaredSize)
    {
        log(Warning, "Archive entry holds %zu of %lld bytes", bytes.size(), (long long)declaredSize);
        return VELORIX_ERROR("Stream read failed");
    }
    target = std::move(bytes);
    return Result::success();
}

Result readDspEntry(IInputStream& in, int64_t declaredSize, std::optional<std::vector<uint8_t>>& target)
{
    auto result = readRawEntry(in, declaredSize, target);
    if (result.ok)
        reverseBits(*target);
    return result;
}

Result readTypedEntry(EntryKind kind, IInputStream& in, Archive& archive)
{
    switch (kind)
    {
    case EntryKind::Versions:
    {
        VersionInfo versions;
        auto result = readVersionText(in, versions);
        if (result.ok)
            archive.versions = versions;
        return result;
    }
    case EntryKind::Cabinet:
        archive.cabinets.emplace_back();
        return readCabinetFile(in, archive.cabinets.back().cabinet, &archive.cabinets.back().index);
    case EntryKind::AmpModel:
        archive.amps.emplace_back();
        return readAmpFile(in, archive.amps.back().ampModel, &archive.amps.back().index);
    case EntryKind::Preset:
        archive.presets.emplace_back();
        return readPresetFile(in, archive.presets.back().preset, &archive.presets.back().index);
    case EntryKind::Globals:
    {
        ParameterSet globals;
        auto result = readGlobalsFile(in, globals);
        if (result.ok)
            archive.globals = std::move(globals);
        return result;
    }
    case EntryKind::VirtualUnitMark:
        archive.forVirtualUnitOnly = true;
        return Result::success();
    default:
        return Result::success();
    }
}

Result readEntry(EntryKind kind, IInputStream& in, int64_t declaredSize, Archive& archive)
{
    switch (kind)
    {
    case EntryKind::SystemFirmware:
        return readRawEntry(in, declaredSize, archive.systemFirmware);
    case EntryKind::DspVX3:
        return readDspEntry(in, declaredSize, archive.dspFirmwareVX3);
    case EntryKind::DspVX6:
        return readDspEntry(in, declaredSize, archive.dspFirmwareVX6);
    case EntryKind::Dsp2:
        return readDspEntry(in, declaredSize, archive.dspFirmware2);
    default:
        return readTypedEntry(kind, in, archive);
    }
}

Result readZip(juce::ZipFile& zip, Archive& archive)
{
    if (zip.getNumEntries() == 0)
        return VELORIX_ERROR("Not a valid backup file");
    size_t remaining = archiveContentLimit;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        std::unique_ptr<juce::InputStream> stream(zip.createStreamForEntry(i));
        const auto* entry = zip.getEntry(i);
        if (stream == nullptr || entry == nullptr)
        {
            log(Warning, "Failed to open stream for archive entry - skipping");
            continue;
        }
        const auto& path = entry->filename;
        if (path.startsWith(".") || path.startsWith("__MACOSX"))
            continue;
        const auto kind = classifyEntry(path);
        if (kind == EntryKind::Unknown)
        {
            log(Warning, "Unrecognized entry in backup archive: '%s'", path.toRawUTF8());
            continue;
        }
        // A text entry is a few tens of KB; one far larger is no entry of a
        // real archive, refused before it is inflated.
        if (isTextEntry(kind) && entry->uncompressedSize > int64_t(maxDataFileTextBytes))
        {
            log(Warning, "Archive entry '%s' holds %lld bytes of text", path.toRawUTF8(),
                (long long)entry->uncompressedSize);
            return VELORIX_ERROR("Not a valid backup file");
        }
        // The data-file readers take one byte at a time.
        juce::BufferedInputStream buffered(stream.get(), 16384, false);
        InStreamWrapper wrapped(buffered);
        LimitedInputStream limited(wrapped, remaining);
        auto result = readEntry(kind, limited, entry->uncompressedSize, archive);
        if (!result.ok)
            return result;
    }
    // An archive naming a slot the unit lacks is refused whole.
    return checkArchiveSlots(archive, true, true, true);
}

// Unit names are 8-bit text; each byte becomes the character of that code.
juce::String textFromBytes(const std::string& bytes)
{
    juce::String text;
    for (char byte : bytes)
        text += juce::String::charToString(juce::juce_wchar(uint8_t(byte)));
    return text;
}

class ZipWriter
{
public:
    // Formats one entry into memory and queues it.
    Result addEntry(const juce::String& name, const std::function<Result(IOutputStream&)>& write)
    {
        juce::MemoryOutputStream buffer(256);
        OutStreamWrapper out(buffer);
        auto result = write(out);
        if (result.ok)
            addBytes(name, buffer.getData(), buffer.getDataSize());
        return result;
    }

    void addBytes(const juce::String& name, const void* data, size_t size)
    {
        builder.addEntry(new juce::MemoryInputStream(data, size, true), 0, name, time);
    }

    Result writeTo(const juce::File& target) const
    {
        const auto outcome = SafeFileWriter::write(target, [this](juce::OutputStream& out) {
            return builder.writeToStream(out, nullptr) ? Result::success()
                                                       : Result::failure("Failed to write zip file");
        });
        if (outcome == SafeFileWriter::Outcome::cannotReplace)
            return VELORIX_ERROR("Failed to overwrite file");
        if (outcome == SafeFileWriter::Outcome::writeFailed)
            return VELORIX_ERROR("Failed to write zip file");
        return Result::success();
    }

private:
    juce::ZipFile::Builder builder;
    const juce::Time time = juce::Time::getCurrentTime();
};

void addFirmware(ZipWriter& zip, const Archive& archive)
{
    if (archive.systemFirmware)
        zip.addBytes(systemEntryName, archive.systemFirmware->data(), archive.systemFirmware->size());
    const std::pair<const char*, const std::optional<std::vector<uint8_t>>*> images[] = {
        {"QuorraAmp.ldr", &archive.dspFirmwareVX3},
        {"QuorraAmp_VX6.ldr", &archive.dspFirmwareVX6},
        {"QuorraAmp2.ldr", &archive.dspFirmware2},
    };
    for (const auto& [name, image] : images)
    {
        if (!image->has_value())
            continue;
        auto stored = **image;
        reverseBits(stored);
        zip.addBytes(name, stored.data(), stored.size());
    }
}

juce::String dataEntryName(int32_t index, const char* extension)
{
    return juce::String(dataEntryPrefix) + juce::String(index) + extension;
}

Result addRecords(ZipWriter& zip, const Archive& archive)
{
    auto result = Result::success();
    for (size_t i = 0; i < archive.amps.size() && result.ok; ++i)
    {
        const auto& amp = archive.amps[i];
        result = zip.addEntry(textFromBytes(ampEntryName(amp.index, amp.ampModel.info.name)),
                              [&](IOutputStream& out) { return writeAmpFile(amp.ampModel, out, amp.index); });
    }
    for (size_t i = 0; i < archive.presets.size() && result.ok; ++i)
    {
        const auto& preset = archive.presets[i];
        result = zip.addEntry(dataEntryName(preset.index, ".pre"),
                              [&](IOutputStream& out) { return writePresetFile(preset.preset, out, preset.index); });
    }
    for (size_t i = 0; i < archive.cabinets.size() && result.ok; ++i)
    {
        const auto& cabinet = archive.cabinets[i];
        result = zip.addEntry(dataEntryName(cabinet.index, ".cab"), [&](IOutputStream& out)
                              { return writeCabinetFile(cabinet.cabinet, out, cabinet.index); });
    }
    if (result.ok && archive.globals)
        result = zip.addEntry(dataEntryName(0, ".glo"),
                              [&](IOutputStream& out) { return writeGlobalsFile(*archive.globals, out); });
    return result;
}
} // namespace

Result checkArchiveSlots(const Archive& archive, bool presets, bool cabinets, bool ampModels)
{
    if (ampModels)
        for (const auto& entry : archive.amps)
            if (entry.index < 0 || entry.index >= ampModelSlotCount)
                return VELORIX_ERROR("Invalid amp model index: %d", entry.index);
    if (presets)
        for (const auto& entry : archive.presets)
            if (entry.index < 0 || entry.index >= presetCount)
                return VELORIX_ERROR("Invalid preset index: %d", entry.index);
    if (cabinets)
        for (const auto& entry : archive.cabinets)
            if (entry.index < 0 || entry.index >= userCabinetCount)
                return VELORIX_ERROR("Invalid user cabinet index: %d", entry.index);
    return Result::success();
}

Result readArchiveFile(const juce::File& file, Archive& archive)
{
    juce::ZipFile zip(file);
    return readZip(zip, archive);
}

Result readArchiveData(const void* data, size_t size, Archive& archive)
{
    juce::ZipFile zip(new juce::MemoryInputStream(data, size, false), true);
    return readZip(zip, archive);
}

Result readBuiltInArchive(Archive& archive)
{
    const auto bytes = builtInArchiveBytes();
    return readArchiveData(bytes.data, bytes.size, archive);
}

Result writeArchiveFile(const Archive& archive, const juce::File& file)
{
    ZipWriter zip;
    auto result = Result::success();
    if (archive.forVirtualUnitOnly)
        zip.addBytes(virtualUnitMarkName, virtualUnitMarkText, std::strlen(virtualUnitMarkText));
    if (archive.versions)
        result = zip.addEntry(versionEntryName,
                              [&](IOutputStream& out) { return writeVersionText(*archive.versions, out); });
    if (result.ok)
    {
        addFirmware(zip, archive);
        result = addRecords(zip, archive);
    }
    return result.ok ? zip.writeTo(file) : result;
}

std::string ampEntryName(int32_t index, const ByteString& name)
{
    std::string entry = std::to_string(index) + " - ";
    for (char c : name)
        entry.push_back(c == '/' || c == '\\' ? '_' : c);
    return entry + ".amp";
}

uint8_t reverseBits(uint8_t byte)
{
    uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit)
        if ((byte >> bit) & 1u)
            reversed = uint8_t(reversed | (1u << (7 - bit)));
    return reversed;
}

void reverseBits(std::vector<uint8_t>& bytes)
{
    for (auto& byte : bytes)
        byte = reverseBits(byte);
}
} // namespace Velorix

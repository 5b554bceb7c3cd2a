/*
 * Stores the results of a library scan in a compact binary file and reads them back. The layout is
 * a magic number, a version, the folder's path, an entry count, the entries and the magic number
 * again. Reading and writing are mirror images, so a change to one side needs the same change in
 * the other, in the same order. The reader checks as it goes and gives up the whole cache at the
 * first mismatch.
 */
#include "LibraryCache.h"

#include "Logging.h"
#include "SafeFileWriter.h"

#include <cstring>

namespace Velorix
{
namespace
{
// Changes whenever the layout below or what a summary holds changes: an old
// cache is then simply not used.
constexpr int formatMagic = 0x564c4331; // "VLC1"
// Raise this with any change to writeEntry and readEntry, since fields carry no tags and old bytes
// would be read as the wrong ones.
constexpr int formatVersion = 2;
// The least one entry takes: four lengths and no bytes, the size, the time,
// three numbers and the flag.
constexpr size_t minEntryBytes = 4 * 4 + 8 + 8 + 3 * 4 + 1;
// Paths and reasons are short; names the unit stores are at most 16 bytes.
constexpr int maxTextBytes = 4096;
constexpr int maxByteStringLength = 256;

// Each string is stored as a four-byte length followed by its bytes, without a terminator, so
// "Lead" takes eight bytes.
void writeBytes(juce::MemoryOutputStream& out, const char* bytes, size_t size)
{
    out.writeInt(int(size));
    out.write(bytes, size);
}

void writeBytes(juce::MemoryOutputStream& out, const ByteString& bytes)
{
    writeBytes(out, bytes.data(), bytes.size());
}

void writeText(juce::MemoryOutputStream& out, const juce::String& text)
{
    writeBytes(out, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool readBytes(juce::MemoryInputStream& in, ByteString& bytes, int maxLength = maxByteStringLength)
{
    const int length = in.readInt();
    // The length comes from the file, so it is checked before the resize; a damaged value could
    // otherwise ask for gigabytes.
    if (length < 0 || length > maxLength)
        return false;
    bytes.resize(size_t(length));
    // Fewer bytes than announced means the file ends too early.
    return in.read(bytes.data(), length) == length;
}

bool readText(juce::MemoryInputStream& in, juce::String& text)
{
    // The cache holds text as writeText wrote it: bytes that read as other
    // bytes (a NUL, which cuts the text short, or an overlong sequence) were
    // never written by it.
    ByteString bytes;
    if (!readBytes(in, bytes, maxTextBytes) || !juce::CharPointer_UTF8::isValidString(bytes.data(), int(bytes.size())))
        return false;
    text = juce::String::fromUTF8(bytes.data(), int(bytes.size()));
    // Comparing the text's bytes with those read catches such cases: four bytes "a", "b", NUL, "c"
    // give the text "ab", two bytes long, and are refused.
    return size_t(text.getNumBytesAsUTF8()) == bytes.size() &&
           std::memcmp(text.toRawUTF8(), bytes.data(), bytes.size()) == 0;
}

void writeEntry(juce::MemoryOutputStream& out, const LibraryEntry& entry)
{
    writeText(out, entry.file);
    out.writeInt64(entry.size);
    out.writeInt64(entry.modified);
    writeText(out, entry.damage);
    const auto& summary = entry.summary;
    writeBytes(out, summary.name);
    out.writeInt(summary.ampId);
    out.writeInt(summary.cabinetChoice);
    out.writeBool(summary.hasOwnCabinet);
    writeBytes(out, summary.ownCabinetName);
    out.writeInt(int(summary.blocksOn));
}

// Returns false at the first bad field and may leave the entry half filled; parse then discards
// the whole list.
bool readEntry(juce::MemoryInputStream& in, LibraryEntry& entry)
{
    if (!readText(in, entry.file))
        return false;
    entry.size = in.readInt64();
    entry.modified = in.readInt64();
    auto& summary = entry.summary;
    if (!readText(in, entry.damage) || !readBytes(in, summary.name))
        return false;
    summary.ampId = in.readInt();
    summary.cabinetChoice = in.readInt();
    summary.hasOwnCabinet = in.readBool();
    if (!readBytes(in, summary.ownCabinetName))
        return false;
    // The flags were stored as a signed int; casting back restores the same 32 bits, the top one
    // included.
    summary.blocksOn = uint32_t(in.readInt());
    // JUCE's number reads give 0 past the end rather than an error, so the end is tested here.
    // After a whole entry there must still be bytes, at least the closing magic number.
    return entry.file.isNotEmpty() && entry.size >= 0 && !in.isExhausted();
}
} // namespace

std::vector<LibraryEntry> LibraryCache::load(const juce::File& cacheFile, const juce::File& folder)
{
    juce::MemoryBlock bytes;
    if (!cacheFile.existsAsFile() || !cacheFile.loadFileAsData(bytes))
        return {};
    auto entries = parse(bytes.getData(), bytes.getSize(), folder);
    if (entries.empty() && bytes.getSize() > 0)
        log(Info, "The library cache %s was not used", cacheFile.getFullPathName().toRawUTF8());
    return entries;
}

std::vector<LibraryEntry> LibraryCache::parse(const void* data, size_t size, const juce::File& folder)
{
    juce::MemoryInputStream in(data, size, false);
    juce::String madeFor;
    // The operands run from left to right, and each one moves the stream on, so their order is the
    // file's order.
    if (in.readInt() != formatMagic || in.readInt() != formatVersion || !readText(in, madeFor) ||
        madeFor != folder.getFullPathName())
        return {};
    const auto count = in.readInt();
    // An entry takes at least 45 bytes, so a file of 4500 bytes cannot hold more than 100. This
    // bounds the allocation below before a damaged count can inflate it.
    if (count < 0 || size_t(count) > size / minEntryBytes)
        return {};
    std::vector<LibraryEntry> entries{size_t(count)};
    for (auto& entry : entries)
        if (!readEntry(in, entry))
            return {};
    // The trailing magic shows the file was written whole.
    if (in.readInt() != formatMagic)
        return {};
    return entries;
}

juce::MemoryBlock LibraryCache::bytesOf(const std::vector<LibraryEntry>& entries, const juce::File& folder)
{
    juce::MemoryOutputStream out;
    out.writeInt(formatMagic);
    out.writeInt(formatVersion);
    writeText(out, folder.getFullPathName());
    out.writeInt(int(entries.size()));
    for (const auto& entry : entries)
        writeEntry(out, entry);
    out.writeInt(formatMagic);
    return out.getMemoryBlock();
}

bool LibraryCache::save(const juce::File& cacheFile, const std::vector<LibraryEntry>& entries, const juce::File& folder)
{
    if (cacheFile == juce::File())
        return false;
    const auto bytes = bytesOf(entries, folder);
    if (!cacheFile.getParentDirectory().createDirectory().wasOk())
        return false;
    // The bytes are complete before the file is touched, so the callback just copies them and
    // reports success; write errors show in the outcome.
    const auto outcome = SafeFileWriter::write(cacheFile,
                                               [&bytes](juce::OutputStream& out)
                                               {
                                                   out.write(bytes.getData(), bytes.getSize());
                                                   return Result::success();
                                               });
    if (outcome != SafeFileWriter::Outcome::written)
        log(Warning, "Could not write the library cache %s", cacheFile.getFullPathName().toRawUTF8());
    return outcome == SafeFileWriter::Outcome::written;
}
} // namespace Velorix

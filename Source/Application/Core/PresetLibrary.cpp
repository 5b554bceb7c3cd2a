/*
 * Keeps an in-memory list of preset files in step with a folder tree. A scan or a write fills an
 * entry in two stages: readPreset() stores what the file holds, then name() derives the shown and
 * searched text from that summary, the name map and the loaded tags. Everything else refers to the
 * list by position, so changed() rebuilds the path lookup and the sorted rows after entries are
 * added, erased or given a new path. Edits go to disk first and reach the index only once the disk
 * has accepted them. Changes to the preset files then save the cache.
 */
#include "PresetLibrary.h"

#include "KeptFiles.h"
#include "LibraryCache.h"
#include "LibrarySearch.h"
#include "Logging.h"
#include "SafeFileWriter.h"
#include "VelorixDataFile.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <thread>

namespace Velorix
{
namespace
{
// Files read by one thread below this many; more share the cores.
constexpr size_t filesPerThread = 64;
// Counts the calling thread too, so at most seven helpers are started.
constexpr unsigned maxReaderThreads = 8;

// Turns a file into the key the index uses, with '/' on every platform: under the root "/lib",
// "/lib/Metal/a.pre" becomes "Metal/a.pre".
juce::String pathInLibrary(const juce::File& root, const juce::File& file)
{
    // Files found under the root start with its path, which is quicker to
    // cut off than to compare.
    const auto& rootPath = root.getFullPathName();
    const auto& path = file.getFullPathName();
    // The separator check keeps a sibling folder out: "/lib2/a.pre" starts with "/lib" too, but
    // the character after it is '2'.
    const bool under = path.startsWith(rootPath) && path[rootPath.length()] == juce::File::getSeparatorChar();
    const auto relative = under ? path.substring(rootPath.length() + 1) : file.getRelativePathFrom(root);
    return relative.replaceCharacter(juce::File::getSeparatorChar(), '/');
}

juce::String collectionOf(const juce::String& path)
{
    // JUCE returns the whole string when the slash is not found, so without this check "a.pre"
    // would count as its own collection. "Metal/Old/a.pre" gives "Metal/Old".
    return path.containsChar('/') ? path.upToLastOccurrenceOf("/", false, false) : juce::String();
}

juce::String fileNameOf(const juce::String& path)
{
    return path.fromLastOccurrenceOf("/", false, false);
}

// The inverse of collectionOf() and fileNameOf(). The top collection is empty and must add no
// slash, since "/a.pre" would not match the key "a.pre".
juce::String joinPath(const juce::String& collection, const juce::String& name)
{
    return collection.isEmpty() ? name : collection + "/" + name;
}

bool isPresetFile(const juce::File& file)
{
    return file.getFileExtension().equalsIgnoreCase(PresetLibrary::presetExtension);
}

// One name of a file or folder as the player may give it: nothing that
// leads out of its folder, that a file system refuses or that a scan would
// pass over as hidden.
bool isValidNamePart(const juce::String& part)
{
    if (part.isEmpty() || part != part.trim() || part.startsWithChar('.') || part.endsWithChar('.') ||
        part.containsAnyOf("/\\:*?\"<>|"))
        return false;
    for (auto p = part.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 0x20)
            return false;
    return true;
}

bool isValidCollection(const juce::String& collection)
{
    if (collection.isEmpty())
        return true;
    // Empty tokens are kept, so "Metal//Old" is refused for its empty middle part and
    // "Metal/../Old" for the leading dot.
    for (const auto& part : juce::StringArray::fromTokens(collection, "/", ""))
        if (!isValidNamePart(part))
            return false;
    return true;
}

// Fills either the summary or the damage of an entry. The file's path, size and time must be set
// by the caller, and the derived text is left to name().
void readPreset(LibraryEntry& entry, const juce::File& file)
{
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
    {
        entry.damage = "Cannot open the file";
        return;
    }
    InStreamWrapper in(stream);
    VelorixData::Preset preset;
    const auto result = readPresetFile(in, preset);
    if (!result.ok)
    {
        const auto reason = describe(result);
        // Falls back to a fixed reason, so that a file that failed to read never ends up with an
        // empty one.
        entry.damage = reason.empty() ? juce::String("Cannot read the file") : juce::String(reason);
        return;
    }
    entry.damage.clear();
    entry.summary = PresetSummary::of(preset);
}

// Reads the entries at `which`, on several threads when there are many.
void readPresets(std::vector<LibraryEntry>& entries, const std::vector<size_t>& which, const juce::File& root)
{
    std::atomic<size_t> next{0};
    const auto work = [&]
    {
        // Each k is handed out once by the atomic counter, and `which` holds distinct positions,
        // so no two threads write the same entry. The vector must not grow or shrink while they
        // run.
        for (size_t k = next++; k < which.size(); k = next++)
        {
            auto& entry = entries[which[k]];
            readPreset(entry, root.getChildFile(entry.file));
        }
    };
    // hardware_concurrency() may return 0 when the count is unknown; max() turns that into one
    // thread.
    const auto cores = std::max(1u, std::min(std::thread::hardware_concurrency(), maxReaderThreads));
    // 63 files give 1 + 0 = 1 thread, 64 give 2 and 200 give 1 + 3 = 4, as far as the cores allow.
    const auto wanted = std::min(size_t(cores), 1 + which.size() / filesPerThread);
    std::vector<std::thread> helpers;
    try
    {
        while (helpers.size() + 1 < wanted)
            helpers.emplace_back(work);
    }
    catch (const std::system_error&)
    {
        // Failing to start a helper costs only speed: the counter shares the files among whichever
        // threads did start, and this one works in any case.
        log(Warning, "The library is read on fewer threads than it could be");
    }
    work();
    // Needed before the vector of threads goes away, as destroying a joinable std::thread ends the
    // program.
    for (auto& helper : helpers)
        helper.join();
}

// The time is kept in whole milliseconds, the form in which rescan() compares it to tell whether a
// file changed.
LibraryEntry statEntry(const juce::String& path, juce::int64 size, const juce::Time& modified)
{
    LibraryEntry entry;
    entry.file = path;
    entry.size = size;
    entry.modified = modified.toMilliseconds();
    return entry;
}
} // namespace

// Touches no file; the index stays empty until a scan or a write fills it.
PresetLibrary::PresetLibrary(juce::File libraryFolder, juce::File cache)
    : root(std::move(libraryFolder)), cacheFile(std::move(cache))
{
}

bool PresetLibrary::setNames(const VelorixParamMap& map)
{
    // Callers pass the unit's names after every state notice: the index is
    // named (and sorted) again only when they changed.
    if (map.ampList() == names.ampList() && map.userCabinetNames() == names.userCabinetNames())
        return false;
    // Set before the loop because name() reads it. No preset file is opened again: the stored
    // summaries are enough to work out the new names.
    names = map;
    for (auto& entry : list)
        name(entry);
    changed();
    return true;
}

void PresetLibrary::rescan()
{
    // Only the first scan takes the cache; later ones start from the list in memory. With a null
    // cache file the list is used at once, and being empty at first it makes every file stale.
    auto previous = scanned || cacheFile == juce::File() ? std::move(list) : LibraryCache::load(cacheFile, root);
    const auto previousCount = previous.size();
    // Points into `previous`, which therefore must keep its size until the loop below is done.
    std::unordered_map<juce::String, LibraryEntry*> known;
    for (auto& entry : previous)
        known.emplace(entry.file, &entry);

    std::vector<LibraryEntry> found;
    std::vector<size_t> stale;
    folders.clear();
    if (root.isDirectory())
        for (const auto& item : juce::RangedDirectoryIterator(
                 root, true, "*", juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles,
                 juce::File::FollowSymlinks::noCycles))
        {
            const auto path = pathInLibrary(root, item.getFile());
            // A folder is a collection whatever its name, so one called "Old.pre" is listed here
            // and not read as a preset.
            if (item.isDirectory())
                folders.add(path);
            if (item.isDirectory() || !isPresetFile(item.getFile()))
                continue;
            auto fresh = statEntry(path, item.getFileSize(), item.getModificationTime());
            const auto old = known.find(path);
            if (old != known.end() && old->second->size == fresh.size && old->second->modified == fresh.modified)
                found.push_back(std::move(*old->second));
            else
            {
                // The position is noted before the push: with two entries already found, a new
                // file is stored at 2 and 2 goes into `stale`.
                stale.push_back(found.size());
                found.push_back(std::move(fresh));
            }
        }
    readPresets(found, stale, root);
    folders.sortNatural();
    list = std::move(found);
    scanned = true;

    // Comes after the folders are collected, which tell it where to look, and before name(), which
    // copies the tags into the entries.
    loadTags();
    for (auto& entry : list)
        name(entry);
    changed();
    // A file that vanished leaves nothing stale, so the count is compared as well: ten entries
    // before and nine now still save the cache.
    if (!stale.empty() || list.size() != previousCount)
        LibraryCache::save(cacheFile, list, root);
}

// Matches the path exactly, letter case included. The pointer goes into the list and is void once
// entries are added or erased.
const LibraryEntry* PresetLibrary::find(const juce::String& file) const
{
    const auto found = byFile.find(file);
    return found == byFile.end() ? nullptr : &list[found->second];
}

LibraryEntry* PresetLibrary::findMutable(const juce::String& file)
{
    return const_cast<LibraryEntry*>(find(file));
}

// The empty path stands for the top collection, so this serves for folders as well as files.
juce::File PresetLibrary::fileOf(const juce::String& file) const
{
    return file.isEmpty() ? root : root.getChildFile(file.replaceCharacter('/', juce::File::getSeparatorChar()));
}

// Only the row order is made again; the list itself stays as it was, so positions and the path
// lookup still hold.
void PresetLibrary::sortBy(LibrarySort order)
{
    sort = order;
    sortedRows = sort.order(list);
}

std::vector<size_t> PresetLibrary::search(const juce::String& text) const
{
    const LibrarySearch query(text);
    if (query.isEmpty())
        return sortedRows;
    std::vector<size_t> rows;
    // Walking the sorted rows keeps the matches in the sort's order with no second sort.
    for (const auto row : sortedRows)
        if (query.matches(list[row]))
            rows.push_back(row);
    return rows;
}

// Works out every derived field afresh, so it may be called again whenever the names, the tags or
// the path change. The collection comes first because tagsOf() looks it up, and the search text
// last because it is made from the filled entry.
void PresetLibrary::name(LibraryEntry& entry) const
{
    entry.collection = collectionOf(entry.file);
    if (entry.isDamaged())
    {
        // With no readable preset name the file's own serves: "Metal/Lead.pre" shows as "Lead".
        // The other texts are cleared so that none remain from an earlier reading.
        entry.name = fileNameOf(entry.file).upToLastOccurrenceOf(".", false, false);
        entry.ampModel = entry.cabinet = entry.blocks = juce::String();
    }
    else
    {
        const auto& summary = entry.summary;
        entry.name = juce::String(PresetSummary::text(summary.name));
        entry.ampModel = juce::String(summary.ampModelName(names));
        entry.cabinet = juce::String(summary.cabinetName(names));
        entry.blocks = juce::String(summary.blockNames());
    }
    const auto* item = tagsOf(entry);
    entry.tags = item != nullptr ? item->tags : juce::StringArray();
    entry.note = item != nullptr ? item->note : juce::String();
    entry.searchText = LibrarySearch::searchTextOf(entry);
}

// The pointer goes into tagsByCollection and lasts only until that collection's tags are replaced,
// as editTags() does.
const LibraryTags::Item* PresetLibrary::tagsOf(const LibraryEntry& entry) const
{
    const auto tags = tagsByCollection.find(entry.collection);
    return tags == tagsByCollection.end() ? nullptr : tags->second.find(fileNameOf(entry.file));
}

void PresetLibrary::loadTags()
{
    tagsByCollection.clear();
    tagProblems.clear();
    // Starts with the empty path because `folders` does not hold the root, which may have a tags
    // file of its own.
    juce::StringArray all{juce::String()};
    all.addArray(folders);
    for (const auto& collection : all)
    {
        auto tags = LibraryTags::load(fileOf(collection));
        if (tags.damage().isNotEmpty())
            tagProblems.push_back({joinPath(collection, LibraryTags::fileName), tags.damage()});
        if (!tags.isEmpty())
            tagsByCollection[collection] = std::move(tags);
    }
}

Result PresetLibrary::editTags(const juce::String& collection, const Edit& edit)
{
    // From the file as it is now, so that an edit made outside is kept.
    const auto folder = fileOf(collection);
    auto tags = LibraryTags::load(folder);
    edit(tags);
    const auto result = tags.save(folder);
    // A failed save returns before the index is touched, so the entries keep showing the tags they
    // had.
    if (!result.ok)
        return result;
    const auto problemFile = joinPath(collection, LibraryTags::fileName);
    tagProblems.erase(std::remove_if(tagProblems.begin(), tagProblems.end(),
                                     [&](const Problem& problem) { return problem.file == problemFile; }),
                      tagProblems.end());
    tagsByCollection[collection] = std::move(tags);
    for (auto& entry : list)
        if (entry.collection == collection)
            name(entry);
    return Result::success();
}

Result PresetLibrary::editItem(const juce::String& file, const std::function<void(LibraryTags::Item&)>& edit)
{
    const auto* entry = find(file);
    if (entry == nullptr)
        return VELORIX_ERROR("No such preset in the library: %s", file.toRawUTF8());
    const auto presetName = fileNameOf(file);
    return editTags(entry->collection,
                    [&](LibraryTags& tags)
                    {
                        const auto* found = tags.find(presetName);
                        // Starts from a copy of the present item, so that setting the tags keeps
                        // the note and the other way round.
                        auto item = found != nullptr ? *found : LibraryTags::Item();
                        edit(item);
                        tags.set(presetName, std::move(item));
                    });
}

Result PresetLibrary::setTags(const juce::String& file, const juce::StringArray& tags)
{
    return editItem(file, [&tags](LibraryTags::Item& item) { item.tags = tags; });
}

Result PresetLibrary::setNote(const juce::String& file, const juce::String& note)
{
    return editItem(file, [&note](LibraryTags::Item& item) { item.note = note; });
}

Result PresetLibrary::rename(const juce::String& file, const juce::String& newName, juce::String* renamed)
{
    auto name = newName.trim();
    if (!name.endsWithIgnoreCase(presetExtension))
        name += presetExtension;
    // Checked with the extension on: an empty name has become ".pre" by now and is refused for its
    // leading dot.
    if (!isValidNamePart(name))
        return VELORIX_ERROR("Not a valid file name: %s", name.toRawUTF8());
    return relocate(file, collectionOf(file), name, renamed);
}

Result PresetLibrary::move(const juce::String& file, const juce::String& collection, juce::String* moved)
{
    // Outer slashes are forgiven, so "/Metal/" means "Metal" and "/" the top.
    const auto target = collection.trim().trimCharactersAtStart("/").trimCharactersAtEnd("/");
    if (!isValidCollection(target))
        return VELORIX_ERROR("Not a valid collection name: %s", collection.toRawUTF8());
    return relocate(file, target, fileNameOf(file), moved);
}

// Moves the file, then the index entry, then the tags. An error does not always mean the file
// stayed: when a tags file cannot be saved, the file and its entry have already moved.
Result PresetLibrary::relocate(const juce::String& file, const juce::String& collection, const juce::String& newName,
                               juce::String* moved)
{
    auto* entry = findMutable(file);
    if (entry == nullptr)
        return VELORIX_ERROR("No such preset in the library: %s", file.toRawUTF8());
    const auto targetPath = joinPath(collection, newName);
    if (moved != nullptr)
        *moved = targetPath;
    if (targetPath == file)
        return Result::success();
    const auto source = fileOf(file);
    const auto target = fileOf(targetPath);
    // Where file names ignore case, renaming "lead.pre" to "Lead.pre" finds the source itself at
    // the target; comparing the two lets that through.
    if (target.exists() && target != source)
        return VELORIX_ERROR("A file of that name is already there: %s", targetPath.toRawUTF8());
    if (!target.getParentDirectory().createDirectory().wasOk() || !source.moveFileTo(target))
        return VELORIX_ERROR("Cannot move %s to %s", file.toRawUTF8(), targetPath.toRawUTF8());

    const auto oldCollection = entry->collection;
    const auto oldName = fileNameOf(file);
    const auto* item = tagsOf(*entry);
    // A copy, because the edits below replace the tags that `item` points into. The old collection
    // and name are likewise taken before the entry changes.
    const auto carried = item != nullptr ? std::optional<LibraryTags::Item>(*item) : std::nullopt;
    entry->file = targetPath;
    // Taken from the moved file so that the next scan can match the entry and need not read it
    // again.
    entry->modified = target.getLastModificationTime().toMilliseconds();
    if (!folders.contains(collection) && collection.isNotEmpty())
    {
        folders.add(collection);
        folders.sortNatural();
    }
    // The tags have not moved yet; editTags() names the entry once more when they have.
    name(*entry);
    changed();
    LibraryCache::save(cacheFile, list, root);

    // The tags go to the new place first: a failure half way leaves them
    // twice, never nowhere.
    auto result = Result::success();
    if (carried)
        result = editTags(collection, [&](LibraryTags& tags) { tags.set(newName, *carried); });
    if (carried && result.ok)
        result = editTags(oldCollection, [&](LibraryTags& tags) { tags.take(oldName); });
    return result;
}

Result PresetLibrary::remove(const juce::String& file)
{
    const auto* entry = find(file);
    if (entry == nullptr)
        return VELORIX_ERROR("No such preset in the library: %s", file.toRawUTF8());
    if (!fileOf(file).deleteFile())
        return VELORIX_ERROR("Cannot delete %s", file.toRawUTF8());
    // Both are read before the erase, which leaves `entry` pointing at nothing of its own.
    const bool hadTags = tagsOf(*entry) != nullptr;
    const auto collection = entry->collection;
    list.erase(list.begin() + (entry - list.data()));
    changed();
    LibraryCache::save(cacheFile, list, root);
    if (!hadTags)
        return Result::success();
    const auto presetName = fileNameOf(file);
    return editTags(collection, [&](LibraryTags& tags) { tags.take(presetName); });
}

juce::File PresetLibrary::keepReplaced(const VelorixData::Preset& preset, int slot, const juce::Time& when)
{
    // Slot 7 gives "2027-01-05 02-30-10 Slot 007 ..." and so on: sorted by name, the files are
    // also in order of time. Hyphens stand in the time because file names may not hold colons
    // everywhere.
    const auto stem = when.formatted("%Y-%m-%d %H-%M-%S") + " Slot " + juce::String(slot).paddedLeft('0', 3) + " " +
                      KeptFiles::fileNamePart(juce::String(preset.name), "Preset");
    const auto file =
        KeptFiles(fileOf(replacedCollection), "*.pre", keptReplacedCount, "replaced preset")
            .keep(stem, presetExtension, [&](IOutputStream& out) { return writePresetFile(preset, out, slot); });
    if (file == juce::File())
        return {};
    // What the pruning removed leaves the index too.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const LibraryEntry& entry)
                              { return entry.collection == replacedCollection && !fileOf(entry.file).exists(); }),
               list.end());
    // Also rebuilds the lookup, which the erase above has left out of step with the list.
    indexWritten(file);
    return file;
}

juce::File PresetLibrary::add(const VelorixData::Preset& preset, int32_t index, const juce::String& collection)
{
    const auto folder = fileOf(collection);
    if (!folder.createDirectory().wasOk())
    {
        log(Error, "Cannot make the library folder %s", folder.getFullPathName().toRawUTF8());
        return {};
    }
    const auto file = freeChild(folder, fileStemOf(preset), presetExtension);
    const auto outcome = SafeFileWriter::writeData(
        file, [&](IOutputStream& stream) { return writePresetFile(preset, stream, index); });
    if (outcome != SafeFileWriter::Outcome::written)
    {
        log(Error, "Cannot write the library file %s", file.getFullPathName().toRawUTF8());
        return {};
    }
    indexWritten(file);
    return file;
}

// Only finds a free name and makes no folder, so a second call in the same minute gives the same
// name until something is written there.
juce::String PresetLibrary::newUnitCollection(const juce::Time& when) const
{
    const auto name = "Unit " + when.formatted("%Y-%m-%d %H-%M");
    return freeChild(root, name, "").getFileName();
}

juce::String PresetLibrary::fileStemOf(const VelorixData::Preset& preset)
{
    const auto name = KeptFiles::fileNamePart(juce::String(PresetSummary::text(preset.name)), "Preset");
    // Strips any mix of dots and spaces, and a name made of nothing else becomes "Preset".
    const auto visible = name.trimCharactersAtStart(". ");
    return visible.isEmpty() ? juce::String("Preset") : visible;
}

// exists() is true for folders too, so this serves for collections as well. The number goes before
// the extension: "Lead (2).pre".
juce::File PresetLibrary::freeChild(const juce::File& folder, const juce::String& stem, const juce::String& extension)
{
    auto file = folder.getChildFile(stem + extension);
    for (int number = 2; file.exists(); ++number)
        file = folder.getChildFile(stem + " (" + juce::String(number) + ")" + extension);
    return file;
}

void PresetLibrary::indexWritten(const juce::File& file)
{
    const auto path = pathInLibrary(root, file);
    // Drops an entry already held for this path, so that a path has one row only.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const LibraryEntry& entry) { return entry.file == path; }),
               list.end());
    const auto collection = pathInLibrary(root, file.getParentDirectory());
    // The root is the top collection and is not listed among the folders.
    if (file.getParentDirectory() != root && !folders.contains(collection))
    {
        folders.add(collection);
        folders.sortNatural();
    }
    auto entry = statEntry(path, file.getSize(), file.getLastModificationTime());
    // Reads back what was written, so the entry shows what the file on disk holds, damage
    // included.
    readPreset(entry, file);
    name(entry);
    list.push_back(std::move(entry));
    changed();
    LibraryCache::save(cacheFile, list, root);
}

// Must follow every change to the list's size, order or paths before find() or search() is used
// again, since both rely on row numbers.
void PresetLibrary::changed()
{
    byFile.clear();
    byFile.reserve(list.size());
    for (size_t row = 0; row < list.size(); ++row)
        byFile.emplace(list[row].file, row);
    sortedRows = sort.order(list);
}
} // namespace Velorix

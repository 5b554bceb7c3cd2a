#pragma once

#include "LibraryEntry.h"
#include "LibraryFolder.h"
#include "LibrarySort.h"
#include "LibraryTags.h"
#include "Result.h"
#include "VelorixData.h"
#include "VelorixParamMap.h"

#include <juce_core/juce_core.h>

#include <map>
#include <unordered_map>
#include <vector>

namespace Velorix
{
// The index of the preset library: every preset file (".pre", in any case)
// under one folder, whose sub-folders are its collections, with what each
// file holds, its tags and note, and a reason for each file that cannot be
// read. A damaged file or tags file never stops the rest. The operations
// that rename, move or remove a file carry its tags along.
//
// Not thread-safe: one thread at a time (the first scan of a large library
// takes a second or two, so callers may run it off the message thread).
class PresetLibrary
{
public:
    static constexpr const char* presetExtension = ".pre";
    // Where keepReplaced puts what a write to the unit replaced.
    static constexpr const char* replacedCollection = "Replaced";
    static constexpr int keptReplacedCount = 200;

    // A tags file the library cannot read, by its path in the library.
    struct Problem
    {
        juce::String file;
        juce::String reason;
    };

    // `cacheFile` may be a null file: every scan then reads every file.
    explicit PresetLibrary(juce::File folder, juce::File cacheFile = LibraryFolder::defaultCacheFile());

    const juce::File& folder() const { return root; }

    // Names amp models and cabinets with this map from now on (the unit's
    // amp models and user cabinets, once read). Whether the entries were
    // named again: the same names as before change nothing.
    bool setNames(const VelorixParamMap& names);

    // Brings the index up to date with the folder: reads the files that are
    // new or whose size or modification time changed (compared with the
    // cache at the first scan), drops the files gone, reads the tags files
    // again, then writes the cache. Blocks until done.
    void rescan();

    // In the order found.
    const std::vector<LibraryEntry>& entries() const { return list; }
    const LibraryEntry* find(const juce::String& file) const;
    // The file of a path in the library.
    juce::File fileOf(const juce::String& file) const;
    const std::vector<Problem>& problems() const { return tagProblems; }
    // Every sub-folder, empty ones too, as paths in the library, sorted.
    const juce::StringArray& collections() const { return folders; }

    void sortBy(LibrarySort sort);
    const LibrarySort& sorting() const { return sort; }
    // The indexes into entries() of the entries the search text matches, in
    // the sort's order. Valid until the index next changes.
    std::vector<size_t> search(const juce::String& text) const;

    Result setTags(const juce::String& file, const juce::StringArray& tags);
    Result setNote(const juce::String& file, const juce::String& note);
    // Renames a file within its collection; ".pre" is added to a name
    // without it. `renamed`, when given, receives the new path.
    Result rename(const juce::String& file, const juce::String& newName, juce::String* renamed = nullptr);
    // Moves a file into a collection ("" is the top), made when missing.
    Result move(const juce::String& file, const juce::String& collection, juce::String* moved = nullptr);
    // Deletes the file and its tags.
    Result remove(const juce::String& file);

    // Keeps a preset that a write to the unit is about to replace in the
    // "Replaced" collection, named with the time and the slot; only the
    // newest keptReplacedCount stay. Returns the file, or a null file when
    // it could not be written (logged).
    juce::File keepReplaced(const VelorixData::Preset& preset, int slot,
                            const juce::Time& when = juce::Time::getCurrentTime());
    // Writes a preset into a collection ("" is the top; made when missing)
    // under its name, or the first of "name (2)", "name (3)" ... not taken:
    // never over another file. `index` goes into the file's header. Returns
    // the file, or a null file when it could not be written.
    juce::File add(const VelorixData::Preset& preset, int32_t index, const juce::String& collection = {});
    // A new collection's name for the whole unit: "Unit 2027-01-05 02-30",
    // numbered as add() numbers files when taken.
    juce::String newUnitCollection(const juce::Time& when = juce::Time::getCurrentTime()) const;

    // A file name for a preset: its name with only the characters every file
    // system takes, and no leading dot that would hide the file.
    static juce::String fileStemOf(const VelorixData::Preset& preset);
    // `folder`'s child `stem` + `extension`, or when that is taken the first
    // of "stem (2)", "stem (3)" ... that is not.
    static juce::File freeChild(const juce::File& folder, const juce::String& stem, const juce::String& extension);

private:
    using Edit = std::function<void(LibraryTags&)>;

    LibraryEntry* findMutable(const juce::String& file);
    void name(LibraryEntry& entry) const;
    const LibraryTags::Item* tagsOf(const LibraryEntry& entry) const;
    void loadTags();
    Result editTags(const juce::String& collection, const Edit& edit);
    Result editItem(const juce::String& file, const std::function<void(LibraryTags::Item&)>& edit);
    Result relocate(const juce::String& file, const juce::String& collection, const juce::String& newName,
                    juce::String* moved);
    void changed();
    // Takes a file just written into the index and the cache.
    void indexWritten(const juce::File& file);

    juce::File root;
    juce::File cacheFile;
    VelorixParamMap names;
    bool scanned = false;
    std::vector<LibraryEntry> list;
    std::unordered_map<juce::String, size_t> byFile;
    juce::StringArray folders;
    std::map<juce::String, LibraryTags> tagsByCollection;
    std::vector<Problem> tagProblems;
    LibrarySort sort;
    std::vector<size_t> sortedRows;
};
} // namespace Velorix

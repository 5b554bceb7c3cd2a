/*
 * Runs the `library` command, which lists, searches, tags and fills a folder of preset files.
 * checkLibraryArguments settles which words and options fit an action, and runLibrary then picks
 * runAdd, runTag or runSearch, the last serving both list and search. All three work on the folder
 * and cache that placeOf returns. runAdd first reads the slots from the unit into memory, then
 * writes the files, and scans the library only after that. Results leave through printEntries as
 * text or JSON, except that in text mode add reports its files from writePresets.
 */
#include "LibraryCommands.h"

#include "AppSettings.h"
#include "CliApplication.h"
#include "DeviceCommands.h"
#include "FileCommands.h"
#include "JsonWriter.h"
#include "Logging.h"
#include "PresetLibrary.h"
#include "SafeFileWriter.h"
#include "TransferCommands.h"
#include "VelorixDataFile.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Velorix
{
namespace
{
constexpr int exitSuccess = CliApplication::exitSuccess;
constexpr int exitFailure = CliApplication::exitFailure;

const CliOption dirOption{"dir", "folder", "the library folder (default: the editor's)"};
const CliOption allOption{"all", "", "add: every preset of the unit, into a new dated collection"};
const CliOption virtualOption{"virtual", "folder", "add: use a virtual unit kept in this folder"};
const CliOption jsonOption{"json", "", "print the presets concerned as one JSON document"};

// checkLibraryArguments accepts these words and spells them out again in its message. runLibrary
// treats whatever is neither add nor tag as a search, so a new word here also needs its own branch
// there.
const char* const actions[] = {"list", "search", "add", "tag"};

// toStdString gives UTF-8, which is the encoding JsonWriter expects.
std::string text(const juce::String& string)
{
    return string.toStdString();
}

// The library the command works on. The editor's cache serves only the
// editor's folder: another folder's index would replace it.
struct LibraryPlace
{
    juce::File folder;
    juce::File cache;
};

LibraryPlace placeOf(const CliArguments& arguments)
{
    const auto settings = AppSettings::open();
    const auto editors = LibraryFolder::folder(settings.get());
    const auto chosen = arguments.value("dir");
    // A relative --dir counts from the working directory, while getChildFile takes an absolute one
    // as it stands.
    const auto folder = chosen ? juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(*chosen)) : editors;
    // The folders are compared, not the presence of --dir, so naming the editor's own folder
    // explicitly still uses its cache. For other folders the cache is an empty File.
    return {folder, folder == editors ? LibraryFolder::defaultCacheFile() : juce::File()};
}

// The library, scanned; fails when there is no such folder.
std::unique_ptr<PresetLibrary> openLibrary(const CliArguments& arguments, std::ostream& err)
{
    const auto place = placeOf(arguments);
    // Only list, search and tag pass through here and need an existing folder. add does not, since
    // writePresets creates the folder it writes to.
    if (!place.folder.isDirectory())
    {
        // The exit code of commandFailed is dropped because this function returns a pointer;
        // callers turn the null into exitFailure.
        commandFailed(err, "no library folder at " + text(place.folder.getFullPathName()));
        return nullptr;
    }
    auto library = std::make_unique<PresetLibrary>(place.folder, place.cache);
    library->sortBy(LibrarySort(LibrarySort::Column::file));
    library->rescan();
    // Problems do not end the command. They go to `err`, so a JSON document on `out` stays
    // parseable.
    for (const auto& problem : library->problems())
        err << "velorix-cli: warning: " << text(problem.file) << ": " << text(problem.reason)
            << " (its tags are left out)\n";
    return library;
}

std::string orNone(const juce::String& list)
{
    return list.isEmpty() ? "none" : text(list);
}

void printLine(const LibraryEntry& entry, std::ostream& out)
{
    out << text(entry.file) << ": ";
    // For a damaged file the reason takes the place of the name, amp, cabinet, blocks and tags.
    if (entry.isDamaged())
    {
        out << "damaged: " << text(entry.damage) << "\n";
        return;
    }
    out << text(entry.name) << "; amp " << text(entry.ampModel) << "; cabinet " << text(entry.cabinet) << "; blocks "
        << orNone(entry.blocks) << "; tags " << orNone(entry.tags.joinIntoString(", ")) << "\n";
}

void writeStrings(JsonWriter& json, const juce::StringArray& strings)
{
    json.beginArray();
    for (const auto& string : strings)
        json.string(text(string));
    json.endArray();
}

void writeEntry(JsonWriter& json, const LibraryEntry& entry)
{
    json.beginObject()
        .key("file")
        .string(text(entry.file))
        .key("collection")
        .string(text(entry.collection))
        .key("name")
        .string(text(entry.name))
        .key("ampModel")
        .string(text(entry.ampModel))
        .key("cabinet")
        .string(text(entry.cabinet))
        .key("blocks");
    // The blocks are held as one comma-separated text, and JSON gets them as an array. "Gate,
    // Delay" splits into "Gate" and " Delay", and trimming removes the space. Empty pieces are
    // dropped after the trim, so that pieces of blanks alone go too and a preset without blocks
    // gives an empty array.
    auto blocks = juce::StringArray::fromTokens(entry.blocks, ",", "");
    blocks.trim();
    blocks.removeEmptyStrings();
    writeStrings(json, blocks);
    json.key("tags");
    writeStrings(json, entry.tags);
    json.key("note").string(text(entry.note)).key("modified").string(text(entry.modificationTime().toISO8601(true)));
    // The member is present for every entry: null for a readable file, the reason for a damaged
    // one. Readers of the JSON can therefore test one key.
    json.key("damaged");
    if (entry.isDamaged())
        json.string(text(entry.damage));
    else
        json.null();
    json.endObject();
}

// The pointers are borrowed from a PresetLibrary, which must outlive the call. With no entries the
// text form prints nothing, while the JSON form still writes an empty array.
void printEntries(const std::vector<const LibraryEntry*>& entries, bool asJson, std::ostream& out)
{
    if (!asJson)
    {
        for (const auto* entry : entries)
            printLine(*entry, out);
        return;
    }
    JsonWriter json(out);
    json.beginArray();
    for (const auto* entry : entries)
        writeEntry(json, *entry);
    json.endArray().finish();
}

int runSearch(const CliArguments& arguments, const juce::String& searchText, std::ostream& out, std::ostream& err)
{
    const auto library = openLibrary(arguments, err);
    if (!library)
        return exitFailure;
    std::vector<const LibraryEntry*> found;
    // The search yields row numbers into entries(). The pointers taken from them hold because the
    // library is neither rescanned nor re-sorted before printing.
    for (const auto row : library->search(searchText))
        found.push_back(&library->entries()[row]);
    printEntries(found, arguments.has("json"), out);
    return exitSuccess;
}

int runTag(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    const auto library = openLibrary(arguments, err);
    if (!library)
        return exitFailure;
    // Paths in the library use forward slashes, so "Live\Lead.pre" is looked up as
    // "Live/Lead.pre". writePresets brings its paths into the same form.
    const auto file = juce::String(arguments.positionals[1]).replaceCharacter('\\', '/');
    if (library->find(file) == nullptr)
        return commandFailed(err, "no preset " + text(file) + " in the library at " +
                                      text(library->folder().getFullPathName()));
    // The words after the file become the whole new tag list, not additions to the old one. `tag
    // Lead.pre` with nothing after it passes an empty list, which clears the tags.
    juce::StringArray tags;
    for (size_t i = 2; i < arguments.positionals.size(); ++i)
        tags.add(juce::String(arguments.positionals[i]));
    const auto result = library->setTags(file, tags);
    if (!result.ok)
        return commandFailed(err, text(file) + ": " + describe(result));
    // The entry is looked up again after setTags, so what is printed is the library's state after
    // the change.
    printEntries({library->find(file)}, arguments.has("json"), out);
    return exitSuccess;
}

// A preset read from a slot, to be written into the library.
struct SlotPreset
{
    int slot = 0;
    VelorixData::Preset preset;
};

// The slots named on the command line, or all of them with --all; none
// (and the problem printed) when one is no slot.
std::optional<std::vector<int>> chosenSlots(const CliArguments& arguments, std::ostream& err)
{
    std::vector<int> slots;
    if (arguments.has("all"))
    {
        // With --all the positionals are not looked at; checkLibraryArguments has already refused
        // the two together.
        for (int slot = 0; slot < presetCount; ++slot)
            slots.push_back(slot);
        return slots;
    }
    // Positional 0 is the action, so the slots start at 1. A slot named twice is kept twice: `add
    // 3 3` reads it twice and ends in two files with different names.
    for (size_t i = 1; i < arguments.positionals.size(); ++i)
    {
        const auto slot = parseSlotIndex(arguments.positionals[i], presetCount, "preset", err);
        if (!slot)
            return std::nullopt;
        slots.push_back(*slot);
    }
    return slots;
}

// Writes each preset into `folder` under a name not yet taken, noting the
// paths in the library in `written` and, with `report`, there too. Stops at
// the first failure.
Result writePresets(const std::vector<SlotPreset>& presets, const juce::File& folder, const juce::File& root,
                    std::vector<juce::String>& written, std::ostream* report)
{
    // Creates the new collection for --all, or a library folder that does not exist yet.
    if (!folder.createDirectory().wasOk())
        return Result::failure("Cannot create the folder");
    for (const auto& item : presets)
    {
        // The free name is sought anew for each preset, after the one before it is on disk, so two
        // presets of the same name in one run do not collide.
        const auto file =
            PresetLibrary::freeChild(folder, PresetLibrary::fileStemOf(item.preset), PresetLibrary::presetExtension);
        // The file records the slot the preset came from, unlike export-preset, which puts 0
        // there.
        const auto outcome = SafeFileWriter::writeData(file, [&](IOutputStream& stream)
                                                       { return writePresetFile(item.preset, stream, item.slot); });
        if (outcome != SafeFileWriter::Outcome::written)
            return Result::failure("Cannot write the file");
        // Noted only once the file is written, relative to the library's root rather than to
        // `folder`, because PresetLibrary::find is given this path later.
        written.push_back(file.getRelativePathFrom(root).replaceCharacter('\\', '/'));
        if (report != nullptr)
            *report << "Wrote " << text(written.back()) << ": preset " << item.slot << ", "
                    << jsonByteString(item.preset.name) << "\n";
    }
    return Result::success();
}

// Where --all puts the unit's presets: a new collection named after the time.
juce::File newUnitCollection(const juce::File& root)
{
    // This library object serves only to work out the name and is given no cache file. The folder
    // itself is created later, by writePresets.
    return root.getChildFile(PresetLibrary(root, juce::File()).newUnitCollection());
}

int runAdd(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    const auto slots = chosenSlots(arguments, err);
    if (!slots)
        return exitFailure;
    const auto place = placeOf(arguments);
    std::vector<SlotPreset> presets;
    // All slots are read before the first file is written, so a slot that cannot be read leaves
    // the library folder as it was. The unit is not mirrored first, since each slot is fetched on
    // its own.
    const int read =
        withUnit(arguments, err, false,
                 [&](DeviceSession& session)
                 {
                     for (const int slot : *slots)
                     {
                         // The element is added first and then filled in place. The reference to
                         // its preset stays valid because nothing else is added until the read has
                         // returned.
                         presets.push_back({slot, {}});
                         const auto result = readUnitPreset(session, slot, presets.back().preset);
                         if (!result.ok)
                             return commandFailed(err, "preset " + std::to_string(slot) + ": " + result.message);
                     }
                     return exitSuccess;
                 });
    if (read != exitSuccess)
        return read;

    const auto folder = arguments.has("all") ? newUnitCollection(place.folder) : place.folder;
    std::vector<juce::String> written;
    const bool asJson = arguments.has("json");
    // With --json the report is left out, so that `out` holds the JSON document and nothing else.
    const auto result = writePresets(presets, folder, place.folder, written, asJson ? nullptr : &out);
    PresetLibrary library(place.folder, place.cache);
    // The scan comes before the result is checked, so it also takes in the files written ahead of
    // a failure. The JSON output below needs it to find the new entries.
    library.rescan();
    if (!result.ok)
        return commandFailed(err, text(folder.getFullPathName()) + ": " + result.message);
    if (asJson)
    {
        std::vector<const LibraryEntry*> entries;
        for (const auto& file : written)
            if (const auto* entry = library.find(file))
                entries.push_back(entry);
        printEntries(entries, true, out);
    }
    return exitSuccess;
}

int runLibrary(const CliArguments& arguments, std::ostream& out, std::ostream& err)
{
    const auto& positionals = arguments.positionals;
    const auto& action = positionals[0];
    if (action == "add")
        return runAdd(arguments, out, err);
    if (action == "tag")
        return runTag(arguments, out, err);
    // The words are joined with single spaces, so `search clean lead` looks for "clean lead"
    // without quotes. For list no words follow, and the search text stays empty.
    juce::String searchText;
    for (size_t i = 1; i < positionals.size(); ++i)
        searchText << (i > 1 ? " " : "") << juce::String(positionals[i]);
    return runSearch(arguments, searchText, out, err);
}

// Returns the complaint, or an empty text when the arguments fit. It reads positional 0 unchecked
// and subtracts one from their number, relying on the minimum of one given at registration.
std::string checkLibraryArguments(const CliArguments& arguments)
{
    const auto& positionals = arguments.positionals;
    const auto& action = positionals[0];
    if (std::find(std::begin(actions), std::end(actions), action) == std::end(actions))
        return "unknown action '" + action + "' (expected list, search, add or tag)";
    const auto count = positionals.size() - 1;
    // When both options are given with another action, only --all is named. --dir and --json fit
    // every action and are not checked.
    if (action != "add" && (arguments.has("all") || arguments.has("virtual")))
        return std::string("--") + (arguments.has("all") ? "all" : "virtual") + " goes only with 'add'";
    if (action == "list" && count > 0)
        return "unexpected argument '" + positionals[1] + "'";
    if (action == "search" && count == 0)
        return "'search' needs the text to look for";
    if (action == "tag" && count == 0)
        return "'tag' needs the file in the library";
    // `add --all 5` is refused rather than having one of the two silently win.
    if (action == "add" && arguments.has("all") && count > 0)
        return "unexpected argument '" + positionals[1] + "' with --all";
    if (action == "add" && !arguments.has("all") && count == 0)
        return "'add' needs preset slots (0 to 127) or --all";
    return {};
}
} // namespace

void registerLibraryCommands(CliApplication& application)
{
    // The number of positionals has no upper limit because search words, slots and tags may be
    // many; checkLibraryArguments applies the limits of each action.
    auto library = fileCommand(
        "library", "list | search <text> | add <index>... | add --all | tag <file> [<tag>...]", 1,
        std::numeric_limits<size_t>::max(),
        "The preset library (the editor's, or --dir): list its presets, search them (name, amp model, cabinet, "
        "blocks, tags, note), add preset slots of the unit to it as new files, or set a file's tags (none "
        "clears them).",
        {dirOption, allOption, virtualOption, jsonOption}, runLibrary);
    library.checkArguments = checkLibraryArguments;
    application.addCommand(library);
}
} // namespace Velorix

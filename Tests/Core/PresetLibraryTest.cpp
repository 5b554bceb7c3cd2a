/*
 * Builds a throwaway preset folder on disk, lets a PresetLibrary scan it, and checks both what the
 * library reports and what it leaves in the folder. The fixture supplies the paths and a helper
 * that writes real preset files; another helper returns a library that has already scanned them.
 * What outlives a library object is on disk: the presets, the tags files beside them and the cache
 * file kept outside the folder. Tests of persistence therefore change those files and scan again
 * with a new library. The last test needs no preset folder and checks how the library's location
 * is chosen from the settings.
 */
#include "AppSettings.h"
#include "LibraryCache.h"
#include "LibraryFolder.h"
#include "LibraryTags.h"
#include "ParameterCatalogue.h"
#include "ParameterIds.h"
#include "PresetLibrary.h"
#include "PresetUpgrade.h"
#include "SafeFileWriter.h"
#include "SignalChainTables.h"
#include "VelorixDataFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Velorix
{
namespace
{
using namespace ParameterId;
using Column = LibrarySort::Column;

// Turns a catalogue id into the key used in preset.params. The result of storage() is dereferenced
// unchecked, so the id must be one the catalogue stores.
uint32_t slotOf(int32_t id)
{
    return uint32_t(ParameterCatalogue::storage(id)->slot);
}

// The tests fill this by position, as in {"Crunch", 0, {ampEnable, cabinetEnable}}, so the field
// order is part of its use. Fields left out give amp 0, no block on and the matched cabinet.
struct PresetSpec
{
    std::string name;
    int32_t amp = 0;
    std::vector<int32_t> on; // enable parameters of the blocks that are on
    int32_t cabinet = VelorixParamMap::matchedCabinetValue;
    // Null means the preset carries no cabinet record. This is separate from the cabinet choice
    // above, so a preset with its own cabinet sets both, as Lead.pre does.
    const char* ownCabinet = nullptr;
};

VelorixData::Preset makePreset(const PresetSpec& spec)
{
    VelorixData::Preset preset;
    preset.name = spec.name;
    // Without the current version number the reader could take the preset for an older one and
    // upgrade it, changing the values under test.
    preset.params[presetVersionSlot] = float(presetVersionCurrent);
    // Each block in the catalogue gets an explicit 0, so a block the spec does not list is stored
    // as off and not merely absent. This has to come before the loop that switches blocks on, or
    // it would clear them again.
    for (const auto& block : chainBlockCatalogue())
        preset.params[slotOf(block.enableParameter)] = 0.0f;
    for (const auto id : spec.on)
        preset.params[slotOf(id)] = 1.0f;
    preset.params[slotOf(ampModel)] = float(spec.amp);
    preset.params[slotOf(cabinetChoice)] = float(spec.cabinet);
    if (spec.ownCabinet != nullptr)
    {
        preset.cabinet.emplace();
        preset.cabinet->name = spec.ownCabinet;
    }
    return preset;
}

// Only models 0 to 2 have names here. The test with model 77 relies on that gap.
VelorixParamMap unitNames()
{
    VelorixParamMap names;
    names.setAmpList({{0, "Plexi"}, {1, "Tweed Deluxe"}, {2, "Recto"}});
    return names;
}

// The rows are indexes into entries(), so they must come from the library's present state. The
// result keeps the order of the rows, which is what the search and sort tests compare.
std::vector<juce::String> filesOf(const PresetLibrary& library, const std::vector<size_t>& rows)
{
    std::vector<juce::String> files;
    for (const auto row : rows)
        files.push_back(library.entries()[row].file);
    return files;
}

class PresetLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name, so the directory still has to be made. The
        // library folder and the cache's parent are not created here: write() makes the former,
        // and the library has to cope when either is absent.
        root = juce::File::createTempFile("library");
        ASSERT_TRUE(root.createDirectory().wasOk());
        folder = root.getChildFile("Velorix Library");
        // The cache lies beside the library folder, not in it, so copying the folder does not take
        // the cache along.
        cache = root.getChildFile("settings").getChildFile(LibraryFolder::cacheFileName);
    }
    void TearDown() override { root.deleteRecursively(); }

    // The path is relative to the library folder and may name subfolders, which are created as
    // needed. Writing to an existing path replaces that preset.
    juce::File write(const juce::String& path, const PresetSpec& spec)
    {
        const auto file = folder.getChildFile(path);
        EXPECT_TRUE(file.getParentDirectory().createDirectory().wasOk());
        const auto preset = makePreset(spec);
        // EXPECT is used because the fatal ASSERT macros work only in functions that return void,
        // and this one returns the file.
        EXPECT_EQ(SafeFileWriter::writeData(file, [&](IOutputStream& out) { return writePresetFile(preset, out, 3); }),
                  SafeFileWriter::Outcome::written);
        return file;
    }

    // The usual folder: four good presets, one damaged, one not a preset.
    void writeLibrary()
    {
        write("Clean.pre", {"Clean Tone", 1, {chorusEnable, reverbEnable}, VelorixParamMap::noCabinetValue});
        write("Gigs/Lead.pre",
              {"Big Lead", 2, {boostEnable, echoEnable}, VelorixParamMap::ownCabinetValue, "V30 4x12"});
        // The upper-case extension checks that the scan finds presets whatever the case of their
        // extension.
        write("Gigs/2027/Crunch.PRE", {"Crunch", 0, {ampEnable, cabinetEnable}});
        write("Rhythm.pre", {"Rhythm", 0, {compressorEnable}});
        // The segment is opened and never closed, which leads to the damage text "Reached end of
        // file inside segment".
        folder.getChildFile("Broken.pre")
            .replaceWithText("# File Type: Preset data, Index = 1\n\n# Data Segment 0 Start\n0x1\n");
        folder.getChildFile("Readme.txt").replaceWithText("not a preset");
    }

    // Stands for one start of the program: a new library, given the names before the scan so that
    // they are at hand when files are read. Passing the same cache file again shows what a later
    // start makes of it.
    std::unique_ptr<PresetLibrary> scanned(const juce::File& cacheFile)
    {
        auto library = std::make_unique<PresetLibrary>(folder, cacheFile);
        library->setNames(unitNames());
        library->rescan();
        return library;
    }

    juce::File root;
    juce::File folder;
    juce::File cache;
};

TEST_F(PresetLibraryTest, ListsEveryPresetFileWithWhatItHoldsAndADamagedFileWithItsReason)
{
    writeLibrary();
    const auto library = scanned(cache);

    // Six files were written; the text file is not listed, while the damaged preset is.
    ASSERT_EQ(library->entries().size(), 5u);
    const auto* lead = library->find("Gigs/Lead.pre");
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->name, "Big Lead");
    EXPECT_EQ(lead->collection, "Gigs");
    EXPECT_EQ(lead->ampModel, "Recto");
    EXPECT_EQ(lead->cabinet, "V30 4x12");
    EXPECT_EQ(lead->blocks, "Boost, Echo");
    EXPECT_EQ(lead->size, folder.getChildFile("Gigs/Lead.pre").getSize());
    EXPECT_FALSE(lead->isDamaged());

    const auto* clean = library->find("Clean.pre");
    ASSERT_NE(clean, nullptr);
    EXPECT_EQ(clean->cabinet, "NONE");
    // The spec named chorus first, but parameters in slots carry no such order, so the order of
    // this text comes from the library.
    EXPECT_EQ(clean->blocks, "Reverb, Chorus");
    const auto* crunch = library->find("Gigs/2027/Crunch.PRE");
    ASSERT_NE(crunch, nullptr);
    EXPECT_EQ(crunch->collection, "Gigs/2027");
    EXPECT_EQ(crunch->cabinet, "MATCHED");

    const auto* broken = library->find("Broken.pre");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->isDamaged());
    EXPECT_EQ(broken->damage, "Reached end of file inside segment");
    // No name could be read from the damaged file, so its file name without the extension stands
    // in.
    EXPECT_EQ(broken->name, "Broken");
    // Nested folders are collections of their own, named by their path from the library folder.
    // The top folder is not in the list.
    EXPECT_EQ(library->collections(), juce::StringArray({"Gigs", "Gigs/2027"}));
}

TEST_F(PresetLibraryTest, AmpModelsTheMapDoesNotListAreNamedByTheirNumber)
{
    write("Odd.pre", {"Odd", 77, {}});
    PresetLibrary library(folder, cache);
    library.rescan();
    EXPECT_EQ(library.find("Odd.pre")->ampModel, "Amp model 77");
    // The map does not list 77 either, so having names changes nothing for this entry.
    library.setNames(unitNames());
    EXPECT_EQ(library.find("Odd.pre")->ampModel, "Amp model 77");
    // The new contents can have the same size as the old, so the time is moved ahead to make sure
    // the rescan sees a changed file.
    write("Odd.pre", {"Odd", 1, {}})
        .setLastModificationTime(juce::Time::getCurrentTime() + juce::RelativeTime::seconds(5));
    library.rescan();
    EXPECT_EQ(library.find("Odd.pre")->ampModel, "Tweed Deluxe");
}

TEST_F(PresetLibraryTest, ARescanPicksUpFilesChangedAddedAndRemovedOutside)
{
    writeLibrary();
    const auto library = scanned(cache);
    const auto rhythm = write("Rhythm.pre", {"Rhythm Two", 1, {}});
    // A rewrite within the same second may keep the time; the size tells.
    rhythm.setLastModificationTime(rhythm.getLastModificationTime() + juce::RelativeTime::seconds(5));
    ASSERT_TRUE(folder.getChildFile("Clean.pre").deleteFile());
    write("Gigs/New.pre", {"Newcomer", 0, {}});

    library->rescan();
    // The first library brings itself up to date in place, while this one starts anew from the
    // cache file. Both must end with the same view.
    const auto later = scanned(cache);
    for (const auto* seen : {library.get(), later.get()})
    {
        EXPECT_EQ(seen->find("Clean.pre"), nullptr);
        ASSERT_NE(seen->find("Rhythm.pre"), nullptr);
        EXPECT_EQ(seen->find("Rhythm.pre")->name, "Rhythm Two");
        EXPECT_EQ(seen->find("Rhythm.pre")->ampModel, "Tweed Deluxe");
        ASSERT_NE(seen->find("Gigs/New.pre"), nullptr);
        // Five at the start, less Clean.pre, plus New.pre.
        EXPECT_EQ(seen->entries().size(), 5u);
    }
}

TEST_F(PresetLibraryTest, ALaterStartTrustsTheCacheForFilesWhoseSizeAndTimeAreUnchanged)
{
    writeLibrary();
    // The library is dropped at once; this scan is run only to leave a cache file behind.
    scanned(cache);
    ASSERT_TRUE(cache.existsAsFile());
    // Same size, same time, other contents: only the cache can know the old name.
    const auto clean = folder.getChildFile("Clean.pre");
    const auto time = clean.getLastModificationTime();
    auto text = clean.loadFileAsString().replace("0x00000043", "0x00000044"); // "C" of "Clean Tone" to "D"
    // The line ending is given because the default would write CR LF, which would change the size
    // and make the file be read again.
    ASSERT_TRUE(clean.replaceWithText(text, false, false, "\n"));
    // Writing the file gave it a new time, so the old one is put back last.
    clean.setLastModificationTime(time);

    // The file now says "Dlean Tone", so the old name proves that the cache was used. Once the
    // time differs by two seconds, the file itself is read.
    EXPECT_EQ(scanned(cache)->find("Clean.pre")->name, "Clean Tone");
    clean.setLastModificationTime(time + juce::RelativeTime::seconds(2));
    EXPECT_EQ(scanned(cache)->find("Clean.pre")->name, "Dlean Tone");
}

TEST_F(PresetLibraryTest, ADeletedOrDamagedCacheLosesNothing)
{
    writeLibrary();
    const auto first = scanned(cache);
    // A tag is set so that the comparison also covers data kept outside the preset files.
    ASSERT_TRUE(first->setTags("Rhythm.pre", {"gig"}).ok);
    const auto expected = first->entries();

    // A failed ASSERT leaves only this lambda, so the remaining cache states are still tried.
    const auto same = [&](const PresetLibrary& library)
    {
        ASSERT_EQ(library.entries().size(), expected.size());
        for (const auto& entry : expected)
        {
            const auto* found = library.find(entry.file);
            ASSERT_NE(found, nullptr) << entry.file;
            EXPECT_EQ(found->summary, entry.summary) << entry.file;
            EXPECT_EQ(found->damage, entry.damage) << entry.file;
            EXPECT_EQ(found->tags, entry.tags) << entry.file;
        }
    };
    same(*scanned(cache));

    juce::MemoryBlock bytes;
    ASSERT_TRUE(cache.loadFileAsData(bytes));
    // The cuts leave an empty cache, one that ends near its start, one cut in half and one that
    // lacks only its last byte. Each is made from the good bytes held in memory, so it does not
    // matter what the scan before it wrote to the cache.
    for (const size_t cut : {size_t(0), size_t(9), bytes.getSize() / 2, bytes.getSize() - 1})
    {
        ASSERT_TRUE(cache.replaceWithData(bytes.getData(), cut));
        same(*scanned(cache));
    }
    ASSERT_TRUE(cache.deleteFile());
    same(*scanned(cache));
    // A cache made for another folder is not used for this one.
    EXPECT_TRUE(LibraryCache::load(cache, root).empty());
}

TEST_F(PresetLibraryTest, TagsAndNotesFollowARenameAndAMoveAndTravelWithTheFolder)
{
    writeLibrary();
    auto library = scanned(cache);
    // Tags are trimmed, compared without regard to case and dropped when empty: " Gig " counts as
    // a repeat of "gig", whose first spelling stays.
    ASSERT_TRUE(library->setTags("Rhythm.pre", {"gig", " Gig ", "", "funk"}).ok);
    ASSERT_TRUE(library->setNote("Rhythm.pre", "Bridge pickup").ok);
    EXPECT_EQ(library->find("Rhythm.pre")->tags, juce::StringArray({"gig", "funk"}));

    juce::String renamed;
    // The new name is given without an extension. The library reports the resulting path, which is
    // the key for later calls, as the old path no longer finds anything.
    ASSERT_TRUE(library->rename("Rhythm.pre", "Funk Rhythm", &renamed).ok);
    EXPECT_EQ(renamed, "Funk Rhythm.pre");
    EXPECT_EQ(library->find("Rhythm.pre"), nullptr);
    EXPECT_EQ(library->find(renamed)->tags, juce::StringArray({"gig", "funk"}));

    juce::String moved;
    ASSERT_TRUE(library->move(renamed, "Gigs/2027", &moved).ok);
    EXPECT_EQ(moved, "Gigs/2027/Funk Rhythm.pre");
    EXPECT_TRUE(folder.getChildFile(moved).existsAsFile());
    EXPECT_FALSE(folder.getChildFile(renamed).exists());
    EXPECT_EQ(library->find(moved)->note, "Bridge pickup");
    EXPECT_FALSE(folder.getChildFile(LibraryTags::fileName).exists()); // the top folder has no tags left

    // Read afresh from the folder alone, and from a copy of it.
    ASSERT_TRUE(cache.deleteFile());
    const auto copy = root.getChildFile("Copied Library");
    ASSERT_TRUE(folder.copyDirectoryTo(copy));
    for (const auto& where : {folder, copy})
    {
        // With no cache file at all, the tags and the note can come only from the folder itself.
        PresetLibrary fresh(where, juce::File());
        fresh.rescan();
        ASSERT_NE(fresh.find(moved), nullptr);
        EXPECT_EQ(fresh.find(moved)->tags, juce::StringArray({"gig", "funk"}));
        EXPECT_EQ(fresh.find(moved)->note, "Bridge pickup");
    }

    ASSERT_TRUE(library->remove(moved).ok);
    EXPECT_FALSE(folder.getChildFile(moved).exists());
    EXPECT_EQ(library->find(moved), nullptr);
    // Removing the last tagged preset of a collection also removes that collection's tags file.
    EXPECT_FALSE(folder.getChildFile("Gigs/2027").getChildFile(LibraryTags::fileName).exists());
}

TEST_F(PresetLibraryTest, RenamesAndMovesThatWouldLoseOrEscapeAreRefused)
{
    writeLibrary();
    auto library = scanned(cache);
    // One of the two fields is null in each case, and that decides whether a rename or a move is
    // tried.
    struct Case
    {
        const char* name;
        const char* collection;
    };
    // "Clean" would replace an existing preset. The other names are empty or hold a path, and the
    // collections climb out of the library, as "Gigs/../.." does by ending at its parent, or
    // contain a backslash, which is a separator on Windows.
    for (const Case bad : {Case{"Clean", nullptr}, Case{"../Outside", nullptr}, Case{"a/b", nullptr}, Case{"", nullptr},
                           Case{nullptr, ".."}, Case{nullptr, "Gigs/../.."}, Case{nullptr, "a\\b"}})
    {
        const auto result =
            bad.name != nullptr ? library->rename("Rhythm.pre", bad.name) : library->move("Rhythm.pre", bad.collection);
        EXPECT_FALSE(result.ok) << (bad.name != nullptr ? bad.name : bad.collection);
    }
    EXPECT_TRUE(folder.getChildFile("Rhythm.pre").existsAsFile());
    EXPECT_TRUE(folder.getChildFile("Clean.pre").existsAsFile());
    EXPECT_FALSE(library->rename("Missing.pre", "Other").ok);
}

TEST_F(PresetLibraryTest, ADamagedTagsFileIsReportedKeepsThePresetsAndIsKeptAsideWhenTagsAreWritten)
{
    writeLibrary();
    const auto tagsFile = folder.getChildFile("Gigs").getChildFile(LibraryTags::fileName);
    // The text stops before its brackets are closed, so it is not valid JSON although it begins
    // like a real tags file.
    ASSERT_TRUE(tagsFile.replaceWithText("{\"presets\": {\"Lead.pre\": {\"tags\": [\"solo\"]"));
    auto library = scanned(cache);

    EXPECT_EQ(library->entries().size(), 5u);
    // The damaged tags file is listed as a problem under its own path and does not become an
    // entry, so the count of presets stays at five.
    ASSERT_EQ(library->problems().size(), 1u);
    EXPECT_EQ(library->problems()[0].file, "Gigs/Velorix Tags.json");
    EXPECT_TRUE(library->problems()[0].reason.isNotEmpty());

    // Writing tags moves the unreadable file to another name before a new one takes its place, so
    // its text can still be recovered by hand. The problem is then cleared.
    ASSERT_TRUE(library->setTags("Gigs/Lead.pre", {"solo"}).ok);
    EXPECT_TRUE(library->problems().empty());
    const auto aside = folder.getChildFile("Gigs").getChildFile(juce::String(LibraryTags::damagedFileName) + ".json");
    EXPECT_TRUE(aside.loadFileAsString().startsWith("{\"presets\""));
    EXPECT_EQ(LibraryTags::load(folder.getChildFile("Gigs")).find("Lead.pre")->tags, juce::StringArray({"solo"}));
}

TEST_F(PresetLibraryTest, TheTagsReaderTakesWhatIsWellFormedAndReportsTheRest)
{
    struct Case
    {
        const char* text;
        bool damaged;
        // Only zero or not zero is compared. In the first case B.pre has neither tags nor a note,
        // and the tag 3 is skipped because it is not a string; neither counts as damage.
        int items;
    };
    const Case cases[] = {
        {R"({"velorixTags": 1, "presets": {"A.pre": {"tags": ["x", 3, "y"], "note": "n"}, "B.pre": {}}})", false, 1},
        {R"({"presets": []})", true, 0},
        {R"([1, 2])", true, 0},
        {"not json", true, 0},
        {"", true, 0},
        {R"({"velorixTags": 1e6666666666, "presets": {"A.pre": {"note": "n"}}})", true, 0},
        {R"({"velorixTags": 12345678901234567890123, "presets": {}})", true, 0},
        // The framework reads these otherwise than strict JSON: the number
        // after them would be outside a string to it.
        {R"({"velorixTags": -", "presets": {"A.pre": {"note": "12345678901234567890"}}})", true, 0},
        {R"({'velorixTags': 1, "presets": {"A.pre": {"note": "n"}}})", true, 0},
        {R"({"velorixTags": -1, "presets": {"A.pre": {"note": "-", "tags": ["12345678901234567890"]}}})", false, 1},
    };
    // The length is passed along with the pointer, so a text with a NUL inside it reaches the
    // parser whole.
    const auto parse = [](const std::string& text) { return LibraryTags::parse(text.data(), text.size()); };
    for (const auto& c : cases)
    {
        const auto tags = parse(c.text);
        EXPECT_EQ(tags.damage().isNotEmpty(), c.damaged) << c.text;
        EXPECT_EQ(tags.isEmpty(), c.items == 0) << c.text;
    }
    EXPECT_EQ(parse(cases[0].text).find("A.pre")->tags, juce::StringArray({"x", "y"}));
    // Nesting this deep has to be refused with a reason; a parser that recursed without a limit
    // could run out of stack.
    EXPECT_TRUE(parse(std::string(100000, '[')).damage().isNotEmpty());
    EXPECT_TRUE(parse("{\"presets\": {\"\xc3\": {}}}").damage().isNotEmpty()); // not UTF-8
    // The length 4 is needed to keep the NUL, at which the string constructor would otherwise
    // stop.
    EXPECT_TRUE(parse(std::string("[[-\0", 4) + std::string(40, '4') + "]]").damage().isNotEmpty()); // a NUL
}

TEST_F(PresetLibraryTest, SearchLooksInEveryFieldAndEveryWordMustMatch)
{
    writeLibrary();
    auto library = scanned(cache);
    ASSERT_TRUE(library->setTags("Gigs/Lead.pre", {"Solo", "Live"}).ok);
    ASSERT_TRUE(library->setNote("Rhythm.pre", "verse with the wah").ok);
    // Results come in the sort order, so it is fixed here to make the expected lists certain.
    library->sortBy(LibrarySort(Column::file));

    struct Case
    {
        const char* text;
        std::vector<juce::String> files;
    };
    // An empty search matches all five files. Words may match in different fields: "plexi
    // compressor" finds Rhythm.pre through its amp model and its block, while "plexi chorus" finds
    // nothing because the one preset with chorus uses another amp.
    const Case cases[] = {
        {"", {"Broken.pre", "Clean.pre", "Gigs/2027/Crunch.PRE", "Gigs/Lead.pre", "Rhythm.pre"}},
        {"clean TONE", {"Clean.pre"}},                       // name, any case
        {"tweed", {"Clean.pre"}},                            // amp model
        {"v30", {"Gigs/Lead.pre"}},                          // the preset's own cabinet
        {"matched", {"Gigs/2027/Crunch.PRE", "Rhythm.pre"}}, // cabinet choice
        {"chorus", {"Clean.pre"}},                           // block that is on
        {"echo", {"Gigs/Lead.pre"}},
        {"live", {"Gigs/Lead.pre"}},          // tag
        {"verse", {"Rhythm.pre"}},            // note
        {"broken", {"Broken.pre"}},           // a damaged file by its name
        {"plexi compressor", {"Rhythm.pre"}}, // every word must match
        {"plexi chorus", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filesOf(*library, library->search(c.text)), c.files) << c.text;
}

TEST_F(PresetLibraryTest, RowsSortByAnyColumnEitherWay)
{
    writeLibrary();
    auto library = scanned(cache);
    // Months count from 0, so both dates are in January. The other files have just been written,
    // which makes these two the oldest, and the rescan is needed for the library to see the new
    // times.
    folder.getChildFile("Rhythm.pre").setLastModificationTime(juce::Time(2020, 0, 1, 0, 0));
    folder.getChildFile("Clean.pre").setLastModificationTime(juce::Time(2021, 0, 1, 0, 0));
    library->rescan();
    struct Case
    {
        LibrarySort sort;
        std::vector<juce::String> firstTwo;
    };
    // Names decide the order, not paths: "Big Lead" comes before "Broken". By amp model the
    // damaged file comes first; Crunch and Rhythm share "Plexi", and Crunch is expected to win the
    // tie.
    const Case cases[] = {
        {{Column::name, true}, {"Gigs/Lead.pre", "Broken.pre"}},
        {{Column::name, false}, {"Rhythm.pre", "Gigs/2027/Crunch.PRE"}},
        {{Column::ampModel, true}, {"Broken.pre", "Gigs/2027/Crunch.PRE"}},
        {{Column::modified, true}, {"Rhythm.pre", "Clean.pre"}},
        {{Column::collection, false}, {"Gigs/2027/Crunch.PRE", "Gigs/Lead.pre"}},
    };
    for (const auto& c : cases)
    {
        library->sortBy(c.sort);
        auto files = filesOf(*library, library->search(""));
        files.resize(2);
        EXPECT_EQ(files, c.firstTwo) << int(c.sort.column) << c.sort.ascending;
    }
}

TEST_F(PresetLibraryTest, ReplacedKeepsTheNewest200WithTheDateAndTheSlot)
{
    auto library = scanned(cache);
    const auto start = juce::Time(2027, 0, 4, 20, 0);
    // With 200 kept, 203 presets are written, "Old 0" to "Old 202", and the first three have to
    // go.
    const int written = PresetLibrary::keptReplacedCount + 3;
    juce::File last;
    for (int i = 0; i < written; ++i)
        last = library->keepReplaced(makePreset({"Old " + std::to_string(i), 0, {}}), 9,
                                     start + juce::RelativeTime::seconds(i));
    ASSERT_TRUE(last.existsAsFile());
    EXPECT_EQ(last.getParentDirectory(), folder.getChildFile(PresetLibrary::replacedCollection));
    // The last preset is 202 seconds after 20:00:00, so its file name starts with "2027-01-04
    // 20-03-22 Slot 009 Old ".
    EXPECT_TRUE(last.getFileName().startsWith(
        (start + juce::RelativeTime::seconds(written - 1)).formatted("%Y-%m-%d %H-%M-%S Slot 009 Old ")));

    const auto kept = folder.getChildFile("Replaced").findChildFiles(juce::File::findFiles, false, "*.pre");
    EXPECT_EQ(kept.size(), PresetLibrary::keptReplacedCount);
    juce::StringArray names;
    // There was no rescan since the presets were written, so this also checks that the library
    // keeps its own list in step with the files it adds and deletes.
    for (const auto& entry : library->entries())
        if (entry.collection == "Replaced")
            names.add(entry.name);
    EXPECT_EQ(names.size(), PresetLibrary::keptReplacedCount);
    EXPECT_FALSE(names.contains("Old 2"));
    EXPECT_TRUE(names.contains("Old 3"));
    EXPECT_TRUE(names.contains("Old 202"));

    VelorixData::Preset preset;
    // Starts at a value that was not written, so the 9 at the end must have come from the file.
    int32_t slot = -1;
    juce::FileInputStream stream(last);
    InStreamWrapper in(stream);
    ASSERT_TRUE(readPresetFile(in, preset, &slot).ok);
    EXPECT_EQ(preset.name, "Old 202");
    EXPECT_EQ(slot, 9);
}

TEST(LibraryFolder, TheSettingChoosesTheFolderWhenItIsAFullPath)
{
    EXPECT_EQ(LibraryFolder::folder(nullptr), LibraryFolder::defaultFolder());
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    // A machine may have no documents folder, and then only the end of the fallback path is
    // checked.
    if (documents.isDirectory())
        EXPECT_EQ(LibraryFolder::defaultFolder(), documents.getChildFile("Velorix Library"));
    else
        EXPECT_TRUE(LibraryFolder::defaultFolder().getFullPathName().endsWith("Library"));

    const auto settingsFile = juce::File::createTempFile(".settings");
    juce::PropertiesFile settings(settingsFile, AppSettings::options());
    const auto chosen = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("My Presets");
    // The chosen folder is never created here: a full path is enough to be accepted. A relative or
    // empty value falls back to the default folder.
    for (const auto& [value, expected] :
         std::vector<std::pair<juce::String, juce::File>>{{chosen.getFullPathName(), chosen},
                                                          {"relative/path", LibraryFolder::defaultFolder()},
                                                          {"", LibraryFolder::defaultFolder()}})
    {
        settings.setValue(AppSettings::libraryFolderKey, value);
        EXPECT_EQ(LibraryFolder::folder(&settings), expected) << value;
    }
    settingsFile.deleteFile();
}
} // namespace
} // namespace Velorix

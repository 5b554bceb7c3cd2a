// "velorix-cli library" over a small library made in a temporary folder, and
// against a virtual unit kept in a state folder.
#include "AppSettings.h"
#include "CliApplication.h"
#include "IOUtils.h"
#include "LibraryCommands.h"
#include "LibraryTags.h"
#include "Logging.h"
#include "ParameterIds.h"
#include "PresetLibrary.h"
#include "SafeFileWriter.h"
#include "VelorixDataFile.h"
#include "VirtualUnit.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <sstream>

namespace Velorix
{
namespace
{
// Builds a small library of collections in a temporary folder, runs the "library" actions on it
// and checks the printed lines, the JSON and the files left behind. Reading actions start from
// makeLibrary, whose damaged preset and damaged tags file must be reported without hiding the
// rest. Adding actions start from an empty library and copy presets out of a virtual unit, which
// is then opened again to supply the expected values. The library and the unit sit side by side in
// one folder, so neither shows up in the other and both are removed together.
void silent(void*, const char*) {}

class LibraryCommandsTest : public testing::Test
{
protected:
    LibraryCommandsTest() { registerLibraryCommands(application); }
    // createTempFile only picks a name, so this also creates the folder above the library.
    void SetUp() override { ASSERT_TRUE(library.createDirectory().wasOk()); }
    void TearDown() override
    {
        folder.deleteRecursively();
        setLogSink(&silent, nullptr);
    }

    // Adds the library's folder unless withDir is false, in which case the command has to find the
    // folder by itself.
    int run(std::vector<std::string> arguments, bool withDir = true)
    {
        out.str({});
        err.str({});
        arguments.insert(arguments.begin(), "library");
        if (withDir)
            arguments.push_back("--dir=" + library.getFullPathName().toStdString());
        const int code = application.run(arguments, out, err);
        setLogSink(&silent, nullptr);
        return code;
    }
    // Adds the unit's folder and leaves the library's to run, so a command gets both.
    int runOnUnit(std::vector<std::string> arguments)
    {
        arguments.push_back("--virtual=" + unitFolder().getFullPathName().toStdString());
        return run(std::move(arguments));
    }

    juce::File unitFolder() const { return folder.getChildFile("unit"); }
    std::unique_ptr<VirtualUnit> unit() const
    {
        VirtualUnitConfig config;
        config.stateFolder = unitFolder().getFullPathName().toStdString();
        return std::make_unique<VirtualUnit>(config);
    }

    // A factory preset written into the library.
    void writePreset(const juce::String& path, int factorySlot)
    {
        const auto file = library.getChildFile(path);
        // A path such as "Clean/Funk Chop.pre" needs its collection's folder before the file can
        // be written. A failure here ends only this helper, not the test.
        ASSERT_TRUE(file.getParentDirectory().createDirectory().wasOk());
        const auto preset = VirtualUnit().preset(factorySlot);
        ASSERT_EQ(
            SafeFileWriter::writeData(file, [&](IOutputStream& stream) { return writePresetFile(preset, stream, 0); }),
            SafeFileWriter::Outcome::written);
    }

    // Factory presets 3 ("Funk Chop") and 9 ("Modern High") in two
    // collections, the first tagged, a damaged file at the top and a damaged
    // tags file in the second collection.
    void makeLibrary()
    {
        writePreset("Clean/Funk Chop.pre", 3);
        writePreset("Lead/Modern High.pre", 9);
        ASSERT_TRUE(library.getChildFile("bad.pre").replaceWithText("not a preset"));
        LibraryTags tags;
        // Tags are keyed by the file's name within its collection, not by its path in the library,
        // and are saved in that collection's folder.
        tags.set("Funk Chop.pre", {{"warm", "live"}, "for the bridge"});
        ASSERT_TRUE(tags.save(library.getChildFile("Clean")).ok);
        // A lone brace is not valid JSON, so reading this collection's tags fails while its preset
        // stays readable.
        ASSERT_TRUE(library.getChildFile("Lead").getChildFile(LibraryTags::fileName).replaceWithText("{"));
    }

    // A preset read from the unit names the cabinet it carries itself for
    // any cabinet choice but none, filter only or matched.
    static ParameterSet asReadFromTheUnit(ParameterSet params)
    {
        // The value is replaced whatever it was, so this is right only for presets whose cabinet
        // choice is none of those three.
        params[uint32_t(VelorixParamMap().findInfo(ParameterId::cabinetChoice)->slot)] =
            float(VelorixParamMap::ownCabinetValue);
        return params;
    }

    // Uses checks that do not stop the test, since a fatal assertion cannot be used in a function
    // that returns a value. Callers check the size before they look at entries.
    juce::var parseJson() const
    {
        juce::var parsed;
        EXPECT_TRUE(juce::JSON::parse(juce::String::fromUTF8(out.str().c_str()), parsed).wasOk()) << out.str();
        EXPECT_TRUE(parsed.isArray()) << out.str();
        return parsed;
    }

    // The presets in the folder's files, by their path in the library.
    static VelorixData::Preset readPreset(const juce::File& file, int32_t* index = nullptr)
    {
        // A failed read is reported and whatever was read is returned. The index is passed back
        // only when the caller asks for it.
        VelorixData::Preset preset;
        juce::FileInputStream stream(file);
        InStreamWrapper in(stream);
        EXPECT_TRUE(readPresetFile(in, preset, index).ok) << file.getFullPathName();
        return preset;
    }

    CliApplication application{"velorix-cli"};
    juce::File folder = juce::File::createTempFile("cli-library");
    // The name has a space in it, so each command that gets this folder must cope with one in its
    // path.
    juce::File library = folder.getChildFile("Velorix Library");
    std::ostringstream out, err;
};

// The exact line for factory preset 3 as makeLibrary stores it. The block list names only blocks
// that are on, and the note is not printed even though a search finds it.
const std::string funkChopLine =
    "Clean/Funk Chop.pre: Funk Chop; amp Amp model 3; cabinet Amp model 5; blocks Amp; tags warm, live\n";
const std::string modernHighLine =
    "Lead/Modern High.pre: Modern High; amp Amp model 4; cabinet Amp model 13; blocks Amp, Boost; tags none\n";
// A damaged preset still gets a line, with the reader's message in place of its details. It comes
// first in the list, being at the top level.
const std::string damagedLine = "bad.pre: damaged: Reached end of file looking for type\n";

TEST_F(LibraryCommandsTest, ListAndSearchShowTheMatchingPresets)
{
    makeLibrary();
    // Case is ignored, and several words narrow the result: both presets match "amp", but only the
    // first also has the tag "live". The chorus is off in both presets, so its name finds nothing,
    // and finding nothing is still a success.
    const struct
    {
        std::vector<std::string> arguments;
        std::string lines;
    } cases[] = {
        {{"list"}, damagedLine + funkChopLine + modernHighLine},
        {{"search", "funk"}, funkChopLine},
        {{"search", "BOOST"}, modernHighLine},     // a block that is on
        {{"search", "bridge"}, funkChopLine},      // the note
        {{"search", "amp", "live"}, funkChopLine}, // every word must match
        {{"search", "13"}, modernHighLine},        // the cabinet
        {{"search", "bad"}, damagedLine},          // a damaged file by its name
        {{"search", "chorus"}, ""},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(run(test.arguments), 0) << test.arguments[0] << ": " << err.str();
        EXPECT_EQ(out.str(), test.lines) << test.arguments.back();
        // The damaged tags file is named, and the rest still listed.
        EXPECT_NE(err.str().find("warning: Lead/Velorix Tags.json: "), std::string::npos) << err.str();
    }
}

TEST_F(LibraryCommandsTest, WithoutDirTheFolderIsTheOneTheEditorsSettingsName)
{
    makeLibrary();
    // This is the default settings file itself, which the command reads when no folder is given,
    // so the test deletes it at the end.
    const auto settingsFile = AppSettings::defaultFile();
    const auto settings = AppSettings::open(settingsFile);
    settings->setValue(AppSettings::libraryFolderKey, library.getFullPathName());
    // The command reads the settings from disk, so the new folder has to be written out before it
    // runs.
    AppSettings::saveNow(*settings);

    // Run without the folder option. With it, the settings would not be put to the test.
    EXPECT_EQ(run({"search", "funk"}, false), 0) << err.str();
    EXPECT_EQ(out.str(), funkChopLine);
    ASSERT_TRUE(settingsFile.deleteFile());
}

TEST_F(LibraryCommandsTest, JsonHoldsEveryField)
{
    makeLibrary();
    ASSERT_EQ(run({"list", "--json"}), 0) << err.str();
    const auto parsed = parseJson();
    // Fixes the order the checks below rely on: the damaged file at the top level, then the
    // collections by name.
    ASSERT_EQ(parsed.size(), 3);

    const auto& damaged = parsed[0];
    EXPECT_EQ(damaged["file"], juce::var("bad.pre"));
    EXPECT_EQ(damaged["collection"], juce::var(""));
    // There is no preset name to read from a damaged file, so the file's name without its
    // extension is used.
    EXPECT_EQ(damaged["name"], juce::var("bad"));
    EXPECT_EQ(damaged["damaged"], juce::var("Reached end of file looking for type"));

    const auto& funk = parsed[1];
    EXPECT_EQ(funk["file"], juce::var("Clean/Funk Chop.pre"));
    EXPECT_EQ(funk["collection"], juce::var("Clean"));
    EXPECT_EQ(funk["name"], juce::var("Funk Chop"));
    EXPECT_EQ(funk["ampModel"], juce::var("Amp model 3"));
    EXPECT_EQ(funk["cabinet"], juce::var("Amp model 5"));
    EXPECT_EQ(juce::JSON::toString(funk["blocks"], true), "[\"Amp\"]");
    EXPECT_EQ(juce::JSON::toString(funk["tags"], true), "[\"warm\", \"live\"]");
    EXPECT_EQ(funk["note"], juce::var("for the bridge"));
    // A readable preset has no "damaged" field at all, so a missing field is what tells it apart.
    EXPECT_TRUE(funk["damaged"].isVoid() || funk["damaged"].isUndefined()) << out.str();
    const auto modified = juce::Time::fromISO8601(funk["modified"].toString());
    const auto written = library.getChildFile("Clean/Funk Chop.pre").getLastModificationTime();
    // The time passes through text, which may drop fractions of a second, so a difference of less
    // than one second is accepted.
    EXPECT_LT(std::abs((modified - written).inSeconds()), 1.0) << funk["modified"].toString();

    EXPECT_EQ(juce::JSON::toString(parsed[2]["blocks"], true), "[\"Amp\", \"Boost\"]");
}

TEST_F(LibraryCommandsTest, TagWritesTheTagsFileInTheCollection)
{
    makeLibrary();
    // Spaces around a tag are trimmed, and "Solo" repeats "solo" when case is ignored, so three
    // arguments give two tags in the first spelling.
    ASSERT_EQ(run({"tag", "Lead/Modern High.pre", "solo", " gig ", "Solo"}), 0) << err.str();
    EXPECT_EQ(out.str(), "Lead/Modern High.pre: Modern High; amp Amp model 4; cabinet Amp model 13; blocks Amp, "
                         "Boost; tags solo, gig\n");
    // The damaged tags file it replaced is kept aside.
    EXPECT_TRUE(
        library.getChildFile("Lead").getChildFile(juce::String(LibraryTags::damagedFileName) + ".json").existsAsFile());

    // A second library object reads the folder from disk, so the checks do not depend on what the
    // command printed.
    PresetLibrary fresh(library, juce::File());
    fresh.rescan();
    // The tags file that could not be read has been replaced by a valid one. The damaged preset is
    // still there and does not count as a problem here.
    EXPECT_TRUE(fresh.problems().empty());
    // Stops the test if the entry is missing, because the next line uses the pointer.
    ASSERT_NE(fresh.find("Lead/Modern High.pre"), nullptr);
    EXPECT_EQ(fresh.find("Lead/Modern High.pre")->tags, juce::StringArray({"solo", "gig"}));
    EXPECT_EQ(fresh.find("Clean/Funk Chop.pre")->tags, juce::StringArray({"warm", "live"}));

    // No tags clear them; the note stays.
    ASSERT_EQ(run({"tag", "Clean/Funk Chop.pre"}), 0) << err.str();
    // The object still holds the tags of the earlier scan until it reads the folder again.
    fresh.rescan();
    EXPECT_TRUE(fresh.find("Clean/Funk Chop.pre")->tags.isEmpty());
    EXPECT_EQ(fresh.find("Clean/Funk Chop.pre")->note, "for the bridge");

    EXPECT_EQ(run({"tag", "Clean/Nothing.pre", "x"}), 1);
    EXPECT_NE(err.str().find("no preset Clean/Nothing.pre in the library"), std::string::npos) << err.str();
    // The refused command must not leave a new tags file at the top of the library.
    EXPECT_FALSE(library.getChildFile("Velorix Tags.json").exists());
}

TEST_F(LibraryCommandsTest, AddWritesTheUnitsPresetsAsNewFiles)
{
    ASSERT_EQ(runOnUnit({"add", "3", "9"}), 0) << err.str();
    EXPECT_EQ(out.str(), "Wrote Funk Chop.pre: preset 3, \"Funk Chop\"\n"
                         "Wrote Modern High.pre: preset 9, \"Modern High\"\n");

    const auto state = unit();
    // The first pair spells out its type so that the type of the whole list can be deduced.
    for (const auto& [name, slot] : {std::pair<const char*, int>{"Funk Chop.pre", 3}, {"Modern High.pre", 9}})
    {
        // Starts at a value that is no slot, so an index that was never read shows up.
        int32_t index = -1;
        const auto preset = readPreset(library.getChildFile(name), &index);
        const auto expected = state->preset(slot);
        // The file keeps the number of the slot it came from, where presets written by this
        // fixture carry 0.
        EXPECT_EQ(index, slot) << name;
        EXPECT_EQ(preset.name, expected.name) << name;
        EXPECT_EQ(preset.params, asReadFromTheUnit(expected.params)) << name;
        ASSERT_TRUE(preset.cabinet && expected.cabinet) << name;
        EXPECT_EQ(preset.cabinet->samples, expected.cabinet->samples) << name;
    }

    // The name is taken: a second file, the first as it was (made to differ
    // from what the unit holds, so that an overwrite shows).
    writePreset("Funk Chop.pre", 5);
    // This file now holds factory preset 5, although its name is that of preset 3.
    const auto first = library.getChildFile("Funk Chop.pre");
    juce::MemoryBlock firstBytes;
    ASSERT_TRUE(first.loadFileAsData(firstBytes));
    ASSERT_EQ(runOnUnit({"add", "3"}), 0) << err.str();
    // The clash is settled by a number before the extension, and the output names the file that
    // was really written.
    EXPECT_EQ(out.str(), "Wrote Funk Chop (2).pre: preset 3, \"Funk Chop\"\n");
    juce::MemoryBlock after;
    ASSERT_TRUE(first.loadFileAsData(after));
    // The file that had the name first must be unchanged to the byte.
    EXPECT_EQ(after, firstBytes);
    EXPECT_EQ(readPreset(library.getChildFile("Funk Chop (2).pre")).params, asReadFromTheUnit(state->preset(3).params));
}

TEST_F(LibraryCommandsTest, AddAllMakesOneDatedCollection)
{
    ASSERT_EQ(runOnUnit({"add", "--all", "--json"}), 0) << err.str();
    // Looks only at the top level, where the whole unit must have made one collection.
    const auto collections = library.findChildFiles(juce::File::findDirectories, false);
    ASSERT_EQ(collections.size(), 1);
    const auto collection = collections[0].getFileName();
    // The pattern is split because two question marks followed by a hyphen form a trigraph, which
    // some compilers would turn into a tilde. Joined up, it is a date and a time of day.
    EXPECT_TRUE(collection.matchesWildcard("Unit ????"
                                           "-??"
                                           "-?? ??"
                                           "-??",
                                           false))
        << collection;
    EXPECT_EQ(collections[0].findChildFiles(juce::File::findFiles, false, "*.pre").size(), presetCount);

    const auto parsed = parseJson();
    ASSERT_EQ(parsed.size(), presetCount);
    const auto state = unit();
    for (int slot = 0; slot < presetCount; ++slot)
    {
        // Entries are expected in slot order, so the position in the array is also the slot to
        // compare with.
        const auto& entry = parsed[slot];
        EXPECT_EQ(entry["collection"], juce::var(collection));
        EXPECT_TRUE(entry["file"].toString().startsWith(collection + "/"));
        EXPECT_TRUE(entry["damaged"].isVoid() || entry["damaged"].isUndefined());
        // Reads the file by the path given in the JSON, which checks that the path is relative to
        // the library and leads to the right preset.
        const auto preset = readPreset(library.getChildFile(entry["file"].toString()));
        EXPECT_EQ(preset.name, state->preset(slot).name) << slot;
        EXPECT_EQ(preset.params, asReadFromTheUnit(state->preset(slot).params)) << slot;
    }
}

TEST_F(LibraryCommandsTest, BadCommandLinesAreRefused)
{
    // A malformed command line gives 2, while a well-formed one with a slot outside 0 to 127 gives
    // 1. "-1" must be taken as a bad slot and not as an unknown option.
    const struct
    {
        std::vector<std::string> arguments;
        int code;
        std::string problem;
    } cases[] = {
        {{}, 2, "missing argument"},
        {{"sort"}, 2, "unknown action 'sort'"},
        {{"list", "x"}, 2, "unexpected argument 'x'"},
        {{"search"}, 2, "'search' needs the text"},
        {{"tag"}, 2, "'tag' needs the file"},
        {{"add"}, 2, "'add' needs preset slots"},
        {{"add", "--all", "3"}, 2, "unexpected argument '3' with --all"},
        {{"list", "--all"}, 2, "--all goes only with 'add'"},
        {{"add", "128"}, 1, "invalid preset index '128' (0 to 127)"},
        {{"add", "-1"}, 1, "invalid preset index '-1' (0 to 127)"},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(run(test.arguments), test.code) << test.problem;
        EXPECT_NE(err.str().find(test.problem), std::string::npos) << err.str();
    }
    // None of the refused commands may have created a file or a collection.
    EXPECT_TRUE(library.findChildFiles(juce::File::findFilesAndDirectories, true).isEmpty());

    // With the folder gone, even a correct "list" fails with 1, so a missing library is not
    // mistaken for an empty one.
    ASSERT_TRUE(library.deleteRecursively());
    EXPECT_EQ(run({"list"}), 1);
    EXPECT_NE(err.str().find("no library folder at"), std::string::npos) << err.str();
}
} // namespace
} // namespace Velorix

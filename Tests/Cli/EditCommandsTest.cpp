// "edit <file> set ...": what reaches the preset file on disk, and that a
// refused edit leaves the file exactly as it was.
#include "EditCommands.h"

#include "CliApplication.h"
#include "IOUtils.h"
#include "Logging.h"
#include "ParameterIds.h"
#include "VelorixDataFile.h"
#include "VelorixParamMap.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>

namespace Velorix
{
namespace
{
// Writes a preset file, runs one "edit" command on it and reads the file back to compare it with
// the preset it should have become. The table of cases drives a single test body with two paths: a
// successful edit must change the listed parameters and nothing else, and a refused one must leave
// the bytes and the folder's contents alone. Expected values go through the same display-to-stored
// conversion as the program's, so they can be compared exactly. The JSON test uses the same
// fixture without the table.
void silent(void*, const char*) {}

// Damaged means cut short, so that reading fails partway, and Missing means that no preset file is
// written at all.
enum class FileState
{
    Good,
    Damaged,
    Missing
};

// One row of the table. The file states and settings text prepare the folder, the arguments form
// the command, and the remaining fields say what must come of it.
struct EditCase
{
    const char* name;
    FileState file;
    // After "edit <file>"; "SETTINGS" stands for the settings file's path.
    std::vector<std::string> arguments;
    const char* settings; // the settings file's text, or null
    int exitCode;
    // On success this is the whole output. On failure it need only occur somewhere in the error
    // text, so the temporary folder's path can be left out.
    const char* output;                // expected in the standard output on success, else in the error output
    std::map<int32_t, double> changed; // display values by parameter id, on success
};

// The framework finds this by argument type, so it must stay in the namespace of EditCase. It
// makes a failing case show its name instead of its raw bytes.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

// Turns a display value into the stored one, for example a gain of 5.2 into 0.52. The id must be
// in the catalogue, as the lookup is not checked.
float unitValueOf(int32_t id, double displayValue)
{
    const VelorixParamMap map;
    const auto& info = *map.findInfo(id);
    float unitValue = 0.0f;
    fromParameterValue({info.kind, displayValue}, info.kind, info.scale, unitValue);
    return unitValue;
}

uint32_t slotOf(int32_t id)
{
    // The temporary map lasts until the end of the full expression, so the slot is copied out in
    // time.
    return uint32_t(VelorixParamMap().findInfo(id)->slot);
}

// A current preset (nothing for the reader to upgrade) with its own cabinet.
VelorixData::Preset makePreset()
{
    VelorixData::Preset preset;
    preset.name = "Lead Tone";
    preset.params = {{238, 393216.0f},
                     {slotOf(3), unitValueOf(3, 5.2)},
                     {slotOf(4), unitValueOf(4, 6.0)},
                     {slotOf(13), float(VelorixParamMap::ownCabinetValue)},
                     {460, 0.75f}}; // a slot the catalogue does not know is kept as it is
    preset.cabinet.emplace();
    // The samples run from -0.50 up to 0.46 and start again every 97 entries, so lost, shifted or
    // zeroed samples show up in the comparison.
    for (size_t k = 0; k < preset.cabinet->samples.size(); ++k)
        preset.cabinet->samples[k] = float(k % 97) / 100.0f - 0.5f;
    preset.cabinet->name = "Greenback";
    return preset;
}

// Not zero, so an index dropped during the edit cannot pass for the right one.
constexpr int32_t presetIndex = 17;

// Kept apart from the class with the parameter so that a plain test can use the same files and
// helpers.
class EditCommandsFixture : public testing::Test
{
protected:
    EditCommandsFixture() { registerEditCommands(application); }
    void SetUp() override { ASSERT_TRUE(folder.createDirectory().wasOk()); }
    void TearDown() override
    {
        folder.deleteRecursively();
        setLogSink(&silent, nullptr);
    }

    void writeFiles(FileState state, const char* settings)
    {
        if (settings != nullptr)
        {
            ASSERT_TRUE(settingsFile.replaceWithText(settings));
        }
        // The settings file is written by now, so a missing preset can still be combined with one.
        if (state == FileState::Missing)
            return;
        // The preset is built in memory first, so that a damaged file is simply a shorter copy of
        // the good one.
        juce::MemoryOutputStream stream;
        OutStreamWrapper wrapper(stream);
        ASSERT_TRUE(writePresetFile(makePreset(), wrapper, presetIndex).ok);
        // Cut inside the parameter segment.
        const size_t size = state == FileState::Damaged ? 3000 : stream.getDataSize();
        ASSERT_TRUE(presetFile.replaceWithData(stream.getData(), size));
    }

    // The streams are not cleared here, so a test calls this once. The settings path is filled in
    // now because the table is built before any folder exists.
    int run(const EditCase& c)
    {
        std::vector<std::string> arguments{"edit", presetFile.getFullPathName().toStdString()};
        for (const auto& argument : c.arguments)
            arguments.push_back(argument == "SETTINGS" ? settingsFile.getFullPathName().toStdString() : argument);
        return application.run(arguments, out, err);
    }

    VelorixData::Preset readBack(int32_t& index) const
    {
        juce::FileInputStream stream(presetFile);
        InStreamWrapper wrapper(stream);
        VelorixData::Preset preset;
        // A failed read is reported, but an incomplete preset is still returned, and the
        // comparisons that follow then fail too.
        EXPECT_TRUE(readPresetFile(wrapper, preset, &index).ok);
        return preset;
    }

    // Everything in the folder: a failed edit leaves no temporary file.
    std::string folderContents() const
    {
        juce::StringArray names;
        for (const auto& file :
             folder.findChildFiles(juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
            names.add(file.getFileName());
        // The order in which files are found is not fixed, so the names are sorted before they are
        // joined.
        names.sort(false);
        return names.joinIntoString(" ").toStdString();
    }

    CliApplication application{"velorix-cli"};
    // Must stay above the two files below, whose initial values are taken from it in order of
    // declaration.
    juce::File folder = juce::File::createTempFile("cli-edit");
    juce::File presetFile = folder.getChildFile("tone.pre");
    juce::File settingsFile = folder.getChildFile("settings.txt");
    std::ostringstream out, err;
};

class EditCommandsTest : public EditCommandsFixture, public testing::WithParamInterface<EditCase>
{
};

TEST_P(EditCommandsTest, ChangesOnlyWhatItIsToldOrNothing)
{
    const auto& c = GetParam();
    writeFiles(c.file, c.settings);
    juce::MemoryBlock original;
    presetFile.loadFileAsData(original);
    const auto filesBefore = folderContents();

    EXPECT_EQ(run(c), c.exitCode) << err.str();
    if (c.exitCode != CliApplication::exitSuccess)
    {
        // A bad line is reported with its number, as in "settings.txt:2:", and the checks below
        // make sure that the good lines around it were not written either.
        EXPECT_NE(err.str().find(c.output), std::string::npos) << err.str();
        juce::MemoryBlock after;
        presetFile.loadFileAsData(after);
        // Compared by size first: the framework compares two empty blocks
        // (a missing file) through a null pointer.
        EXPECT_EQ(after.getSize(), original.getSize());
        EXPECT_TRUE(original.isEmpty() || after == original);
        EXPECT_EQ(folderContents(), filesBefore);
        return;
    }

    // In the settings file case the gain is set to 7.5 and then to 8, which gives one line, from
    // 5.2 to 8.0. The lines follow the first mention in the settings, not the ids: gain 3, cabinet
    // 13, bass 4.
    EXPECT_EQ(out.str(), c.output);
    auto expected = makePreset();
    // The stored value keeps more than the output shows: a bass of 2.25 is printed as 2.2 but must
    // be stored as 2.25.
    for (const auto& [id, value] : c.changed)
        expected.params[slotOf(id)] = unitValueOf(id, value);
    int32_t index = 0;
    const auto edited = readBack(index);
    // Compares the whole set, so an added, lost or altered slot fails, including the one the
    // catalogue does not know.
    EXPECT_EQ(edited.params, expected.params);
    EXPECT_EQ(edited.name, expected.name);
    ASSERT_TRUE(edited.cabinet);
    EXPECT_EQ(edited.cabinet->name, expected.cabinet->name);
    EXPECT_EQ(edited.cabinet->samples, expected.cabinet->samples);
    EXPECT_EQ(index, presetIndex);
    EXPECT_EQ(folderContents(), filesBefore);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Edits, EditCommandsTest,
    testing::Values(
        EditCase{"OneParameter", FileState::Good, {"set", "amp: gain", "7.5"}, nullptr,
                 0, "Amp: Gain 5.2 -> 7.5\n", {{3, 7.5}}},
        EditCase{"SettingsFile", FileState::Good, {"set", "--file", "SETTINGS"},
                 "# darker\n\"Amp: Gain\" 7.5\r\n\n  Cab: Cabinet FILTER ONLY\nAmp: Bass\t2.25  # was 6\nAmp: Gain 8\n",
                 0, "Amp: Gain 5.2 -> 8.0\nCab: Cabinet Greenback -> FILTER ONLY\nAmp: Bass 6.0 -> 2.2\n",
                 {{3, 8.0}, {13, VelorixParamMap::filterOnlyValue}, {4, 2.25}}},
        EditCase{"OutOfRange", FileState::Good, {"set", "Amp: Gain", "10.5"}, nullptr,
                 1, "'Amp: Gain': Value out of range: '10.5' (0.0 to 10.0)", {}},
        EditCase{"GlobalParameter", FileState::Good, {"set", "Main Level", "-3"}, nullptr,
                 1, "'Main Level' is a global setting, not part of a preset", {}},
        EditCase{"UnknownName", FileState::Good, {"set", "Amp: Gian", "5"}, nullptr,
                 1, "unknown or ambiguous parameter 'Amp: Gian'", {}},
        EditCase{"DamagedFile", FileState::Damaged, {"set", "Amp: Gain", "7.5"}, nullptr,
                 1, "tone.pre: Reached end of file inside segment", {}},
        EditCase{"MissingFile", FileState::Missing, {"set", "Amp: Gain", "7.5"}, nullptr,
                 1, "tone.pre: Cannot open file", {}},
        EditCase{"OneBadLineAmongGood", FileState::Good, {"set", "--file", "SETTINGS"},
                 "Amp: Gain 7.5\nAmp: Bass 11\nAmp: Treble 3\n",
                 1, "settings.txt:2: 'Amp: Bass': Value out of range: '11' (0.0 to 10.0)", {}},
        EditCase{"LineWithoutValue", FileState::Good, {"set", "--file", "SETTINGS"}, "Amp: Gain 7.5\nAmp: Bass\n",
                 1, "settings.txt:2: no value for 'Amp: Bass'", {}},
        EditCase{"NotSet", FileState::Good, {"get", "Amp: Gain"}, nullptr,
                 2, "unknown action 'get'", {}}),
    [](const testing::TestParamInfo<EditCase>& test) { return std::string(test.param.name); });
// clang-format on

TEST_F(EditCommandsFixture, JsonListsEachChange)
{
    const EditCase edit{
        "", FileState::Good, {"set", "--file", "SETTINGS", "--json"}, "Amp: Gain 7.5\nAmp: Level -3\n", 0, "", {}};
    writeFiles(edit.file, edit.settings);
    ASSERT_EQ(run(edit), 0) << err.str();
    juce::var json;
    ASSERT_TRUE(juce::JSON::parse(juce::String(out.str()), json).wasOk()) << out.str();
    ASSERT_EQ(json.size(), 2);
    EXPECT_EQ(json[0]["parameter"].toString(), "Amp: Gain");
    EXPECT_EQ(json[0]["unit"].toString(), "");
    // The gain was stored as a fraction in a float, so 5.2 is compared with a tolerance, while 7.5
    // below is exact.
    EXPECT_FLOAT_EQ(float(double(json[0]["before"])), 5.2f);
    EXPECT_EQ(double(json[0]["after"]), 7.5);
    EXPECT_EQ(json[1]["parameter"].toString(), "Amp: Level");
    EXPECT_EQ(json[1]["unit"].toString(), "dB");
    // The preset holds no value for this parameter, so the value before the edit is the
    // catalogue's default.
    EXPECT_EQ(double(json[1]["before"]), VelorixParamMap().findInfo(9)->defaultValue.value);
    EXPECT_EQ(double(json[1]["after"]), -3.0);
}
} // namespace
} // namespace Velorix

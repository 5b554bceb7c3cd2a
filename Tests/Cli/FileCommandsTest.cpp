/*
 * Drives the inspect and import-ir commands in-process and checks exit codes, standard output and
 * error text. A test puts its input files into a temporary folder, passes an argument list through
 * run() and reads the captured streams; inspect --json also serves to read back what import-ir
 * wrote. The two streams are shared and cleared by each run(), so output has to be checked before
 * the next call. The last test uses no fixture and calls the JSON text helpers directly.
 */
#include "FileCommands.h"

#include "BackupArchive.h"
#include "CliApplication.h"
#include "IOUtils.h"
#include "ImpulseWav.h"
#include "PresetUpgrade.h"
#include "VelorixDataFile.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace Velorix
{
namespace
{
// GoogleTest builds a new fixture object for each test, so the folder, the streams and the
// registered commands start fresh and no file carries over.
class FileCommandsTest : public testing::Test
{
protected:
    FileCommandsTest() { registerFileCommands(application); }
    // createTempFile only picks an unused name, so the folder has to be made here before anything
    // can be written into it.
    void SetUp() override { ASSERT_TRUE(folder.createDirectory().wasOk()); }
    void TearDown() override { folder.deleteRecursively(); }

    std::string path(const char* name) const { return folder.getChildFile(name).getFullPathName().toStdString(); }

    // A failed ASSERT leaves only this helper, so the test goes on with the failure recorded. The
    // stream closes on return, which puts the data on disk before a command reads it. Use a new
    // name for each call: juce::FileOutputStream starts at the end of an existing file.
    void write(const char* name, const std::function<Result(IOutputStream&)>& writer)
    {
        juce::FileOutputStream stream(folder.getChildFile(name));
        OutStreamWrapper wrapper(stream);
        ASSERT_TRUE(writer(wrapper).ok);
    }

    int run(std::vector<std::string> arguments)
    {
        out.str("");
        err.str("");
        return application.run(arguments, out, err);
    }

    // Uses EXPECT because the ASSERT macros cannot return from a function with a result. The raw
    // text stays in out afterwards, for checks that parsing would hide.
    juce::var inspectJson(const char* name)
    {
        EXPECT_EQ(run({"inspect", path(name), "--json"}), 0) << err.str();
        juce::var parsed;
        EXPECT_TRUE(juce::JSON::parse(juce::String::fromUTF8(out.str().c_str()), parsed).wasOk()) << out.str();
        return parsed;
    }

    CliApplication application{"velorix-cli"};
    juce::File folder = juce::File::createTempFile("cli-files");
    std::ostringstream out, err;
};

VelorixData::Preset makePreset()
{
    VelorixData::Preset preset;
    preset.params = {{238, 393216.0f}, {5, 0.1f}, {2, -1e-30f}, {9, 3.0f}};
    // The length 7 counts four letters, the bytes 0x80 and 0x01, and the quote. The last three
    // each need an escape in JSON.
    preset.name = std::string("Lead\x80\x01\"", 7);
    preset.cabinet.emplace();
    // Sample 0 is 0, sample 1 about 0.1205, and none exceeds a third in size. Such values have
    // long binary fractions, so lost digits would show in the exact comparison.
    for (size_t k = 0; k < preset.cabinet->samples.size(); ++k)
        preset.cabinet->samples[k] = std::sin(float(k) * 0.37f) / 3.0f;
    preset.cabinet->name = "Greenback";
    return preset;
}
} // namespace

TEST_F(FileCommandsTest, InspectPrintsEachDataFileAsJson)
{
    const auto preset = makePreset();
    write("a.pre", [&](IOutputStream& o) { return writePresetFile(preset, o, 17); });
    auto json = inspectJson("a.pre");
    EXPECT_EQ(json["kind"].toString(), "preset");
    EXPECT_EQ(int(json["index"]), 17);
    // Checked in the raw text, since the parsed string no longer shows which escapes were used.
    EXPECT_NE(out.str().find("\"name\":\"Lead\\u0080\\u0001\\\"\""), std::string::npos) << out.str();
    const auto* params = json["params"].getArray();
    // A wrong count stops the test here, before the loop indexes the array by position.
    ASSERT_EQ(params->size(), 4);
    int position = 0;
    for (const auto& [slot, value] : preset.params)
    {
        EXPECT_EQ(int((*params)[position][0]), int(slot));
        // Compared without tolerance: the printed digits may be short, such as 0.1 for 0.1f, but
        // must round back to the same float.
        EXPECT_EQ(float(double((*params)[position][1])), value);
        ++position;
    }
    EXPECT_EQ(json["cabinet"]["name"].toString(), "Greenback");
    const auto* samples = json["cabinet"]["samples"].getArray();
    ASSERT_EQ(samples->size(), 2048);
    for (int k = 0; k < 2048; ++k)
        ASSERT_EQ(float(double((*samples)[k])), preset.cabinet->samples[size_t(k)]) << k;

    // One parameter goes in and more than 40 come out. isVoid accepts a JSON null as well as an
    // absent key.
    VelorixData::Preset plain;
    plain.name = "Old";
    plain.params = {{22, 3.0f}};
    write("old.pre", [&](IOutputStream& o) { return writePresetFile(plain, o, 0); });
    json = inspectJson("old.pre");
    EXPECT_TRUE(json["cabinet"].isVoid());
    EXPECT_GT(json["params"].getArray()->size(), 40); // after the upgrade

    write("c.cab", [&](IOutputStream& o) { return writeCabinetFile(*preset.cabinet, o, 30); });
    json = inspectJson("c.cab");
    EXPECT_EQ(json["kind"].toString(), "cabinet");
    EXPECT_EQ(int(json["index"]), 30);
    EXPECT_EQ(json["samples"].getArray()->size(), 2048);

    write("g.glo", [](IOutputStream& o) { return writeGlobalsFile({{4, 0.5f}}, o); });
    json = inspectJson("g.glo");
    EXPECT_EQ(json["kind"].toString(), "globals");
    EXPECT_EQ(double(json["params"][0][1]), 0.5);

    AmpModel amp;
    amp.info = {9, "Tweed"};
    // The two texts come back as circuitA and circuitB. No secondary is set, so that key has to
    // read as void.
    amp.primary = {{{1, 2.0f}}, "R1 1k", "C1 1u"};
    write("m.amp", [&](IOutputStream& o) { return writeAmpFile(amp, o, 44); });
    json = inspectJson("m.amp");
    EXPECT_EQ(json["kind"].toString(), "amp");
    EXPECT_EQ(int(json["index"]), 44);
    EXPECT_EQ(int(json["ampId"]), 9);
    EXPECT_EQ(json["circuitA"].toString(), "R1 1k");
    EXPECT_EQ(json["circuitB"].toString(), "C1 1u");
    EXPECT_TRUE(json["secondary"].isVoid());

    EXPECT_EQ(run({"inspect", path("a.pre")}), 0);
    EXPECT_NE(out.str().find("Preset 17"), std::string::npos);
}

TEST_F(FileCommandsTest, InspectSummarisesArchives)
{
    VelorixData::Archive archive;
    // The fourth number of each version does not appear in the output: {1, 2, 3, 0} reads as
    // 1.2.3.
    archive.versions = VersionInfo{{1, 2, 3, 0}, {4, 5, 6, 0}, -1};
    archive.dspFirmwareVX6 = std::vector<uint8_t>(77, 1);
    // The summary gives the size of a firmware image, here 77, instead of its bytes.
    archive.presets.push_back({3, makePreset()});
    archive.cabinets.push_back({1, *makePreset().cabinet});
    archive.amps.push_back({2, AmpModel{}});
    archive.amps.back().ampModel.info.name = "A/B";
    ASSERT_TRUE(writeArchiveFile(archive, folder.getChildFile("x.vxu")).ok);
    const auto json = inspectJson("x.vxu");
    EXPECT_EQ(json["kind"].toString(), "archive");
    EXPECT_EQ(json["versions"]["system"].toString(), "1.2.3");
    EXPECT_EQ(json["versions"]["dsp"].toString(), "4.5.6");
    EXPECT_TRUE(json["systemFirmware"].isVoid());
    EXPECT_TRUE(json["dsp"]["VX3"].isVoid());
    EXPECT_EQ(int(json["dsp"]["VX6"]), 77);
    EXPECT_EQ(int(json["presets"][0]["index"]), 3);
    EXPECT_TRUE(bool(json["presets"][0]["hasCabinet"]));
    EXPECT_EQ(json["cabinets"][0]["name"].toString(), "Greenback");
    EXPECT_EQ(json["amps"][0]["name"].toString(), "A/B");
    EXPECT_FALSE(bool(json["globals"]));
    EXPECT_EQ(run({"inspect", path("x.vxu")}), 0);
    EXPECT_NE(out.str().find("presets: 1"), std::string::npos);
}

TEST_F(FileCommandsTest, FailuresPrintTheReadersMessage)
{
    // The header names another kind than the extension and the segment breaks off after its start;
    // the expected message is the one about the segment.
    folder.getChildFile("bad.pre").replaceWithText("# File Type: Globals data\n\n# Data Segment 0 Start\n");
    folder.getChildFile("bad.vbu").replaceWithText("not a zip");
    folder.getChildFile("x.txt").replaceWithText("");
    const std::pair<const char*, const char*> cases[] = {
        {"bad.pre", "Reached end of file inside segment"},
        {"bad.vbu", "Not a valid backup file"},
        {"missing.cab", "Cannot open file"},
        {"x.txt", "Not a .pre"},
    };
    for (const auto& [name, message] : cases)
    {
        EXPECT_EQ(run({"inspect", path(name), "--json"}), 1);
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
        // Nothing may reach standard output on failure, so a script never receives half a
        // document.
        EXPECT_EQ(out.str(), "");
    }
}

TEST_F(FileCommandsTest, ImportImpulseWritesACabinetFileOnlyOnSuccess)
{
    const auto wav = threeSampleImpulseWav();
    ASSERT_TRUE(folder.getChildFile("Room Mic.wav").replaceWithData(wav.getData(), wav.getSize()));

    // Without --name the cabinet takes the file name less its extension.
    ASSERT_EQ(run({"import-ir", path("Room Mic.wav"), path("out.cab"), "--slot", "7"}), 0) << err.str();
    auto json = inspectJson("out.cab");
    EXPECT_EQ(int(json["index"]), 7);
    EXPECT_EQ(json["name"].toString(), "Room Mic");
    EXPECT_EQ(double(json["samples"][0]), 0.5);
    EXPECT_EQ(double(json["samples"][1025]), -0.25);
    EXPECT_EQ(double(json["samples"][3]), 0.0);

    ASSERT_EQ(run({"import-ir", path("Room Mic.wav"), path("named.cab"), "--name=A very long cabinet name"}), 0);
    json = inspectJson("named.cab");
    // The 24 characters given are cut to the first 15. Without --slot the index is 0.
    EXPECT_EQ(json["name"].toString(), "A very long cab");
    EXPECT_EQ(int(json["index"]), 0);

    // Failures leave the target as it was.
    folder.getChildFile("keep.cab").replaceWithText("previous");
    folder.getChildFile("noise.wav").replaceWithText("not audio");
    EXPECT_EQ(run({"import-ir", path("noise.wav"), path("keep.cab")}), 1);
    EXPECT_NE(err.str().find("Error loading impulse file"), std::string::npos);
    EXPECT_EQ(run({"import-ir", path("Room Mic.wav"), path("keep.cab"), "--slot", "32"}), 1);
    EXPECT_EQ(folder.getChildFile("keep.cab").loadFileAsString(), "previous");
    // The five are the two .wav files, out.cab, named.cab and keep.cab, so a temporary file left
    // by a failed import would be noticed.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), 5);
}

TEST(FileCommandsJson, FloatsAreShortAndExact)
{
    // 16777217 needs 25 bits and is stored as 16777216. The last two are the largest float and the
    // smallest one above zero.
    const float values[] = {0.0f, 0.1f, -1e-30f, 3.0f, 393216.0f, 1.0f / 3.0f, 16777217.0f, 3.4028235e38f, 1.4e-45f};
    for (float value : values)
    {
        const auto text = jsonFloat(value);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
        // Reading through double rounds twice, which can differ from reading a float directly, so
        // both ways are checked.
        EXPECT_EQ(float(std::strtod(text.c_str(), nullptr)), value) << text;
        // Room for a sign, nine digits, a point and a four-character exponent: 1 + 9 + 1 + 4 = 15.
        EXPECT_LE(text.size(), 15u) << text;
    }
    EXPECT_EQ(jsonFloat(0.1f), "0.1");
    EXPECT_EQ(jsonFloat(NAN), "null");
    // Each byte from 0x7f up becomes one escape, with upper-case hex digits where
    // JsonWriter::quote uses lower case.
    EXPECT_EQ(jsonByteString(std::string("a\\\x7f\xff", 4)), "\"a\\\\\\u007F\\u00FF\"");
}
} // namespace Velorix

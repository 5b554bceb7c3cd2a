/*
 * Runs the catalogue, layouts and params commands in-process and compares what they print with the
 * tables in memory. The fixture registers the commands on one application; runJson parses the
 * printed text back with JUCE, while runText returns it as it is. The JSON tests then walk the
 * parsed dump and its source table side by side, checking sizes before they index, so rows must be
 * printed in table order. The last test checks the plain listings by their line counts.
 */
#include "CatalogueCommands.h"

#include "BlockLayouts.h"
#include "CliApplication.h"
#include "ParameterCatalogue.h"
#include "VelorixParamMap.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <sstream>

namespace Velorix
{
namespace
{
// JUCE keeps properties in the order they were added, so comparing this list also checks the order
// in which the keys were printed. The value must be an object: getDynamicObject returns null for
// anything else.
std::vector<std::string> keysOf(const juce::var& object)
{
    std::vector<std::string> keys;
    for (const auto& property : object.getDynamicObject()->getProperties())
        keys.push_back(property.name.toString().toStdString());
    return keys;
}

// A null label becomes a void var, which is also what JUCE's parser makes of a JSON null, so the
// two compare equal and stay distinct from an empty string.
juce::var nullableString(const char* text)
{
    return text == nullptr ? juce::var() : juce::var(juce::String::fromUTF8(text));
}

class CatalogueCommandsTest : public testing::Test
{
protected:
    CatalogueCommandsTest() { registerCatalogueCommands(application); }

    // Runs a command line in-process and parses what it printed.
    juce::var runJson(std::vector<std::string> arguments)
    {
        std::ostringstream out;
        std::ostringstream err;
        // EXPECT is used because GoogleTest's ASSERT macros can only return from a void function.
        // After a failure the test gets whatever was parsed, and the caller's own check for an
        // array or object stops it.
        EXPECT_EQ(application.run(arguments, out, err), 0);
        EXPECT_TRUE(err.str().empty()) << err.str();
        juce::var parsed;
        // The text is decoded as UTF-8 explicitly, since constructing a juce::String from a plain
        // char pointer expects ASCII.
        const juce::Result result = juce::JSON::parse(juce::String::fromUTF8(out.str().c_str()), parsed);
        EXPECT_TRUE(result.wasOk()) << result.getErrorMessage();
        return parsed;
    }

    // Checks the exit code only; text on the error stream is not looked at here.
    std::string runText(std::vector<std::string> arguments)
    {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(application.run(arguments, out, err), 0);
        return out.str();
    }

    CliApplication application{"velorix-cli"};
};

TEST_F(CatalogueCommandsTest, CatalogueDumpHoldsEveryRowExactly)
{
    const juce::var dump = runJson({"catalogue", "--json"});
    ASSERT_TRUE(dump.isArray());
    const auto& rows = ParameterCatalogue::rows();
    // Must stop the test on a mismatch, because the loop below uses the dump's index to read the
    // table's rows.
    ASSERT_EQ(size_t(dump.size()), rows.size());
    // Looking up a missing key gives a void var that converts to 0, so a dropped key could pass
    // for a field that is 0. Comparing the key list of the first entry catches that.
    EXPECT_EQ(keysOf(dump[0]), (std::vector<std::string>{"id", "slot", "shortId", "name", "kind", "minimum", "maximum",
                                                         "default", "choices", "style", "unit", "block", "scope",
                                                         "decimals", "scale", "step", "position"}));

    for (int i = 0; i < dump.size(); ++i)
    {
        const CatalogueRow& row = rows[size_t(i)];
        const juce::var& entry = dump[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(int(entry["id"]), row.id);
        EXPECT_EQ(int(entry["slot"]), row.slot);
        EXPECT_EQ(int(entry["shortId"]), row.shortId);
        EXPECT_EQ(entry["name"].toString().toStdString(), row.name);
        EXPECT_EQ(int(entry["kind"]), row.valueKind);
        // Exact comparison of doubles: the JSON has to print enough digits for each number to read
        // back as the same value.
        EXPECT_EQ(double(entry["minimum"]), row.minimum);
        EXPECT_EQ(double(entry["maximum"]), row.maximum);
        EXPECT_EQ(double(entry["default"]), row.defaultValue);
        EXPECT_EQ(double(entry["scale"]), row.scale);
        EXPECT_EQ(double(entry["step"]), row.step);
        EXPECT_EQ(int(entry["position"]), row.position);
        EXPECT_EQ(int(entry["style"]), row.style);
        EXPECT_EQ(int(entry["unit"]), row.unit);
        EXPECT_EQ(int(entry["block"]), row.block);
        EXPECT_EQ(int(entry["scope"]), row.scope);
        EXPECT_EQ(int(entry["decimals"]), row.decimals);
        // A row without choices is printed as null and not as an empty array.
        if (row.choices.empty())
            EXPECT_TRUE(entry["choices"].isVoid());
        else
        {
            ASSERT_EQ(entry["choices"].size(), row.choices.count);
            for (int k = 0; k < row.choices.count; ++k)
                EXPECT_EQ(entry["choices"][k].toString().toStdString(), row.choices.labels[k]);
        }
    }
}

TEST_F(CatalogueCommandsTest, LayoutsDumpHoldsEveryGroupAndRow)
{
    const juce::var dump = runJson({"layouts", "--json"});
    ASSERT_TRUE(dump.isObject());
    std::vector<std::string> expectedKeys;
    for (const int32_t block : blockTypesWithLayout())
        expectedKeys.push_back(std::to_string(block));
    // The dump is an object keyed by block number as text, in the order blockTypesWithLayout
    // gives.
    EXPECT_EQ(keysOf(dump), expectedKeys);

    for (const int32_t block : blockTypesWithLayout())
    {
        SCOPED_TRACE(block);
        // An integer in brackets would be taken as an array index; the Identifier makes this a
        // lookup by property name.
        const juce::var& groups = dump[juce::Identifier(juce::String(block))];
        // Dereferenced without a check because the block comes from the list of those that have a
        // layout.
        const BlockLayout& layout = *blockLayout(block);
        ASSERT_EQ(size_t(groups.size()), layout.groups.size());
        for (int g = 0; g < groups.size(); ++g)
        {
            const LayoutGroup& group = layout.groups[size_t(g)];
            ASSERT_EQ(size_t(groups[g].size()), group.size());
            for (int r = 0; r < groups[g].size(); ++r)
            {
                const juce::var& row = groups[g][r];
                // A row is an array of exactly three values: kind, parameter id and label, in that
                // order.
                ASSERT_EQ(row.size(), 3);
                EXPECT_EQ(int(row[0]), group[size_t(r)].kind);
                EXPECT_EQ(int(row[1]), group[size_t(r)].paramId);
                EXPECT_EQ(row[2], nullableString(group[size_t(r)].label));
            }
        }
    }
    // Reads block 14, third group, third row, and then the label at index 2. The fixed place makes
    // sure that at least one null label is really covered, whatever the loop above compares.
    EXPECT_TRUE(dump["14"][2][2][2].isVoid()); // the volume pedal's empty place
}

TEST_F(CatalogueCommandsTest, ParamsDumpHoldsTheMapAsBuilt)
{
    const juce::var dump = runJson({"params", "--json"});
    ASSERT_TRUE(dump.isArray());
    const VelorixParamMap map;
    ASSERT_EQ(size_t(dump.size()), map.allInfos().size());
    // The order differs from the catalogue dump: block and scope come before name, and choices
    // come last.
    EXPECT_EQ(keysOf(dump[0]), (std::vector<std::string>{"id", "slot", "shortId", "block", "scope", "name", "kind",
                                                         "minimum", "maximum", "default", "position", "decimals",
                                                         "scale", "step", "style", "unit", "choices"}));

    int i = 0;
    // The dump has no keys by id, so entries are matched by position: they must come in the order
    // in which the map iterates.
    for (const auto& [id, info] : map.allInfos())
    {
        const juce::var& entry = dump[i++];
        SCOPED_TRACE(id);
        EXPECT_EQ(int(entry["id"]), id);
        EXPECT_EQ(int(entry["slot"]), info.slot);
        EXPECT_EQ(int(entry["block"]), info.block);
        EXPECT_EQ(int(entry["scope"]), info.scope);
        EXPECT_EQ(entry["name"].toString().toStdString(), info.name);
        EXPECT_EQ(int(entry["kind"]), info.kind);
        EXPECT_EQ(double(entry["minimum"]), info.minimum.value);
        EXPECT_EQ(double(entry["maximum"]), info.maximum.value);
        EXPECT_EQ(double(entry["default"]), info.defaultValue.value);
        EXPECT_EQ(double(entry["step"]), info.step);
        EXPECT_EQ(double(entry["scale"]), info.scale);
        EXPECT_EQ(int(entry["position"]), info.position);
        // A void var also has size 0, so for a parameter without choices this accepts null as well
        // as an empty array.
        ASSERT_EQ(size_t(entry["choices"].size()), info.choices.size());
        for (size_t k = 0; k < info.choices.size(); ++k)
        {
            // Here a choice is a pair of label and value, where the catalogue dump has the bare
            // label.
            const juce::var& choice = entry["choices"][int(k)];
            EXPECT_EQ(choice[0].toString().toStdString(), info.choices[k].label);
            EXPECT_EQ(double(choice[1]), info.choices[k].value.value);
        }
    }
}

TEST_F(CatalogueCommandsTest, ListingsShowOneLinePerEntry)
{
    // Counts line feeds, so the last line of a listing has to end with one to be included.
    const auto lineCount = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    // The totals are written out instead of being read from the tables, so adding or removing an
    // entry means changing them here. The first number of each sum is for the lines that are not
    // entries.
    EXPECT_EQ(lineCount(runText({"catalogue"})), 1 + 387);
    EXPECT_EQ(lineCount(runText({"params"})), 1 + 370);
    EXPECT_EQ(lineCount(runText({"layouts"})), 20 + 244);
    EXPECT_NE(runText({"catalogue"}).find("-12..12 dB"), std::string::npos);
}
} // namespace
} // namespace Velorix

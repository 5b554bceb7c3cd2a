/*
 * Checks the JSON writer from small to large: the text of single numbers, the quoting of single
 * strings, then whole documents built by chained calls. Numbers have to read back bit for bit, and
 * strings have to give valid JSON even when their bytes are not UTF-8. Documents are read from the
 * stream handed to the writer; their layout is compared character by character, and the larger one
 * is also parsed by JUCE.
 */
#include "JsonWriter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

namespace Velorix
{
namespace
{
// Compares bytes because == takes 0.0 and -0.0 as equal, which would hide a lost sign.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(JsonWriterTest, NumbersReadBackToTheSameDouble)
{
    // Sums and products such as 0.2 + 0.1 land beside the short decimal and need 17 digits:
    // 0.30000000000000004. 9007199254740993 is 2^53 + 1, which a double stores as
    // 9007199254740992.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             0.2 + 0.1,
                             1.0 / 3.0,
                             0.7071,
                             5e-05,
                             0.001 * 20,
                             20000 * 0.001,
                             0.425 * 1000,
                             4294967295.0,
                             1e300,
                             -1e-300,
                             DBL_MIN,
                             DBL_TRUE_MIN,
                             DBL_MAX,
                             9007199254740993.0,
                             123456.789,
                             2.5e-8,
                             -120.0,
                             0.031 * 100};
    for (const double value : values)
    {
        const std::string text = JsonWriter::formatNumber(value);
        SCOPED_TRACE(text);
        EXPECT_TRUE(sameBits(std::strtod(text.c_str(), nullptr), value));
        // The longest case has a sign, 17 digits, a point and an exponent such as e-308: 1 + 17 +
        // 1 + 5 = 24.
        EXPECT_LE(text.size(), 24u);
    }
    // Short forms where they suffice.
    EXPECT_EQ(JsonWriter::formatNumber(0.1), "0.1");
    // Whole numbers like this stay in plain digits, not 2e+04.
    EXPECT_EQ(JsonWriter::formatNumber(20000), "20000");
    EXPECT_EQ(JsonWriter::formatNumber(4294967295.0), "4294967295");
    EXPECT_EQ(JsonWriter::formatNumber(5e-05), "5e-05");
    EXPECT_EQ(JsonWriter::formatNumber(-1.5), "-1.5");
}

TEST(JsonWriterTest, NonFiniteNumbersBecomeNull)
{
    std::ostringstream out;
    JsonWriter json(out);
    json.beginArray()
        .number(std::numeric_limits<double>::infinity())
        .number(-std::numeric_limits<double>::infinity())
        .number(std::nan(""))
        .endArray();
    // JSON has no infinity or NaN. The text ends without a line break because finish() was not
    // called.
    EXPECT_EQ(out.str(), "[\n  null,\n  null,\n  null\n]");
}

TEST(JsonWriterTest, QuotesEveryKindOfText)
{
    const std::pair<std::string, std::string> cases[] = {
        {"  BYPASSED", "\"  BYPASSED\""},
        {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
        {"a\nb\tc\x01\x7f", "\"a\\nb\\tc\\u0001\\u007f\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},            // valid UTF-8 passes through
        {"caf\xe9", "\"caf\\u00e9\""},                 // a Latin-1 byte
        {"\xc3", "\"\\u00c3\""},                       // cut-off sequence
        {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""}, // an encoded surrogate is not UTF-8
        {std::string("a\0b", 3), "\"a\\u0000b\""},
    };
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(JsonWriter::quote(text), quoted);
}

TEST(JsonWriterTest, WritesDocumentsThatParse)
{
    std::ostringstream out;
    // With 2, the outer object and the array in it put each item on its own line, while containers
    // nested deeper stay on one line, and so do empty ones.
    JsonWriter json(out, 2);
    json.beginObject();
    json.key("empty").beginArray().endArray();
    json.key("rows").beginArray();
    json.beginArray().integer(-3).number(0.5).stringOrNull(nullptr).boolean(true).endArray();
    json.beginObject().key("name").string("x\"y").endObject();
    json.endArray();
    json.key("emptyObject").beginObject().endObject();
    json.endObject().finish();

    EXPECT_EQ(out.str(), "{\n"
                         "  \"empty\": [],\n"
                         "  \"rows\": [\n"
                         "    [-3, 0.5, null, true],\n"
                         "    {\"name\": \"x\\\"y\"}\n"
                         "  ],\n"
                         "  \"emptyObject\": {}\n"
                         "}\n");

    // The exact text above fixes the layout; parsing it shows that an independent reader accepts
    // it and finds the same values.
    juce::var parsed;
    ASSERT_TRUE(juce::JSON::parse(out.str(), parsed).wasOk());
    EXPECT_EQ(parsed["rows"][0][0], juce::var(-3));
    EXPECT_EQ(parsed["rows"][1]["name"].toString(), "x\"y");
}
} // namespace
} // namespace Velorix

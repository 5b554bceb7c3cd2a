#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Velorix
{
// Writes one JSON document to a stream, value by value. Numbers are written
// in the shortest form that reads back to the same double; text is written
// as UTF-8, with bytes that are not valid UTF-8 taken as Latin-1.
//
// Containers nested no deeper than `lineBreakDepth` put each element on its
// own line, indented by two spaces a level; deeper ones stay on one line.
//
//     JsonWriter json(out);
//     json.beginObject().key("id").integer(3).key("name").string("Gain").endObject().finish();
class JsonWriter
{
public:
    explicit JsonWriter(std::ostream& out, int lineBreakDepth = 1);

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();

    // The name of the next member of the current object.
    JsonWriter& key(std::string_view name);

    JsonWriter& string(std::string_view text);
    JsonWriter& stringOrNull(const char* text); // null for a null pointer
    JsonWriter& number(double value);           // null for NaN and infinities
    JsonWriter& integer(int64_t value);
    JsonWriter& boolean(bool value);
    JsonWriter& null();

    // Ends the document with a line break.
    void finish();

    // The shortest decimal text that reads back (strtod) to `value`;
    // integral values below 2^53 are written without exponent or point.
    static std::string formatNumber(double value);

    // `text` as a quoted JSON string.
    static std::string quote(std::string_view text);

private:
    void beforeValue();
    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);

    struct Level
    {
        int count = 0;
        bool breaksLines = false;
    };

    std::ostream& out;
    int lineBreakDepth;
    std::vector<Level> levels;
    bool afterKey = false;
};
} // namespace Velorix

/*
 * Emits JSON straight to a stream, remembering just a stack of open containers and one flag.
 * Values, keys and opening brackets first pass through beforeValue(), which writes the comma, line
 * break and indentation due at that point. key() then sets the flag, so the value after it follows
 * the colon directly. Opening a container pushes a level and closing pops it, so the caller has to
 * pair these calls and give each key a value.
 */
#include "JsonWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace Velorix
{
namespace
{
// Length of the valid UTF-8 sequence at `text[i]`, or 0 when the bytes
// there are not one.
size_t utf8SequenceLength(std::string_view text, size_t i)
{
    const auto lead = uint8_t(text[i]);
    size_t length = 0;
    uint32_t codePoint = 0;
    // C0 and C1 could only begin overlong two-byte forms, and F5 upward would exceed U+10FFFF, so
    // none of them counts as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        codePoint = lead & 0x1Fu;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        codePoint = lead & 0x0Fu;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        codePoint = lead & 0x07u;
    }
    else
        return 0;

    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
    {
        const auto next = uint8_t(text[i + k]);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // Indexed by length, to refuse overlong forms: E0 80 80 has three bytes but decodes to 0,
    // below the 0x800 such a sequence must reach.
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

void appendEscaped(std::string& result, uint32_t codePoint)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(codePoint));
    result += escaped;
}
} // namespace

JsonWriter::JsonWriter(std::ostream& stream, int breakDepth) : out(stream), lineBreakDepth(breakDepth) {}

JsonWriter& JsonWriter::beginObject()
{
    return open('{');
}

JsonWriter& JsonWriter::endObject()
{
    return close('}');
}

JsonWriter& JsonWriter::beginArray()
{
    return open('[');
}

JsonWriter& JsonWriter::endArray()
{
    return close(']');
}

JsonWriter& JsonWriter::key(std::string_view name)
{
    // The key takes the member's comma, indentation and count; its value then adds none of them.
    beforeValue();
    out << quote(name) << ": ";
    afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text)
{
    beforeValue();
    out << quote(text);
    return *this;
}

JsonWriter& JsonWriter::stringOrNull(const char* text)
{
    return text == nullptr ? null() : string(text);
}

JsonWriter& JsonWriter::number(double value)
{
    if (!std::isfinite(value))
        return null();
    beforeValue();
    out << formatNumber(value);
    return *this;
}

JsonWriter& JsonWriter::integer(int64_t value)
{
    beforeValue();
    out << value;
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value)
{
    beforeValue();
    out << (value ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::null()
{
    beforeValue();
    out << "null";
    return *this;
}

void JsonWriter::finish()
{
    out << "\n";
}

void JsonWriter::beforeValue()
{
    if (afterKey)
    {
        afterKey = false;
        return;
    }
    if (levels.empty())
        return;

    Level& level = levels.back();
    if (level.count++ > 0)
        out << (level.breaksLines ? "," : ", ");
    if (level.breaksLines)
        out << "\n" << std::string(2 * levels.size(), ' ');
}

JsonWriter& JsonWriter::open(char bracket)
{
    beforeValue();
    out << bracket;
    // The depth is taken before the push: with a lineBreakDepth of 1 the outermost container
    // breaks lines (0 < 1) and one inside it does not (1 < 1).
    levels.push_back({0, int(levels.size()) < lineBreakDepth});
    return *this;
}

JsonWriter& JsonWriter::close(char bracket)
{
    // Needs an open container. Popping before the indentation is written puts the bracket level
    // with the line that opened the container; an empty one closes at once, as in {}.
    const Level level = levels.back();
    levels.pop_back();
    if (level.breaksLines && level.count > 0)
        out << "\n" << std::string(2 * levels.size(), ' ');
    out << bracket;
    return *this;
}

std::string JsonWriter::formatNumber(double value)
{
    char text[32];
    // Without this branch 100000 would come out of the loop below as 1e+05.
    if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0)
    {
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    // 0.1 stops at one digit, 0.25 at two; 17 digits are enough for any finite double.
    for (int precision = 1; precision <= 17; ++precision)
    {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    return text;
}

std::string JsonWriter::quote(std::string_view text)
{
    std::string result = "\"";
    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto byte = uint8_t(text[i]);
        if (byte == '"' || byte == '\\')
        {
            result += '\\';
            result += char(byte);
        }
        else if (byte == '\n')
            result += "\\n";
        else if (byte == '\t')
            result += "\\t";
        else if (byte < 0x20 || byte == 0x7F)
            appendEscaped(result, byte);
        else if (byte < 0x80)
            result += char(byte);
        else if (const size_t length = utf8SequenceLength(text, i); length > 0)
        {
            result.append(text.substr(i, length));
            // The loop's own ++i steps past the last byte of the sequence.
            i += length - 1;
        }
        else
            appendEscaped(result, byte); // a Latin-1 byte
    }
    return result + "\"";
}
} // namespace Velorix

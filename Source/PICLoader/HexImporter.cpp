/*
 * Turns Intel HEX text into single bytes with absolute addresses. import cuts the text into lines
 * and passes each to processLine, which checks length, digits and checksum before a byte reaches
 * the sink. A State object carries the address base, the end flag and the note that a byte was
 * taken from line to line, so records must be processed in text order.
 */
#include "HexImporter.h"

#include "Logging.h"

namespace Velorix::PICLoader
{
namespace
{
enum RecordType : uint8_t
{
    DataRecord = 0,
    EndOfFileRecord = 1,
    SegmentAddressRecord = 2,
    LinearAddressRecord = 4
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The value of `digits` hexadecimal characters at `pos`; false on any other
// character.
bool hexField(const std::string& line, size_t pos, size_t digits, uint32_t& value)
{
    value = 0;
    for (size_t i = 0; i < digits; ++i)
    {
        const int digit = hexDigit(line[pos + i]);
        if (digit < 0)
            return false;
        value = (value << 4) | uint32_t(digit);
    }
    return true;
}

bool formatError(const std::string& line)
{
    log(Debug, "Invalid HEX line: '%.64s'", line.c_str());
    return false;
}
} // namespace

HexImporter::Outcome HexImporter::import(const uint8_t* text, size_t size, const ByteSink& sink)
{
    State state;
    std::string line;
    for (size_t i = 0; i <= size && !state.ended; ++i)
    {
        // The loop runs one step past the text to close a last line without LF; testing i == size
        // first keeps text[i] from being read there.
        const bool lineEnds = i == size || text[i] == '\n';
        if (!lineEnds)
        {
            if (text[i] != '\r')
                line.push_back(char(text[i]));
            continue;
        }
        // The end of the text after a final LF is no line of its own; a last
        // line without LF is processed like any other.
        if (i == size && line.empty())
            break;
        if (!processLine(line, state, sink))
            return FormatError;
        line.clear();
    }
    return state.stored ? Imported : NothingStored;
}

bool HexImporter::processLine(const std::string& line, State& state, const ByteSink& sink)
{
    // The shortest record has 11 characters: the colon, two count, four address, two type and two
    // checksum digits. hexField does no bounds check, so this must come first.
    if (line.size() <= 10 || line[0] != ':')
        return formatError(line);
    uint32_t count = 0, address = 0, type = 0;
    if (!hexField(line, 1, 2, count) || !hexField(line, 3, 4, address) || !hexField(line, 7, 2, type))
        return formatError(line);
    // Each data byte adds two digits, so a count of 16 needs at least 43 characters. Characters
    // beyond the checksum are ignored.
    if (line.size() < 11 + 2 * size_t(count))
        return formatError(line);
    uint32_t sum = count + (address >> 8) + (address & 0xFF) + type;
    std::vector<uint8_t> data(count);
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t byte = 0;
        if (!hexField(line, 9 + 2 * i, 2, byte))
            return formatError(line);
        data[i] = uint8_t(byte);
        sum += byte;
    }
    uint32_t checksum = 0;
    // The checksum is the two's complement of the sum's low byte: for ":00000001FF" the sum is 1
    // and 0x100 - 1 gives 0xFF. The outer mask turns 0x100 into 0 when the low byte is 0.
    if (!hexField(line, 9 + 2 * size_t(count), 2, checksum) || ((0x100 - (sum & 0xFF)) & 0xFF) != checksum)
        return formatError(line);

    switch (type)
    {
    case DataRecord:
        for (size_t i = 0; i < count; ++i)
            if (sink(state.base + address + i, data[i]))
                state.stored = true;
        break;
    case EndOfFileRecord:
        state.ended = true;
        break;
    case SegmentAddressRecord:
    case LinearAddressRecord:
        // The new base is the record's 16-bit value.
        if (count < 2)
            return formatError(line);
        // The new base replaces the old one: value 0x1000 gives 0x10000 as a segment and
        // 0x10000000 as a linear address.
        state.base = uint64_t((uint32_t(data[0]) << 8) | data[1]) << (type == SegmentAddressRecord ? 4 : 16);
        break;
    default:
        break;
    }
    return true;
}
} // namespace Velorix::PICLoader

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Velorix::PICLoader
{
// Reads Intel HEX text (records "type" 0 data, 1 end of file, 2 extended
// segment address, 4 extended linear address; other types are skipped).
// Lines end at LF, CRs are ignored, and a last line without LF counts like
// any other.
class HexImporter
{
public:
    enum Outcome : int
    {
        Imported = 0,
        NothingStored = 2,
        FormatError = 3
    };

    // Gets every data byte with its absolute HEX address; returns whether a
    // memory took the byte.
    using ByteSink = std::function<bool(uint64_t hexAddress, uint8_t value)>;

    // Parses `text` up to its end-of-file record (or its end), handing data
    // bytes to `sink`. Imported when at least one byte was taken, else
    // NothingStored; FormatError at the first malformed line (bytes of the
    // lines before it have then been handed out).
    static Outcome import(const uint8_t* text, size_t size, const ByteSink& sink);
    static Outcome import(const std::vector<uint8_t>& text, const ByteSink& sink)
    {
        return import(text.data(), text.size(), sink);
    }

private:
    struct State
    {
        uint64_t base = 0;
        bool stored = false;
        bool ended = false;
    };

    static bool processLine(const std::string& line, State& state, const ByteSink& sink);
};
} // namespace Velorix::PICLoader

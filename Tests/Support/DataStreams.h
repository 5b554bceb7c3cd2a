/*
 * Lets data-file readers and writers work on memory instead of files: a string becomes an input
 * stream, and what a writer puts out comes back as a string.
 */
#pragma once

#include "IOUtils.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>

namespace VelorixTest
{
// A data-file reader's input held in memory.
class TextSource
{
public:
    // The stream takes its own copy of the bytes, so `text` may be a temporary.
    explicit TextSource(const std::string& text) : stream(text.data(), text.size(), true), in(stream) {}
    Velorix::IInputStream& get() { return in; }

private:
    juce::MemoryInputStream stream;
    Velorix::InStreamWrapper in;
};

// Runs a writer into memory and returns what it wrote.
inline std::string writtenText(const std::function<Velorix::Result(Velorix::IOutputStream&)>& write,
                               Velorix::Result* result = nullptr)
{
    juce::MemoryOutputStream buffer;
    Velorix::OutStreamWrapper out(buffer);
    auto outcome = write(out);
    if (result != nullptr)
        *result = outcome;
    // Passing the size keeps any zero bytes in the output.
    return std::string(static_cast<const char*>(buffer.getData()), buffer.getDataSize());
}

inline std::string messageOf(const Velorix::Result& result)
{
    return result.ok ? std::string("ok") : std::string(result.message);
}
} // namespace VelorixTest

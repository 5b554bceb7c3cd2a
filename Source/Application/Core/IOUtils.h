#pragma once

#include "Result.h"

#include <cstddef>
#include <functional>

namespace juce
{
class File;
class InputStream;
class OutputStream;
} // namespace juce

namespace Velorix
{
// A source of bytes for the data-file readers.
class IInputStream
{
public:
    virtual ~IInputStream() = default;
    // Reads up to `count` bytes; `bytesRead` is 0 at the end of the stream.
    virtual Result read(void* buffer, size_t count, size_t& bytesRead) = 0;
    // True when no byte is left.
    virtual bool isExhausted() = 0;
};

// A sink of bytes for the data-file writers.
class IOutputStream
{
public:
    virtual ~IOutputStream() = default;
    virtual Result write(const void* bytes, size_t count) = 0;
};

// Reads from a JUCE input stream the caller keeps alive and owns.
class InStreamWrapper : public IInputStream
{
public:
    explicit InStreamWrapper(juce::InputStream& source) : stream(source) {}

    // Fails with "Stream read failed" when the JUCE stream reports an error.
    Result read(void* buffer, size_t count, size_t& bytesRead) override;
    bool isExhausted() override;

private:
    juce::InputStream& stream;
};

// Writes to a JUCE output stream the caller keeps alive and owns. Always
// succeeds: whoever opened the JUCE stream checks its status afterwards.
class OutStreamWrapper : public IOutputStream
{
public:
    explicit OutStreamWrapper(juce::OutputStream& target) : stream(target) {}

    Result write(const void* bytes, size_t count) override;

private:
    juce::OutputStream& stream;
};

// Opens `file` and runs a data-file reader on it; `cannotOpen` is the
// failure when the file cannot be opened.
Result readFileData(const juce::File& file, const std::function<Result(IInputStream&)>& read,
                    const char* cannotOpen = "The file cannot be opened");
} // namespace Velorix

#pragma once

// Shared by the fuzz targets: the input as a stream or a file, and checks
// that stop the run with a message when what must hold does not.

#include "IOUtils.h"
#include "Logging.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define FUZZ_CHECK(condition)                                                                                      \
    do                                                                                                             \
    {                                                                                                              \
        if (!(condition))                                                                                          \
        {                                                                                                          \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                    \
            std::abort();                                                                                          \
        }                                                                                                          \
    } while (false)

namespace Velorix::Fuzz
{
// The fuzzer's input as a stream, handed out in pieces of varying size as
// a file or zip entry would be.
class MemoryInput : public IInputStream
{
public:
    MemoryInput(const uint8_t* bytes, size_t length) : data(bytes), size(length) {}

    Result read(void* buffer, size_t count, size_t& bytesRead) override
    {
        bytesRead = std::min(count, size - position);
        if (bytesRead > 0)
            std::memcpy(buffer, data + position, bytesRead);
        position += bytesRead;
        return Result::success();
    }
    bool isExhausted() override { return position >= size; }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

// One file per process, rewritten with each input, for the readers that
// take a path. Kept in /dev/shm when there is one.
class InputFile
{
public:
    explicit InputFile(const char* extension)
    {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        path = std::string(folder) + "/velorix-fuzz-" + std::to_string(getpid()) + extension;
    }
    ~InputFile() { std::remove(path.c_str()); }

    const std::string& write(const uint8_t* bytes, size_t length)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        FUZZ_CHECK(file != nullptr);
        FUZZ_CHECK(length == 0 || std::fwrite(bytes, 1, length, file) == length);
        std::fclose(file);
        return path;
    }

private:
    std::string path;
};

template <typename Container> bool allFinite(const Container& values)
{
    return std::all_of(std::begin(values), std::end(values), [](auto v) { return std::isfinite(double(v)); });
}
} // namespace Velorix::Fuzz

// Every target starts with the log silenced: the readers log each failure,
// and writing millions of lines would only slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Velorix::setLogSink([](void*, const char*) {}, nullptr);
    return 0;
}

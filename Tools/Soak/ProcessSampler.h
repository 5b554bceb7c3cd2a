#pragma once

#include <cstdint>
#include <string>

namespace Velorix
{
// What the process holds at one moment, from /proc/self: resident memory,
// open file descriptors and threads.
struct ProcessSample
{
    int64_t residentKb = 0;
    int openFiles = 0;
    int threads = 0;
};

class ProcessSampler
{
public:
    static ProcessSample sample();

private:
    // A "Name:  value" line of /proc/self/status, or -1.
    static int64_t statusField(const std::string& status, const char* name);
    static int countOpenFiles();
};
} // namespace Velorix

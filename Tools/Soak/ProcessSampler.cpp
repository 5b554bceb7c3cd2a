/*
 * Takes a snapshot of the running process from Linux's /proc/self, combining fields of the status
 * text with a count of the descriptor folder. A value that cannot be read becomes -1.
 */
#include "ProcessSampler.h"

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Velorix
{
ProcessSample ProcessSampler::sample()
{
    std::ifstream file("/proc/self/status");
    std::stringstream text;
    text << file.rdbuf();
    const std::string status = text.str();
    ProcessSample sample;
    sample.residentKb = statusField(status, "VmRSS:");
    sample.threads = int(statusField(status, "Threads:"));
    sample.openFiles = countOpenFiles();
    return sample;
}

int64_t ProcessSampler::statusField(const std::string& status, const char* name)
{
    const auto at = status.find(name);
    if (at == std::string::npos)
        return -1;
    // strtoll skips the blanks and stops at the unit, so "VmRSS:   5120 kB" gives 5120.
    return std::strtoll(status.c_str() + at + std::char_traits<char>::length(name), nullptr, 10);
}

int ProcessSampler::countOpenFiles()
{
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return -1;
    // Names starting with a dot are the folder's "." and "..", not descriptors.
    int count = 0;
    while (const dirent* entry = readdir(folder))
        count += entry->d_name[0] != '.' ? 1 : 0;
    closedir(folder);
    // The listing's own descriptor.
    return count - 1;
}
} // namespace Velorix

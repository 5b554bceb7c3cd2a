#pragma once

#include <cstdio>
#include <random>
#include <string>

namespace Velorix
{
// "control.port" in a virtual unit's state folder, where the control
// channel of a Windows program listens: one line "PORT KEY", the loopback
// TCP port and the key a client sends before its command.
struct ControlPortFile
{
    unsigned port = 0;
    std::string key;

    // 32 hexadecimal digits from the system's random source.
    static std::string newKey()
    {
        std::random_device source;
        std::string key;
        for (int i = 0; i < 32; ++i)
            key.push_back("0123456789abcdef"[source() % 16]);
        return key;
    }

    static bool read(const std::string& path, ControlPortFile& file)
    {
        std::FILE* in = std::fopen(path.c_str(), "r");
        if (in == nullptr)
            return false;
        char key[65] = {};
        const bool ok = std::fscanf(in, "%u %64s", &file.port, key) == 2 && file.port > 0 && file.port < 65536;
        std::fclose(in);
        file.key = key;
        return ok;
    }

    bool write(const std::string& path) const
    {
        std::FILE* out = std::fopen(path.c_str(), "w");
        if (out == nullptr)
            return false;
        const bool ok = std::fprintf(out, "%u %s\n", port, key.c_str()) > 0;
        return std::fclose(out) == 0 && ok;
    }
};
} // namespace Velorix

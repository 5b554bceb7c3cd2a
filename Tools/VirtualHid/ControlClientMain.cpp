// velorix-virtual-unit FOLDER COMMAND [ARGUMENT]
// Sends one command to the virtual unit served from FOLDER by a running
// program (see VirtualHidLibrary.cpp) and prints its answer. Exit status 0
// when the unit answered "ok", 1 on an error answer, 2 when unreachable.

#include "VirtualUnitControlServer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s FOLDER plug|unplug|bootloader|normal|state|preset N|param ID [PRESET]|global ID VALUE|cabinet N|current|help\n", argv[0]);
        return 2;
    }
    std::string line = argv[2];
    for (int i = 3; i < argc; ++i)
        line += std::string(" ") + argv[i];
    line += "\n";

    const std::string path = Velorix::VirtualUnitControlServer::socketPathIn(argv[1]);
    sockaddr_un address;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
    {
        std::fprintf(stderr, "socket path too long: %s\n", path.c_str());
        return 2;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int connection = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (connection < 0 || ::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        std::fprintf(stderr, "no program is serving the virtual unit in %s\n", argv[1]);
        return 2;
    }
    if (::write(connection, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return 2;
    std::string reply;
    char buffer[256];
    ssize_t count = 0;
    while ((count = ::read(connection, buffer, sizeof buffer)) > 0)
        reply.append(buffer, static_cast<size_t>(count));
    ::close(connection);
    std::fputs(reply.c_str(), stdout);
    return reply.rfind("ok", 0) == 0 ? 0 : 1;
}

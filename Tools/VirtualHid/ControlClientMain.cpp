// velorix-virtual-unit FOLDER COMMAND [ARGUMENT]
// Sends one command to the virtual unit served from FOLDER by a running
// program (see VirtualHidLibrary.cpp) and prints its answer. Exit status 0
// when the unit answered "ok", 1 on an error answer, 2 when unreachable.
// A Linux program serves the unit on the Unix socket FOLDER/control; a
// Windows program (also one running under Wine) on the loopback TCP port
// named in FOLDER/control.port, with that file's key sent first.

#include "ControlPortFile.h"
#include "VirtualUnitControlServer.h"

#ifdef _WIN32
 #include <winsock2.h>
 #include <ws2tcpip.h>
#else
 #include <arpa/inet.h>
 #include <netinet/in.h>
 #include <sys/socket.h>
 #include <sys/un.h>
 #include <unistd.h>
#endif

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
#ifdef _WIN32
using Socket = SOCKET;
const Socket noSocket = INVALID_SOCKET;
void closeSocket(Socket socket) { closesocket(socket); }
#else
using Socket = int;
const Socket noSocket = -1;
void closeSocket(Socket socket) { ::close(socket); }
#endif

// A stream socket of the address's family connected to it, or none.
template <typename Address>
Socket connectTo(const Address& address)
{
    const Socket connection = ::socket(reinterpret_cast<const sockaddr&>(address).sa_family, SOCK_STREAM, 0);
    if (connection == noSocket)
        return noSocket;
    if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        closeSocket(connection);
        return noSocket;
    }
    return connection;
}

#ifndef _WIN32
Socket connectUnixSocket(const std::string& path)
{
    sockaddr_un address;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return noSocket;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return connectTo(address);
}
#endif

Socket connectLoopback(unsigned port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<unsigned short>(port));
    return connectTo(address);
}

bool sendAll(Socket connection, const std::string& text)
{
    return ::send(connection, text.data(), static_cast<int>(text.size()), 0) == static_cast<int>(text.size());
}

// Connects to the unit served from `folder` and sends the command line.
Socket sendCommand(const std::string& folder, const std::string& line)
{
#ifndef _WIN32
    const Socket local = connectUnixSocket(Velorix::VirtualUnitControlServer::socketPathIn(folder));
    if (local != noSocket)
    {
        if (sendAll(local, line))
            return local;
        closeSocket(local);
        return noSocket;
    }
#endif
    Velorix::ControlPortFile portFile;
    if (!Velorix::ControlPortFile::read(Velorix::VirtualUnitControlServer::portFileIn(folder), portFile))
        return noSocket;
    const Socket remote = connectLoopback(portFile.port);
    if (remote == noSocket)
        return noSocket;
    if (sendAll(remote, portFile.key + "\n" + line))
        return remote;
    closeSocket(remote);
    return noSocket;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s FOLDER plug|unplug|bootloader|normal|state|preset N|select N|knob ID VALUE|refuse-read N|latency US|param ID [PRESET]|global ID VALUE|cabinet N|current|help\n", argv[0]);
        return 2;
    }
    std::string line = argv[2];
    for (int i = 3; i < argc; ++i)
        line += std::string(" ") + argv[i];
    line += "\n";

#ifdef _WIN32
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return 2;
#endif
    const Socket connection = sendCommand(argv[1], line);
    if (connection == noSocket)
    {
        std::fprintf(stderr, "no program is serving the virtual unit in %s\n", argv[1]);
        return 2;
    }
    std::string reply;
    char buffer[256];
    int count = 0;
    while ((count = static_cast<int>(::recv(connection, buffer, sizeof buffer, 0))) > 0)
        reply.append(buffer, static_cast<size_t>(count));
    closeSocket(connection);
    std::fputs(reply.c_str(), stdout);
    return reply.rfind("ok", 0) == 0 ? 0 : 1;
}

// The control channel on Windows: a TCP socket on the loopback address, its
// port and key in "control.port" (see VirtualUnitControlServer.h).

#include "VirtualUnitControlServer.h"

#include "ControlPortFile.h"
#include "VirtualUnitHost.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <filesystem>

namespace Velorix
{
namespace
{
// Applies to the key line and to the command line separately; the 32-digit key fits well within
// it.
constexpr size_t maxCommandLength = 256;

// One line from the connection, read with a bound on time and length so a
// silent or endless client cannot stall the channel.
std::string readLine(SOCKET connection)
{
    std::string line;
    char byte = 0;
    while (line.size() < maxCommandLength)
    {
        WSAPOLLFD waiting{connection, POLLRDNORM, 0};
        if (WSAPoll(&waiting, 1, 2000) <= 0 || recv(connection, &byte, 1, 0) != 1 || byte == '\n')
            break;
        // Dropping the carriage return lets a client end its lines with CR LF and still match the
        // key.
        if (byte != '\r')
            line.push_back(byte);
    }
    return line;
}

// Compares without stopping at the first difference.
bool sameKey(const std::string& given, const std::string& expected)
{
    if (given.size() != expected.size())
        return false;
    // Collects the differing bits of every pair of bytes, so one mismatch anywhere keeps it
    // nonzero: 'a' (0x61) against 'b' (0x62) leaves 3, which later equal bytes cannot clear.
    unsigned char difference = 0;
    for (size_t i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return difference == 0;
}

// Callers pass the Unix socket path on both platforms; here only its folder counts, so
// "unit/control" becomes "unit/control.port", the file the command client looks for.
std::string portFileOf(const std::string& socketPath)
{
    return std::filesystem::path(socketPath).parent_path().string() + "/control.port";
}
} // namespace

// The port file is written only once the socket listens, so a client that finds the new file can
// connect at once. Any failure returns with the listener still at -1 and no thread started.
VirtualUnitControlServer::VirtualUnitControlServer(VirtualUnitHost& unitHost, std::string socketPath)
    : host(unitHost), path(portFileOf(socketPath))
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return;
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below overwrites the address with the
    // one actually bound.
    address.sin_port = 0;
    int length = sizeof address;
    ControlPortFile portFile;
    portFile.key = ControlPortFile::newKey();
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(socket, 4) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        std::fprintf(stderr, "virtual unit: cannot listen on the loopback address: %d\n", WSAGetLastError());
        closesocket(socket);
        return;
    }
    portFile.port = ntohs(address.sin_port);
    if (!portFile.write(path))
    {
        std::fprintf(stderr, "virtual unit: cannot write %s\n", path.c_str());
        closesocket(socket);
        return;
    }
    // The thread reads both the key and the listener without a lock, so they must be set before it
    // starts and stay unchanged while it runs.
    key = portFile.key;
    listener = static_cast<std::intptr_t>(socket);
    running = true;
    thread = std::thread([this] { serve(); });
}

VirtualUnitControlServer::~VirtualUnitControlServer()
{
    // The join comes before closesocket because serve() keeps using the socket until it sees the
    // flag. The port file is removed with it, so that clients do not find a port nobody serves.
    running = false;
    if (thread.joinable())
        thread.join();
    if (listener >= 0)
    {
        closesocket(static_cast<SOCKET>(listener));
        std::remove(path.c_str());
    }
}

void VirtualUnitControlServer::serve()
{
    const SOCKET socket = static_cast<SOCKET>(listener);
    while (running)
    {
        // The 200 ms limit makes the loop look at the running flag even when no client connects.
        WSAPOLLFD waiting{socket, POLLRDNORM, 0};
        if (WSAPoll(&waiting, 1, 200) <= 0)
            continue;
        const SOCKET connection = accept(socket, nullptr, nullptr);
        if (connection == INVALID_SOCKET)
            continue;
        answer(static_cast<std::intptr_t>(connection));
        closesocket(connection);
    }
}

void VirtualUnitControlServer::answer(std::intptr_t handle)
{
    const SOCKET connection = static_cast<SOCKET>(handle);
    // The key line must be read first, as each readLine call takes the next line of the stream. On
    // a mismatch the command is never read, and serve() closes the connection without a reply.
    if (!sameKey(readLine(connection), key))
        return;
    const std::string reply = host.command(readLine(connection)) + "\n";
    send(connection, reply.data(), static_cast<int>(reply.size()), 0);
}
} // namespace Velorix

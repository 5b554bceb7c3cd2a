/*
 * Listens on a Unix socket and serves it from one background thread. The constructor binds and
 * listens before it starts the thread; serve() then accepts one connection at a time and answer()
 * passes its line to the host and writes the reply. When setup fails, the listener stays at -1 and
 * no thread runs. The destructor stops the thread before it releases the socket and its path.
 */
#include "VirtualUnitControlServer.h"

#include "VirtualUnitHost.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace Velorix
{
namespace
{
constexpr size_t maxCommandLength = 256;

// False when the path and its terminating NUL do not fit: with Linux's 108-byte sun_path, 107
// characters is the longest path accepted.
bool fillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}
} // namespace

VirtualUnitControlServer::VirtualUnitControlServer(VirtualUnitHost& unitHost, std::string socketPath)
    : host(unitHost), path(std::move(socketPath))
{
    sockaddr_un address;
    if (!fillAddress(path, address))
    {
        std::fprintf(stderr, "virtual unit: control socket path too long: %s\n", path.c_str());
        return;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    ::unlink(path.c_str());
    // bind creates the socket file under the process-wide umask, so the mask is narrowed just
    // around it and restored whatever bind returned. A file already at the path would make bind
    // fail, hence the unlink first.
    const mode_t previousMask = ::umask(0077);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(previousMask);
    if (!bound || ::listen(fd, 4) != 0)
    {
        std::fprintf(stderr, "virtual unit: cannot listen on %s: %s\n", path.c_str(), std::strerror(errno));
        ::close(fd);
        return;
    }
    listener = fd;
    running = true;
    thread = std::thread([this] { serve(); });
}

VirtualUnitControlServer::~VirtualUnitControlServer()
{
    // The thread sees the flag after at most one 200 ms poll, or once the client it is serving is
    // done. Closing before the join would leave it polling a closed descriptor.
    running = false;
    if (thread.joinable())
        thread.join();
    if (listener >= 0)
    {
        ::close(static_cast<int>(listener));
        ::unlink(path.c_str());
    }
}

void VirtualUnitControlServer::serve()
{
    while (running)
    {
        pollfd waiting{static_cast<int>(listener), POLLIN, 0};
        if (::poll(&waiting, 1, 200) <= 0)
            continue;
        const int connection = ::accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        answer(connection);
        ::close(connection);
    }
}

void VirtualUnitControlServer::answer(std::intptr_t handle)
{
    const int connection = static_cast<int>(handle);
    std::string line;
    char byte = 0;
    // One line, read with a bound on time and length so a silent or
    // endless client cannot stall the channel.
    while (line.size() < maxCommandLength)
    {
        pollfd waiting{connection, POLLIN, 0};
        if (::poll(&waiting, 1, 2000) <= 0 || ::read(connection, &byte, 1) != 1 || byte == '\n')
            break;
        line.push_back(byte);
    }
    // End of stream, an error or a timeout ends the line too, so whatever arrived by then is still
    // run as the command.
    const std::string reply = host.command(line) + "\n";
    if (::write(connection, reply.data(), reply.size()) < 0)
        return;
}
} // namespace Velorix

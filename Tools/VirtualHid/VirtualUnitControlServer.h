#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace Velorix
{
class VirtualUnitHost;

// The control channel of a virtual unit: a Unix stream socket ("control" in
// the unit's state folder) that takes one command line per connection and
// answers with one line (see VirtualUnitHost::command). Only the owner of
// the folder can reach it (the socket is created with mode 0600).
// On Windows it is a TCP socket on the loopback address whose port and a
// random key are written to "control.port" in the folder; a connection
// sends that key on a line of its own before its command, and a connection
// without the right key is closed unanswered.
class VirtualUnitControlServer
{
public:
    VirtualUnitControlServer(VirtualUnitHost& host, std::string socketPath);
    ~VirtualUnitControlServer();

    VirtualUnitControlServer(const VirtualUnitControlServer&) = delete;
    VirtualUnitControlServer& operator=(const VirtualUnitControlServer&) = delete;

    bool isListening() const { return listener >= 0; }

    static std::string socketPathIn(const std::string& stateFolder) { return stateFolder + "/control"; }
    static std::string portFileIn(const std::string& stateFolder) { return stateFolder + "/control.port"; }

private:
    void serve();
    void answer(std::intptr_t connection);

    VirtualUnitHost& host;
    const std::string path;
    // The listening socket: a descriptor, or on Windows a Winsock SOCKET.
    std::intptr_t listener = -1;
    std::string key; // Windows: what a connection must send first
    std::atomic<bool> running{false};
    std::thread thread;
};
} // namespace Velorix

#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace Velorix
{
class VirtualUnitHost;

// The control channel of a virtual unit: a Unix stream socket ("control" in
// the unit's state folder) that takes one command line per connection and
// answers with one line (see VirtualUnitHost::command). Only the owner of
// the folder can reach it (the socket is created with mode 0600).
class VirtualUnitControlServer
{
public:
    VirtualUnitControlServer(VirtualUnitHost& host, std::string socketPath);
    ~VirtualUnitControlServer();

    VirtualUnitControlServer(const VirtualUnitControlServer&) = delete;
    VirtualUnitControlServer& operator=(const VirtualUnitControlServer&) = delete;

    bool isListening() const { return listener >= 0; }

    static std::string socketPathIn(const std::string& stateFolder) { return stateFolder + "/control"; }

private:
    void serve();
    void answer(int connection);

    VirtualUnitHost& host;
    const std::string path;
    int listener = -1;
    std::atomic<bool> running{false};
    std::thread thread;
};
} // namespace Velorix

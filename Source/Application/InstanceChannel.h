#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Velorix
{
// How a second start of the editor reaches the one already running. The
// framework keeps the program to one instance and hands a second start's
// command line to the first on Windows only; elsewhere each user's editor
// holds a lock file of its own (lockFileName), listens on a local socket
// beside it that only its own user can reach, and a second start connects
// to it before it ends, handing over the files it was asked to open.
class InstanceChannel : private juce::AsyncUpdater
{
public:
    // The lock file beside the socket that keeps each user to one editor;
    // only the editor holding it makes or removes the socket.
    static constexpr const char* lockFileName = "velorix-editor.lock";

    // The word a second start sends first; a line "open PATH" follows for
    // each file it hands over, and the message ends where the sender stops
    // writing.
    static constexpr const char* anotherStartMessage = "another-start\n";
    static constexpr const char* openPrefix = "open ";
    // A longer message is not a second start's.
    static constexpr size_t maximumMessageBytes = 65536;

    // The files second starts handed over: full paths that FileArguments
    // accepts, nothing else.
    using Files = std::vector<juce::File>;

    // Listens at `socketPath`, replacing a socket a crashed editor left
    // there (never any other kind of file). `onAnotherStart` runs on the
    // message thread, once for any number of second starts that arrive
    // together, with the files they handed over in their order. Call on the
    // message thread, from the one instance only.
    InstanceChannel(std::string socketPath, std::function<void(const Files&)> onAnotherStart);
    ~InstanceChannel() override;

    // Without a socket (a path too long or not writable, or Windows, where
    // the framework's own hand-over serves), second starts go unseen.
    bool isListening() const { return listenSocket >= 0; }

    // Tells the editor listening at `socketPath` that the program was started
    // again, handing over `files` (full paths; one with a line break in its
    // path is left out). Returns whether it was told; false when none listens.
    static bool notifyRunningInstance(const std::string& socketPath, const Files& files = {});

    // The files a second start's message hands over; false when `message` is
    // not a second start's. Paths that are not full, or that FileArguments
    // refuses, are logged and left out.
    static bool parseMessage(const std::string& message, Files& files);

    // Where this user's running editor listens: in $XDG_RUNTIME_DIR when that
    // is a folder of this user's that no one else may enter, else in
    // `fallbackFolder` (the settings folder).
    static std::string defaultSocketPath(const std::string& fallbackFolder);

private:
    void openSocket();
    // The listener thread: accepts connections until the wake pipe is written.
    void listen();
    // Reads a connection's whole message; false when it is not a second
    // start's (another user's, too long, or too slow).
    bool readMessage(int connection, std::string& message) const;
    void handleAsyncUpdate() override;

    std::string path;
    std::function<void(const Files&)> callback;
    std::mutex receivedLock;
    Files received; // guarded by receivedLock
    int listenSocket = -1;
    int wakePipe[2] = {-1, -1};
    unsigned long long socketInode = 0;
    std::thread listener;
};
} // namespace Velorix

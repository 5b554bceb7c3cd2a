#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <string>
#include <thread>

namespace Velorix
{
// How a second start of the editor reaches the one already running. The
// framework keeps the program to one instance and hands a second start's
// command line to the first on Windows only; elsewhere each user's editor
// holds a lock file of its own (lockFileName), listens on a local socket
// beside it that only its own user can reach, and a second start connects
// to it before it ends.
class InstanceChannel : private juce::AsyncUpdater
{
public:
    // The lock file beside the socket that keeps each user to one editor;
    // only the editor holding it makes or removes the socket.
    static constexpr const char* lockFileName = "velorix-editor.lock";

    // The word a second start sends.
    static constexpr const char* anotherStartMessage = "another-start\n";

    // Listens at `socketPath`, replacing a socket a crashed editor left
    // there (never any other kind of file). `onAnotherStart` runs on the
    // message thread, once for any number of second starts that arrive
    // together. Call on the message thread, from the one instance only.
    InstanceChannel(std::string socketPath, std::function<void()> onAnotherStart);
    ~InstanceChannel() override;

    // Without a socket (a path too long or not writable, or Windows, where
    // the framework's own hand-over serves), second starts go unseen.
    bool isListening() const { return listenSocket >= 0; }

    // Tells the editor listening at `socketPath` that the program was started
    // again. Returns whether it was told; false when none listens.
    static bool notifyRunningInstance(const std::string& socketPath);

    // Where this user's running editor listens: in $XDG_RUNTIME_DIR when that
    // is a folder of this user's that no one else may enter, else in
    // `fallbackFolder` (the settings folder).
    static std::string defaultSocketPath(const std::string& fallbackFolder);

private:
    void openSocket();
    // The listener thread: accepts connections until the wake pipe is written.
    void listen();
    bool isAnotherStart(int connection) const;
    void handleAsyncUpdate() override;

    std::string path;
    std::function<void()> callback;
    int listenSocket = -1;
    int wakePipe[2] = {-1, -1};
    unsigned long long socketInode = 0;
    std::thread listener;
};
} // namespace Velorix

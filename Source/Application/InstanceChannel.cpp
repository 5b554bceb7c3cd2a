/*
 * Lets a second start of the editor pass its files to the one already running, over a Unix socket.
 * The running editor's thread accepts one connection at a time, reads and parses its message,
 * queues the files under receivedLock and triggers an async update, which calls the callback on
 * the message thread. The second start calls notifyRunningInstance(), which sends one message and
 * closes. A pipe wakes the thread for shutdown. On Windows these parts do nothing.
 */
#include "InstanceChannel.h"

#include "FileArguments.h"
#include "Logging.h"

#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#endif

namespace Velorix
{
namespace
{
constexpr const char* socketName = "velorix-editor.socket";
} // namespace

#ifndef _WIN32
namespace
{
// How long a connection may take to send its word.
constexpr int messageTimeoutMs = 1000;

// The path must leave room for its terminating zero, hence >=: where sun_path holds 108 bytes, as
// on Linux, 107 characters fit and 108 do not. A longer path is refused rather than cut, as a cut
// one would name another file.
bool makeAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Close-on-exec keeps programs the editor launches from inheriting the socket and holding it open
// after the editor ends.
int openStreamSocket()
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

// Whether the process at the other end of `connection` runs as this user.
bool peerIsThisUser(int connection)
{
#if defined(__linux__)
    // The kernel supplies these ids, so they do not depend on anything the peer sends.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
           && credentials.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(connection, &uid, &gid) == 0 && uid == ::geteuid();
#endif
}

// An unset variable (null) and a relative path fail at once. The mask 077 asks that group and
// others have no rights at all: 0700 passes, 0750 leaves 050 and fails.
bool isPrivateFolderOfThisUser(const char* folder)
{
    struct stat info
    {
    };
    return folder != nullptr && folder[0] == '/' && ::stat(folder, &info) == 0 && S_ISDIR(info.st_mode)
           && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Resets the caller's descriptor to -1, so closing twice does nothing and cannot hit a number the
// system has since reused.
void closeIfOpen(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}
} // namespace

InstanceChannel::InstanceChannel(std::string socketPath, std::function<void(const Files&)> onAnotherStart)
    : path(std::move(socketPath)), callback(std::move(onAnotherStart))
{
    // Any failure here leaves listenSocket at -1 and no thread running; the editor then works on
    // without the channel. The thread starts last because it uses both the socket and the pipe.
    openSocket();
    if (listenSocket < 0)
        return;
    if (::pipe(wakePipe) != 0)
    {
        log(Warning, "A second start cannot reach this editor: no pipe (%s)", std::strerror(errno));
        closeIfOpen(listenSocket);
        return;
    }
    listener = std::thread([this] { listen(); });
}

InstanceChannel::~InstanceChannel()
{
    // The byte ends the poll in listen() or readMessage(). The thread is joined before any
    // descriptor is closed, so it never polls a closed one.
    if (listener.joinable())
    {
        const char wake = 0;
        [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &wake, 1);
        listener.join();
    }
    // Only after the join can nothing trigger another update, so this cancel is final and no
    // callback reaches a destroyed object.
    cancelPendingUpdate();
    closeIfOpen(wakePipe[0]);
    closeIfOpen(wakePipe[1]);
    if (listenSocket >= 0)
    {
        // Only the socket this editor made: never one a later editor put there.
        struct stat now
        {
        };
        if (::lstat(path.c_str(), &now) == 0 && static_cast<unsigned long long>(now.st_ino) == socketInode)
            ::unlink(path.c_str());
        closeIfOpen(listenSocket);
    }
}

void InstanceChannel::openSocket()
{
    sockaddr_un address;
    if (!makeAddress(path, address))
    {
        log(Warning, "A second start cannot reach this editor: the socket path is too long (%s)", path.c_str());
        return;
    }
    struct stat existing
    {
    };
    // lstat does not follow a symbolic link, so a link at this path counts as something other than
    // a socket and is left alone.
    if (::lstat(path.c_str(), &existing) == 0)
    {
        // This instance holds the one-instance lock, so a socket there is one
        // an editor left when it ended without closing it; anything else is
        // not this program's to remove.
        if (!S_ISSOCK(existing.st_mode))
        {
            log(Warning, "A second start cannot reach this editor: %s is not a socket", path.c_str());
            return;
        }
        ::unlink(path.c_str());
    }
    // bind() creates the socket's file but not the folder it lies in.
    juce::File(path).getParentDirectory().createDirectory();

    int fd = openStreamSocket();
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        log(Warning, "A second start cannot reach this editor: cannot bind %s (%s)", path.c_str(),
            std::strerror(errno));
        closeIfOpen(fd);
        return;
    }
    // Each connection's peer is checked as well; the mode keeps other users
    // from connecting at all.
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    struct stat bound
    {
    };
    // Clients can connect only once listen() has succeeded, so the mode set above is in force
    // before the first of them. The inode number read here lets the destructor recognise its own
    // socket.
    if (::lstat(path.c_str(), &bound) != 0 || ::listen(fd, 4) != 0)
    {
        log(Warning, "A second start cannot reach this editor: cannot listen at %s", path.c_str());
        ::unlink(path.c_str());
        closeIfOpen(fd);
        return;
    }
    socketInode = static_cast<unsigned long long>(bound.st_ino);
    // Set last: a listenSocket of 0 or more tells the constructor that every step succeeded.
    listenSocket = fd;
}

void InstanceChannel::listen()
{
    for (;;)
    {
        // Waits without a time limit. The wake byte is never read, so the pipe stays readable: if
        // it interrupts readMessage(), the next poll here sees it too and ends the thread.
        pollfd watched[2] = {{listenSocket, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents != 0 || (watched[0].revents & (POLLERR | POLLNVAL)) != 0)
            return;
        if ((watched[0].revents & POLLIN) == 0)
            continue;
        int connection = ::accept(listenSocket, nullptr, nullptr);
        if (connection < 0)
            continue;
        std::string message;
        Files files;
        // Read on this same thread, so a slow sender holds up other starts, but for no longer than
        // the time-out. The message is parsed only if it arrived whole.
        const bool anotherStart = readMessage(connection, message) && parseMessage(message, files);
        closeIfOpen(connection);
        if (!anotherStart)
            continue;
        {
            std::lock_guard<std::mutex> guard(receivedLock);
            // Appended rather than assigned, because several starts may arrive before the message
            // thread handles one update. A start without files adds nothing but still triggers the
            // update.
            received.insert(received.end(), files.begin(), files.end());
        }
        triggerAsyncUpdate();
    }
}

// Reads the connection's message until the sender stops writing, giving up
// after the time-out, past the longest message or when the channel closes;
// only this user's program counts.
bool InstanceChannel::readMessage(int connection, std::string& message) const
{
    if (!peerIsThisUser(connection))
        return false;
    // One deadline covers the whole message, not each read, so a sender cannot stretch it by
    // trickling bytes: after 700 ms the next poll waits at most 300 ms.
    const auto deadline = juce::Time::getMillisecondCounter() + messageTimeoutMs;
    for (;;)
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= deadline)
            return false;
        pollfd watched[2] = {{connection, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        const int ready = ::poll(watched, 2, static_cast<int>(deadline - now));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || watched[1].revents != 0)
            return false;
        char buffer[4096];
        const ssize_t count = ::read(connection, buffer, sizeof buffer);
        // A read of 0 bytes means the sender has shut down its writing side, which marks the
        // message as complete.
        if (count == 0)
            return true;
        // Checked before appending, so the message never grows beyond the limit; a longer one is
        // dropped whole.
        if (count < 0 || message.size() + static_cast<size_t>(count) > maximumMessageBytes)
            return false;
        message.append(buffer, static_cast<size_t>(count));
    }
}

bool InstanceChannel::notifyRunningInstance(const std::string& socketPath, const Files& files)
{
    // The fixed opening is sent even without files, so a bare second start is still noticed by the
    // running editor.
    std::string message = anotherStartMessage;
    for (const auto& file : files)
    {
        const std::string filePath = file.getFullPathName().toStdString();
        // A line break ends an entry in the message, so a path containing one would arrive as two
        // broken lines. Only that file is left out.
        if (filePath.find_first_of("\r\n") != std::string::npos)
        {
            log(Warning, "Not handing over %s: its path has a line break", filePath.c_str());
            continue;
        }
        message += openPrefix + filePath + "\n";
    }
    if (message.size() > maximumMessageBytes)
    {
        log(Warning, "Not handing over %zu files: their paths are too long together", files.size());
        // The receiver would reject a message over the limit, so the files are given up and the
        // start alone is announced.
        message = anotherStartMessage;
    }

    sockaddr_un address;
    if (!makeAddress(socketPath, address))
        return false;
    int fd = openStreamSocket();
    // The peer's user is checked on this side too, before any path is sent.
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !peerIsThisUser(fd))
    {
        closeIfOpen(fd);
        return false;
    }
#ifdef MSG_NOSIGNAL
    // Without this flag, writing after the running editor has closed the connection would raise
    // SIGPIPE, which by default ends the process.
    const int flags = MSG_NOSIGNAL;
#else
    const int flags = 0;
#endif
    size_t sentBytes = 0;
    // send() may take only part of the data, so the loop goes on from the first unsent byte; an
    // interrupted call is simply repeated.
    while (sentBytes < message.size())
    {
        const ssize_t count = ::send(fd, message.data() + sentBytes, message.size() - sentBytes, flags);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        sentBytes += static_cast<size_t>(count);
    }
    // The end of what this start writes ends its message.
    const bool sent = sentBytes == message.size() && ::shutdown(fd, SHUT_WR) == 0;
    closeIfOpen(fd);
    return sent;
}

std::string InstanceChannel::defaultSocketPath(const std::string& fallbackFolder)
{
    const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
    // The second start must arrive at the same path as the running editor, so both need the same
    // environment and fallback folder.
    const std::string folder = isPrivateFolderOfThisUser(runtimeFolder) ? runtimeFolder : fallbackFolder;
    return folder + "/" + socketName;
}

#else
// Windows: the framework hands a second start over itself.
InstanceChannel::InstanceChannel(std::string socketPath, std::function<void(const Files&)> onAnotherStart)
    : path(std::move(socketPath)), callback(std::move(onAnotherStart))
{
}

InstanceChannel::~InstanceChannel()
{
    cancelPendingUpdate();
}

void InstanceChannel::openSocket() {}
void InstanceChannel::listen() {}
bool InstanceChannel::readMessage(int, std::string&) const
{
    return false;
}

bool InstanceChannel::notifyRunningInstance(const std::string&, const Files&)
{
    return false;
}

std::string InstanceChannel::defaultSocketPath(const std::string& fallbackFolder)
{
    return fallbackFolder + "\\" + socketName;
}
#endif

bool InstanceChannel::parseMessage(const std::string& message, Files& files)
{
    const std::string header = anotherStartMessage;
    if (message.compare(0, header.size(), header) != 0)
        return false;
    const std::string prefix = openPrefix;
    size_t start = header.size();
    while (start < message.size())
    {
        size_t end = message.find('\n', start);
        // The last line may lack its line break; it then runs to the end of the message, and the
        // next start position ends the loop.
        if (end == std::string::npos)
            end = message.size();
        const std::string line = message.substr(start, end - start);
        start = end + 1;
        // Unknown lines are skipped without rejecting the message, so the files on its other lines
        // still open.
        if (line.compare(0, prefix.size(), prefix) != 0)
        {
            if (!line.empty())
                log(Warning, "A second start sent a line that is not a file to open");
            continue;
        }
        const auto filePath = juce::String::fromUTF8(line.data() + prefix.size(), int(line.size() - prefix.size()));
        // The receiving editor applies its own file check to each path. If none is accepted, the
        // message still counts as another start.
        const auto accepted = FileArguments::filesIn(juce::StringArray(filePath), juce::File());
        files.insert(files.end(), accepted.begin(), accepted.end());
    }
    return true;
}

void InstanceChannel::handleAsyncUpdate()
{
    Files files;
    {
        std::lock_guard<std::mutex> guard(receivedLock);
        // The swap empties the queue while the lock is held only briefly; the callback runs
        // without it, so the listening thread is not blocked while files open. The list may be
        // empty, or hold files from several starts.
        files.swap(received);
    }
    if (callback)
        callback(files);
}
} // namespace Velorix

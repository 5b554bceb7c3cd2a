#pragma once

#include <memory>
#include <string>

namespace Velorix
{
// An exclusive advisory lock on one file, held while the object lives:
// flock on POSIX (so it ends with the process, however it ends), a
// byte-range lock past the owner record on Windows. Every lock is its own:
// a second lock on the same file is refused even within one process.
class ExclusiveFileLock
{
public:
    enum class Outcome
    {
        Locked,
        HeldElsewhere, // another lock holds the file
        Unavailable    // the file cannot be opened (missing, not permitted)
    };

    struct Options
    {
        // Make the file when it does not exist, with this mode (POSIX).
        bool create = false;
        int mode = 0644;
        // Write "<program> <process id>" into the file once it is locked,
        // for holderOf() where the system cannot say who holds a lock.
        bool writeOwner = false;
    };

    // The lock, or null with the reason in `outcome`.
    static std::unique_ptr<ExclusiveFileLock> tryLock(const std::string& path, const Options& options,
                                                      Outcome& outcome);
    ~ExclusiveFileLock();

    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    // Who holds a lock on `path`: "<program> (process <id>)", from the
    // system's table of locks (Linux) or else from the owner record; empty
    // when neither tells.
    static std::string holderOf(const std::string& path);

    // This program's name as holderOf() gives it for a process: the base
    // name of its first argument, else its command name.
    static std::string programNameOf(long processId);
    static long thisProcessId();

private:
#ifdef _WIN32
    explicit ExclusiveFileLock(void* fileHandle) : handle(fileHandle) {}
    void* handle;
#else
    explicit ExclusiveFileLock(int fileDescriptor) : fd(fileDescriptor) {}
    int fd;
#endif
};
} // namespace Velorix

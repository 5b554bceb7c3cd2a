/*
 * Takes a non-blocking exclusive lock on a file and can name the process that holds one, with
 * separate code for POSIX and Windows. A lock attempt opens the file, locks it and only then
 * rewrites the owner record, so a refused attempt leaves the holder's record intact. The
 * descriptor or handle passes to the returned object, whose destructor gives up the lock. Looking
 * up a holder takes no lock: Linux searches the kernel's lock table first, and otherwise the
 * record in the file is parsed.
 */
#include "ExclusiveFileLock.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace Velorix
{
namespace
{
// A path that ends in a separator gives an empty name.
std::string baseName(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process id comes last, so holderFromRecord() can split at the last space even when the
// program name has spaces of its own.
std::string ownerRecord()
{
    return ExclusiveFileLock::programNameOf(ExclusiveFileLock::thisProcessId()) + " " +
           std::to_string(ExclusiveFileLock::thisProcessId()) + "\n";
}

std::string describeHolder(const std::string& name, long processId)
{
    return (name.empty() ? std::string("another program") : name) + " (process " + std::to_string(processId) + ")";
}

// "<program> <process id>" as a lock's holder wrote it.
std::string holderFromRecord(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line))
        return {};
    // "my tool 1234" splits into "my tool" and 1234; a line without a space, or with nothing
    // before its only one, is no record.
    const auto space = line.find_last_of(' ');
    if (space == std::string::npos || space == 0)
        return {};
    char* end = nullptr;
    const long processId = std::strtol(line.c_str() + space + 1, &end, 10);
    // A missing number parses as 0 and "12x" leaves *end at 'x', so both are turned down.
    if (processId <= 0 || *end != '\0')
        return {};
    return describeHolder(line.substr(0, space), processId);
}

#ifndef _WIN32
// The process holding a flock on the file with this device and inode,
// from /proc/locks ("1: FLOCK  ADVISORY  WRITE 1234 00:05:678 0 EOF");
// 0 when none is listed.
long lockingProcessOf(const struct stat& target)
{
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line))
    {
        std::istringstream words(line);
        std::string number, type, kind, access, where;
        long processId = 0;
        words >> number >> type;
        if (type == "->") // a waiter, not a holder
            continue;
        if (!(words >> kind >> access >> processId >> where))
            continue;
        unsigned deviceMajor = 0, deviceMinor = 0;
        unsigned long long inode = 0;
        // Device numbers are hexadecimal and the inode decimal: "08:1a:678" is major 8, minor 26,
        // inode 678.
        if (type != "FLOCK" || std::sscanf(where.c_str(), "%x:%x:%llu", &deviceMajor, &deviceMinor, &inode) != 3)
            continue;
        // Inode numbers repeat across file systems, so the device has to match too.
        if (inode == static_cast<unsigned long long>(target.st_ino) && deviceMajor == major(target.st_dev) &&
            deviceMinor == minor(target.st_dev))
            return processId;
    }
    return 0;
}
#endif
} // namespace

#ifndef _WIN32
std::unique_ptr<ExclusiveFileLock> ExclusiveFileLock::tryLock(const std::string& path, const Options& options,
                                                              Outcome& outcome)
{
    // Without create or writeOwner, fd starts at -1 and the read-only open below does the work;
    // flock needs no write access. O_CLOEXEC keeps programs started later from inheriting the
    // descriptor, which would keep the lock alive after this object is gone.
    const bool writable = options.create || options.writeOwner;
    int fd = writable ? ::open(path.c_str(), O_RDWR | O_CLOEXEC | (options.create ? O_CREAT : 0),
                               static_cast<mode_t>(options.mode))
                      : -1;
    // A lock file made by another user may be ours to lock but not to write.
    if (fd < 0)
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        outcome = Outcome::Unavailable;
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        // errno is read before close(), which may overwrite it.
        outcome = errno == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Unavailable;
        ::close(fd);
        return nullptr;
    }
    if (options.writeOwner)
    {
        // The record only helps to name the holder; the lock holds without it.
        const std::string record = ownerRecord();
        // Emptied first, so no tail of a longer, older record stays behind. On a read-only
        // descriptor this fails and the lock is still returned.
        const bool recorded =
            ::ftruncate(fd, 0) == 0 && ::pwrite(fd, record.data(), record.size(), 0) == ssize_t(record.size());
        static_cast<void>(recorded);
    }
    outcome = Outcome::Locked;
    // The constructor is private, so std::make_unique cannot reach it; from here the object owns
    // fd.
    return std::unique_ptr<ExclusiveFileLock>(new ExclusiveFileLock(fd));
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    // Closing the only descriptor of the open file releases its flock.
    ::close(fd);
}

// Releasing a lock does not erase the record, so ask this after tryLock() gave HeldElsewhere, not
// to find out whether the file is locked.
std::string ExclusiveFileLock::holderOf(const std::string& path)
{
#ifdef __linux__
    struct stat target
    {
    };
    if (::stat(path.c_str(), &target) == 0)
        if (const long processId = lockingProcessOf(target); processId > 0)
            return describeHolder(programNameOf(processId), processId);
#endif
    // Only a regular file is read: reading a device node or pipe could block or swallow its data.
    if (struct stat info{}; ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return holderFromRecord(path);
    return {};
}

std::string ExclusiveFileLock::programNameOf(long processId)
{
    const std::string folder = "/proc/" + std::to_string(processId);
    std::ifstream commandLine(folder + "/cmdline");
    std::string first;
    // The arguments in cmdline are separated by NUL bytes, so this reads just the first. It is
    // empty for kernel threads, which leaves comm; for a process that has ended both reads fail
    // and the name stays empty.
    if (std::getline(commandLine, first, '\0') && !baseName(first).empty())
        return baseName(first);
    std::ifstream command(folder + "/comm");
    std::string name;
    std::getline(command, name);
    return name;
}

long ExclusiveFileLock::thisProcessId()
{
    return static_cast<long>(::getpid());
}

#else
namespace
{
std::wstring widePath(const std::string& path)
{
    // With -1 as the input length the count includes the terminator, which is dropped again below:
    // "ab" gives 3, then a string of 2. A failed conversion gives an empty path.
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(length > 0 ? size_t(length) : 0, L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, &wide[0], length);
    if (!wide.empty())
        wide.pop_back();
    return wide;
}

// The lock covers one byte far past the owner record, which stays readable
// to the programs it refuses.
OVERLAPPED lockedRange()
{
    // OffsetHigh counts in steps of 2^32, so the locked byte lies 4 GiB into the file; Windows
    // permits locks beyond the end. Locking and unlocking must use this same range.
    OVERLAPPED range{};
    range.OffsetHigh = 1;
    return range;
}
} // namespace

std::unique_ptr<ExclusiveFileLock> ExclusiveFileLock::tryLock(const std::string& path, const Options& options,
                                                              Outcome& outcome)
{
    // Sharing everything lets a second program open the file too, so it meets the lock and gets
    // HeldElsewhere instead of a failed open.
    HANDLE file = CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              options.create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        outcome = Outcome::Unavailable;
        return nullptr;
    }
    OVERLAPPED range = lockedRange();
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &range))
    {
        outcome = GetLastError() == ERROR_LOCK_VIOLATION ? Outcome::HeldElsewhere : Outcome::Unavailable;
        CloseHandle(file);
        return nullptr;
    }
    if (options.writeOwner)
    {
        const std::string record = ownerRecord();
        DWORD written = 0;
        // SetEndOfFile cuts at the current position, so the pointer must be at the start first.
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
        WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    }
    outcome = Outcome::Locked;
    return std::unique_ptr<ExclusiveFileLock>(new ExclusiveFileLock(file));
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    OVERLAPPED range = lockedRange();
    // Unlocked explicitly because Windows may take a while to release the locks of a handle that
    // was merely closed.
    UnlockFileEx(handle, 0, 1, 0, &range);
    CloseHandle(handle);
}

std::string ExclusiveFileLock::holderOf(const std::string& path)
{
    return holderFromRecord(path);
}

std::string ExclusiveFileLock::programNameOf(long processId)
{
    // Only the running program can be named here; describeHolder() turns an empty name into
    // "another program".
    if (processId != thisProcessId())
        return {};
    char module[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string name = baseName(std::string(module, length));
    // "tool.exe" becomes "tool"; a name that is just ".exe" is kept.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
        name.resize(name.size() - 4);
    return name;
}

long ExclusiveFileLock::thisProcessId()
{
    return static_cast<long>(GetCurrentProcessId());
}
#endif
} // namespace Velorix

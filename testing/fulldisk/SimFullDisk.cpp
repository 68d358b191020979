// A full disk for a test's child process, loaded into it with LD_PRELOAD: a file opened for writing
// (fopen, or open with a writing access mode) whose path holds the text of ZEL_TEST_FULL_DISK is
// opened on /dev/full instead (without exclusive creation, which the device would refuse), so that
// its writes fail with "No space left on device" as on a full disk. A full disk still makes a new
// file's entry: a file opened to be created is made, empty, where it was asked for. ZEL_TEST_FULL_DISK_TIMES, when set, is how many such
// opens go to the device (the later ones open the file as asked); unset, every one does.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using OpenFunction = FILE* (*)(const char*, const char*);
using OpenDescriptorFunction = int (*)(const char*, int, ...);

std::atomic<int> g_opened{0};

// Whether the disk is full for `path`, opened for writing.
bool IsFull(const char* path, bool writing)
{
    const char* pattern = std::getenv("ZEL_TEST_FULL_DISK");
    if (pattern == nullptr || *pattern == '\0' || path == nullptr || !writing || std::strstr(path, pattern) == nullptr)
        return false;
    const char* times = std::getenv("ZEL_TEST_FULL_DISK_TIMES");
    return times == nullptr || *times == '\0' || g_opened.fetch_add(1) < std::atoi(times);
}

bool IsWriting(const char* mode)
{
    return mode != nullptr && (std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr);
}

// Makes the file's entry (emptied when `truncate`), as a full disk does for a file it cannot fill.
void MakeEntry(const char* path, bool truncate)
{
    static const auto next = reinterpret_cast<OpenDescriptorFunction>(::dlsym(RTLD_NEXT, "open"));
    const int made = next(path, O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0644);
    if (made >= 0)
        ::close(made);
}

FILE* Open(OpenFunction next, const char* path, const char* mode)
{
    if (!IsFull(path, IsWriting(mode)))
        return next(path, mode);
    MakeEntry(path, std::strchr(mode, 'w') != nullptr);
    std::string plain = mode;
    plain.erase(std::remove(plain.begin(), plain.end(), 'x'), plain.end());
    return next("/dev/full", plain.c_str());
}

int OpenDescriptor(OpenDescriptorFunction next, const char* path, int flags, mode_t mode)
{
    if (!IsFull(path, (flags & O_ACCMODE) != O_RDONLY))
        return next(path, flags, mode);
    if ((flags & O_CREAT) != 0)
        MakeEntry(path, (flags & O_TRUNC) != 0);
    return next("/dev/full", flags & ~(O_CREAT | O_EXCL | O_TRUNC | O_NOFOLLOW), 0);
}

// The mode argument of an open call that creates its file (O_CREAT, O_TMPFILE); 0 otherwise.
mode_t CreationMode(int flags, std::va_list arguments)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" FILE* fopen(const char* path, const char* mode)
{
    static const auto next = Next<OpenFunction>("fopen");
    return Open(next, path, mode);
}

extern "C" FILE* fopen64(const char* path, const char* mode)
{
    static const auto next = Next<OpenFunction>("fopen64");
    return Open(next, path, mode);
}

extern "C" int open(const char* path, int flags, ...)
{
    static const auto next = Next<OpenDescriptorFunction>("open");
    std::va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = CreationMode(flags, arguments);
    va_end(arguments);
    return OpenDescriptor(next, path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...)
{
    static const auto next = Next<OpenDescriptorFunction>("open64");
    std::va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = CreationMode(flags, arguments);
    va_end(arguments);
    return OpenDescriptor(next, path, flags, mode);
}

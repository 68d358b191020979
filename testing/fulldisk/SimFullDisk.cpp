// A full disk for a test's child process, loaded into it with LD_PRELOAD: a file opened for writing
// (fopen) whose path holds the text of ZEL_TEST_FULL_DISK is opened on /dev/full instead (without
// an exclusive-creation mode, which the device would refuse), so that its writes fail with "No
// space left on device" as on a full disk. ZEL_TEST_FULL_DISK_TIMES, when set, is how many such
// opens go to the device (the later ones open the file as asked); unset, every one does.

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using OpenFunction = FILE* (*)(const char*, const char*);

std::atomic<int> g_opened{0};

// Whether the disk is full for `path`.
bool IsFull(const char* path, const char* mode)
{
    const char* pattern = std::getenv("ZEL_TEST_FULL_DISK");
    if (pattern == nullptr || *pattern == '\0' || path == nullptr || mode == nullptr ||
        (std::strchr(mode, 'w') == nullptr && std::strchr(mode, 'a') == nullptr) || std::strstr(path, pattern) == nullptr)
        return false;
    const char* times = std::getenv("ZEL_TEST_FULL_DISK_TIMES");
    return times == nullptr || *times == '\0' || g_opened.fetch_add(1) < std::atoi(times);
}

FILE* Open(OpenFunction next, const char* path, const char* mode)
{
    if (!IsFull(path, mode))
        return next(path, mode);
    std::string plain = mode;
    plain.erase(std::remove(plain.begin(), plain.end(), 'x'), plain.end());
    return next("/dev/full", plain.c_str());
}

OpenFunction Next(const char* name)
{
    return reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" FILE* fopen(const char* path, const char* mode)
{
    static const OpenFunction next = Next("fopen");
    return Open(next, path, mode);
}

extern "C" FILE* fopen64(const char* path, const char* mode)
{
    static const OpenFunction next = Next("fopen64");
    return Open(next, path, mode);
}

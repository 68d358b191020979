#pragma once
// A file in memory that holds a fuzz input, for readers that take a path.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace zel_fuzz
{

/**
    One memory file for the life of the process (memfd), named by its /proc/self/fd path. Each
    Replace makes its content exactly the given bytes, so no disk file is written per input.
*/
class FuzzMemoryFile
{
public:
    FuzzMemoryFile() : fd_(::memfd_create("zel-fuzz-input", 0))
    {
        if (fd_ < 0)
            std::abort();
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~FuzzMemoryFile() { ::close(fd_); }
    FuzzMemoryFile(const FuzzMemoryFile&) = delete;
    FuzzMemoryFile& operator=(const FuzzMemoryFile&) = delete;

    void Replace(const std::uint8_t* data, std::size_t size)
    {
        if (::ftruncate(fd_, 0) != 0)
            std::abort();
        std::size_t done = 0;
        while (done < size) {
            const ssize_t written = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (written <= 0)
                std::abort();
            done += static_cast<std::size_t>(written);
        }
    }

    const std::string& GetPath() const { return path_; }
    std::wstring GetWidePath() const { return std::wstring(path_.begin(), path_.end()); }

private:
    int fd_;
    std::string path_;
};

} // namespace zel_fuzz

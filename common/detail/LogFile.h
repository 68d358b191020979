#pragma once
// The logger's open file: a descriptor written with one system call per line.

#include <filesystem>
#include <string_view>

namespace vy_detail
{

/**
    A log file opened for appending and written without a user-space buffer: each Write hands the
    whole text to the kernel, so a line is on disk (in the page cache) when Write returns and lines
    of different writers never interleave. Its open/close queries keep the names of the standard
    file stream it stands in for. Closes on destruction. Not copyable; not thread-safe (the logger's
    mutex guards it).
*/
class LogFile
{
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    /** Opens (creating) the file for appending, with mode 0600 and never through a symbolic link
        under its name; false, with errno set, when it cannot. */
    bool open(const std::filesystem::path& path) noexcept;
    bool is_open() const noexcept { return fd_ >= 0; }
    void close() noexcept;
    /** Writes all of text, retrying short and interrupted writes; false on any other failure. */
    bool Write(std::string_view text) noexcept;

private:
    int fd_ = -1;
};

} // namespace vy_detail

#include "common/detail/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vy_detail
{

LogFile::~LogFile()
{
    close();
}

bool LogFile::open(const std::filesystem::path& path) noexcept
{
    close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

void LogFile::close() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool LogFile::Write(std::string_view text) noexcept
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd_, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace vy_detail

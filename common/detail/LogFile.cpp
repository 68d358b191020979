#include "common/detail/LogFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include "common/VyReplacingFile.h"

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
    // Never through a link planted under the log's name; readable by its owner only (a log
    // written by an earlier version with a wider mode is narrowed).
    fd_ = OpenForAppendingNoFollow(path);
    if (fd_ >= 0)
        (void)::fchmod(fd_, 0600);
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

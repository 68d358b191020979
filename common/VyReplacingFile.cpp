#include "common/VyReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

VyReplacingFile::VyReplacingFile(std::filesystem::path target, mode_t mode) : target_(std::move(target)), mode_(mode) {}

VyReplacingFile::~VyReplacingFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    if (!committed_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
}

bool VyReplacingFile::Fail(int error)
{
    error_ = error != 0 ? error : EIO;
    return false;
}

bool VyReplacingFile::Create()
{
    if (descriptor_ >= 0)
        return true;
    if (committed_)
        return Fail(EBADF);
    // A name of its own beside the target: the process, a counter and the target's name, hidden.
    static std::atomic<unsigned> counter{0};
    // (The target's name is cut so that the new name stays within the system's bound.)
    const std::string stem = "." + target_.filename().string().substr(0, 200) + ".part";
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary_ = target_.parent_path()
                     / (stem + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1)));
        descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_);
        if (descriptor_ >= 0)
            break;
        if (errno != EEXIST) {
            const int cause = errno;
            temporary_.clear();
            return Fail(cause);
        }
    }
    if (descriptor_ < 0) {
        temporary_.clear();
        return Fail(EEXIST);
    }
    // The mode exactly as asked, whatever the process's umask takes away.
    if (::fchmod(descriptor_, mode_) != 0)
        return Fail(errno);
    return true;
}

bool VyReplacingFile::Write(const void* data, std::size_t length)
{
    if (!Create())
        return false;
    const auto* bytes = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t written = ::write(descriptor_, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Fail(written < 0 ? errno : ENOSPC);
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

bool VyReplacingFile::Commit()
{
    if (!Create())
        return false;
    const int closed = ::close(descriptor_);
    descriptor_ = -1;
    if (closed != 0)
        return Fail(errno);
    struct stat existing {};
    int cause = 0;
    if (::lstat(target_.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
        cause = EISDIR;
    else if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        cause = errno;
    if (cause == 0) {
        committed_ = true;
        return true;
    }
    // The new file goes at once: nothing of a failed commit stays beside the target.
    ::unlink(temporary_.c_str());
    temporary_.clear();
    committed_ = true;
    return Fail(cause);
}

int OpenForAppendingNoFollow(const std::filesystem::path& path) noexcept
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
}

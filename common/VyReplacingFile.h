#pragma once
// Writes a file from outside data without following a link planted under its name.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>

/**
    A file written from data that come from outside (a download, an attachment, a picture): the
    bytes go to a new file made beside the target, created exclusively and never through a link
    (O_CREAT | O_EXCL | O_NOFOLLOW) with `mode` (0600 unless given: nobody else reads the file,
    not even while it grows), and Commit renames it over the target. So a symbolic link planted
    under the target's name is replaced, never followed, and whatever stood there stays whole until
    the new file is complete. A folder under the target's name is never replaced: Commit fails.

    The new file is made by the first Write (or by Create), so nothing is made for no bytes unless
    asked. Without a successful Commit it is removed when the object goes. Every failure returns
    false and keeps the system's error number (GetError). Not copyable; one thread at a time.
*/
class VyReplacingFile
{
public:
    explicit VyReplacingFile(std::filesystem::path target, mode_t mode = 0600);
    ~VyReplacingFile();

    VyReplacingFile(const VyReplacingFile&) = delete;
    VyReplacingFile& operator=(const VyReplacingFile&) = delete;

    /** Makes the new file, when it is not made yet. */
    bool Create();
    /** Appends all the bytes, making the new file first when needed. */
    bool Write(const void* data, std::size_t length);
    /** Closes the new file (made now if it was not) and renames it over the target; when that
        fails the new file is removed at once. Either way the object is done. */
    bool Commit();

    /** Whether the new file has been made (and not yet committed). */
    bool IsCreated() const { return descriptor_ >= 0; }
    const std::filesystem::path& GetTarget() const { return target_; }
    /** The errno of the last failure; 0 when none. */
    int GetError() const { return error_; }

private:
    bool Fail(int error);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    mode_t mode_;
    int descriptor_ = -1;
    int error_ = 0;
    bool committed_ = false;
};

/**
    Opens the file for appending, never through a symbolic link under its name (O_NOFOLLOW): a link
    there fails with ELOOP. A new file is made with mode 0600. Returns the descriptor, or -1 with
    errno set.
*/
int OpenForAppendingNoFollow(const std::filesystem::path& path) noexcept;

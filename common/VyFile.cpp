/*
 * Wraps a file stream with a stored path and mode, delayed opening for writing, and optional
 * deletion on close. A mode with the read bit opens the stream at once; a mode with just the write
 * bit marks the open as pending, and the first Write creates or truncates the file. The destructor
 * goes through Close, so a requested deletion happens there as well.
 */
#include "common/VyFile.h"

#include "common/VyFileUtils.h"

#include <filesystem>
#include <system_error>

namespace
{
// The stored mode uses fixed bit values; std::ios flags have their own, so map bit by bit.
std::ios::openmode ToStreamMode(int openMode)
{
    std::ios::openmode mode{};
    if (openMode & VyFile::kRead)
        mode |= std::ios::in;
    if (openMode & VyFile::kWrite)
        mode |= std::ios::out;
    if (openMode & VyFile::kBinary)
        mode |= std::ios::binary;
    return mode;
}
} // namespace

VyFile::VyFile(const std::wstring& path, int openMode, bool openNow) : path_(path), openMode_(openMode)
{
    if (openNow)
        Open();
}

VyFile::~VyFile()
{
    try {
        Close();
    } catch (const std::exception&) {
        // A file that cannot be removed on destruction stays behind; nothing may escape here.
    }
}

bool VyFile::Open()
{
    if (openMode_ & kRead) {
        OpenStream();
        return stream_.is_open();
    }
    // The false returned here does not mean failure: IsOpen now reports true, and the file is left
    // untouched until Write.
    if (openMode_ & kWrite) {
        openPending_ = true;
        return false;
    }
    return false;
}

bool VyFile::IsOpen() const
{
    return openPending_ || stream_.is_open();
}

std::size_t VyFile::Read(void* buffer, std::size_t length)
{
    if (!stream_.is_open() || length == 0)
        return 0;
    stream_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(length));
    // Near the end of the file this is less than length; the stream's fail state then makes
    // further reads return 0.
    return static_cast<std::size_t>(stream_.gcount());
}

std::size_t VyFile::Write(const void* data, std::size_t length)
{
    if (!stream_.is_open()) {
        OpenStream();
        openPending_ = false;
    }
    if (!stream_.is_open())
        return 0;
    stream_.write(static_cast<const char*>(data), static_cast<std::streamsize>(length));
    return stream_.good() ? length : 0;
}

bool VyFile::Close()
{
    // The stream is closed first, so buffered data is flushed and the handle released before the
    // file may be deleted.
    stream_.close();
    openPending_ = false;
    if (path_.empty())
        return false;
    if (deleteOnClose_)
        DeleteFileIfExists(path_);
    return true;
}

void VyFile::SetDeleteOnClose(bool deleteOnClose)
{
    deleteOnClose_ = deleteOnClose;
}

const std::wstring& VyFile::GetPath() const
{
    return path_;
}

int VyFile::GetOpenMode() const
{
    return openMode_;
}

std::uint64_t VyFile::GetSize() const
{
    const std::filesystem::path path = ToFileSystemPath(path_);
    // Asks the file system by path, so the file need not be open, and data still buffered by Write
    // is not counted.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        ThrowFilesystemError("file_size", path, error);
    return size;
}

void VyFile::OpenStream()
{
    stream_.clear();
    stream_.open(ToFileSystemPath(path_), ToStreamMode(openMode_));
}

/*
 * Converts between wide paths and file-system paths and builds the folder and file helpers on top.
 * Copy, delete and move convert their paths with ToFileSystemPath and ask PathExists first, so a
 * missing source ends in a false result while other failures leave as exceptions.
 * ListFolderEntries gives ClearFolder its work list. The name checks at the end work on the text
 * alone and touch no file.
 */
#include "common/VyFileUtils.h"

#include "common/VyReplacingFile.h"
#include "common/VyTextUtils.h"

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// These errors mean that no entry can exist under the name, unlike a failure to find out, such as
// a denied permission.
bool IsNotFound(const std::error_code& error)
{
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory
        || error == std::errc::filename_too_long;
}
} // namespace

fs::path ToFileSystemPath(std::wstring_view path)
{
    return fs::path(Utf16ToUtf8(path));
}

std::wstring ToWidePath(const fs::path& path)
{
    return Utf8ToUtf16(path.native());
}

void ThrowFilesystemError(const char* operation, const fs::path& path, std::error_code error)
{
    throw fs::filesystem_error(operation, path, error);
}

bool PathExists(const fs::path& path)
{
    std::error_code error;
    // This follows symbolic links, so a link whose target is gone counts as nothing.
    const fs::file_status status = fs::status(path, error);
    if (error && !IsNotFound(error))
        ThrowFilesystemError("exists", path, error);
    // A name that is too long leaves the status at file_type::none, which fs::exists takes as
    // false just like not_found.
    return fs::exists(status);
}

void CreateFolderIfMissing(const fs::path& path)
{
    if (PathExists(path))
        return;
    std::error_code error;
    fs::create_directories(path, error);
    if (error)
        ThrowFilesystemError("create_directories", path, error);
}

std::string GetUserProfileFolder()
{
    // An empty HOME counts as unset, so the user database decides.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}

std::string GetConfigFolder()
{
    return GetUserProfileFolder();
}

std::vector<fs::path> ListFolderEntries(const fs::path& folder)
{
    if (!PathExists(folder))
        return {};
    std::error_code error;
    const bool isFolder = fs::is_directory(folder, error);
    if (error)
        ThrowFilesystemError("status", folder, error);
    if (!isFolder)
        return {};

    std::vector<fs::path> entries;
    fs::directory_iterator it(folder, error);
    if (error)
        ThrowFilesystemError("directory_iterator::directory_iterator", folder, error);
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        entries.push_back(it->path());
    }
    // A failed increment turns the iterator into the end iterator, which stops the loop before its
    // own test runs. Without this check a partial list would be returned as if it were complete.
    if (error)
        ThrowFilesystemError("directory_iterator::operator++", folder, error);
    return entries;
}

void ClearFolder(const std::wstring& folder)
{
    // The entries are all collected first, so that removing never races the open directory stream.
    std::error_code error;
    for (const fs::path& entry : ListFolderEntries(ToFileSystemPath(folder))) {
        // remove_all removes a symbolic link itself and never descends into its target.
        fs::remove_all(entry, error);
        // The first entry that cannot be removed ends the work; entries removed before it stay
        // removed.
        if (error)
            ThrowFilesystemError("remove_all", entry, error);
    }
}

bool CopyFileIfExists(const std::wstring& source, const std::wstring& target, bool overwrite)
{
    const fs::path from = ToFileSystemPath(source);
    if (!PathExists(from))
        return false;
    std::error_code error;
    const bool isFile = fs::is_regular_file(from, error);
    if (error)
        ThrowFilesystemError("status", from, error);
    if (!isFile)
        return false;
    const fs::path to = ToFileSystemPath(target);
    const auto fail = [&](int cause) { throw fs::filesystem_error("copy", from, to, std::error_code(cause, std::generic_category())); };
    // symlink_status looks at the name itself, so even a link to nowhere counts as an existing
    // target.
    if (!overwrite && fs::exists(fs::symlink_status(to, error)))
        fail(EEXIST);
    const int input = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0)
        fail(errno);
    VyReplacingFile copy(to);
    char buffer[64 * 1024];
    bool copied = copy.Create();
    while (copied) {
        const ssize_t got = ::read(input, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // A result of 0 is the end of the source and keeps copied true; a negative one, other than
        // an interrupted call, makes it false.
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        copied = copy.Write(buffer, static_cast<std::size_t>(got));
    }
    // close may change errno, so the cause is saved before it. An error recorded by the copy
    // object takes precedence.
    const int cause = copy.GetError() != 0 ? copy.GetError() : errno;
    ::close(input);
    // Commit runs only after the whole source was copied, so a partial copy never takes the
    // target's name.
    if (!copied || !copy.Commit())
        fail(copy.GetError() != 0 ? copy.GetError() : cause);
    return true;
}

bool DeleteFileIfExists(const std::wstring& path)
{
    const fs::path file = ToFileSystemPath(path);
    if (!PathExists(file))
        return false;
    std::error_code error;
    fs::remove(file, error);
    if (error)
        ThrowFilesystemError("remove", file, error);
    return true;
}

bool MoveFileIfExists(const std::wstring& source, const std::wstring& target, bool overwrite)
{
    // The source is tested before anything happens to the target: a missing source must not cost
    // the target.
    const fs::path from = ToFileSystemPath(source);
    if (!PathExists(from))
        return false;
    if (overwrite)
        DeleteFileIfExists(target);
    const fs::path to = ToFileSystemPath(target);
    std::error_code error;
    // A rename works within one file system only, so a move between two raises "rename".
    fs::rename(from, to, error);
    if (error)
        throw fs::filesystem_error("rename", from, to, error);
    return true;
}

std::int64_t GetLastWriteTime(const std::wstring& path)
{
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(ToFileSystemPath(path), error);
    if (error)
        return 0;
    // file_clock may count from another epoch, so the time is converted to system time before its
    // seconds are taken.
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

namespace
{

template <typename Char>
bool IsPlainName(std::basic_string_view<Char> name)
{
    if (name.empty())
        return false;
    // Catches "." and ".." as names of at most two characters that are all dots; "..." is an
    // ordinary name and passes.
    if (name.size() <= 2 && name.find_first_not_of(Char('.')) == std::basic_string_view<Char>::npos)
        return false;
    for (const Char c : name)
        if (c == Char('/') || c == Char('\\') || c == Char(0))
            return false;
    return true;
}

} // namespace

bool IsPlainFileName(std::string_view name)
{
    return IsPlainName(name);
}

bool IsPlainFileName(std::wstring_view name)
{
    return IsPlainName(name);
}

std::wstring ToPlainFileName(const std::wstring& name)
{
    std::wstring plain(name);
    for (wchar_t& c : plain) {
        if (c == L'/' || c == L'\\' || c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f))
            c = L'_';
    }
    // This comes after the replacement, so "/" is already "_" and needs nothing more, while ".."
    // becomes "_.." and an empty name becomes "_".
    if (plain.empty() || plain == L"." || plain == L"..")
        plain.insert(0, 1, L'_');
    return plain;
}

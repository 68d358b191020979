#pragma once
// Profile and configuration folders, and file and folder helpers over the standard file system.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// File-system failures other than "not found" raise std::filesystem::filesystem_error whose text
// names the failed operation ("exists", "create_directories", "status",
// "directory_iterator::directory_iterator", "directory_iterator::operator++", "remove_all", "copy",
// "remove", "rename", "file_size"); code() and path1() carry the cause and the path. A missing file
// or folder is never an error: the helpers report it by their result.

// A wide path as a file-system path (through UTF-8, without loss), and back. ToFileSystemPath raises
// the UTF-16 conversion error for a lone surrogate.
std::filesystem::path ToFileSystemPath(std::wstring_view path);
std::wstring ToWidePath(const std::filesystem::path& path);

// Raises std::filesystem::filesystem_error with the operation's name as its text.
[[noreturn]] void ThrowFilesystemError(const char* operation, const std::filesystem::path& path,
                                       std::error_code error);

// Whether a file name received from a peer, an archive or a document is one plain name component:
// not empty, no '/', '\\' or NUL, and neither "." nor "..". Names that fail are never joined to a
// local folder.
bool IsPlainFileName(std::string_view name);
bool IsPlainFileName(std::wstring_view name);

// Any text made one plain name component: '/', '\\', NUL and control characters (C0, DEL, C1)
// become '_', and an empty name, "." or ".." gets a leading '_'.
std::wstring ToPlainFileName(const std::wstring& name);

// Whether something exists at the path. A missing entry, a path through a regular file (ENOTDIR)
// and a name that is too long count as nothing; other failures raise "exists".
bool PathExists(const std::filesystem::path& path);

// When nothing exists at the path, creates it as a folder with all missing parents. Something that
// already exists (folder or file) is accepted. Raises "exists" or "create_directories".
void CreateFolderIfMissing(const std::filesystem::path& path);

// The current user's profile folder in UTF-8: $HOME, else the home folder of the user database entry;
// empty when neither can be read.
std::string GetUserProfileFolder();

// The folder of the client configuration file "ZelClient.cfg" (the profile folder), in UTF-8.
std::string GetConfigFolder();

// The entries of the folder itself (not of its subfolders), in the order the system gives them; none
// when nothing exists at the path or it is not a folder. Raises "exists", "status",
// "directory_iterator::directory_iterator" or "directory_iterator::operator++".
std::vector<std::filesystem::path> ListFolderEntries(const std::filesystem::path& folder);

// Removes every entry inside the folder (symbolic links themselves, never what they point to) and
// keeps the folder. Does nothing when the path does not exist or is not a folder.
void ClearFolder(const std::wstring& folder);

// False when the source does not exist or is not a regular file; otherwise copies it and returns
// true. Without overwrite an existing target raises "copy". The copy is a new file renamed into
// place (VyReplacingFile): readable by its owner only, never written through a link under the
// target's name, and the target stays as it was when the copy fails ("copy").
bool CopyFileIfExists(const std::wstring& source, const std::wstring& target, bool overwrite);

// Removes the file and returns true; false when nothing exists at the path.
bool DeleteFileIfExists(const std::wstring& path);

// False when the source does not exist (an existing target is then left alone); otherwise renames
// the source to the target and returns true. With overwrite, an existing target is removed first.
bool MoveFileIfExists(const std::wstring& source, const std::wstring& target, bool overwrite);

// The file's last-write time in whole seconds since 1970-01-01 00:00 UTC; 0 when it cannot be read.
std::int64_t GetLastWriteTime(const std::wstring& path);

/*
 * Collects paths while documents close and deletes what they name in one later pass. Folder
 * requests are stored as document paths, so the same containment test can run when the entry is
 * noted and once more just before the tree is deleted. Files and folders are kept in separate
 * lists and handled in that order. One entry that fails does not stop the rest.
 */
#include "InDesignModel/Core/DocWchPendingRemovals.h"

#include "common/VyModuleState.h"

#include "common/VyLogger.h"
#include "common/VyTextUtils.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path PathOfWide(const std::wstring& path)
{
    return fs::path(Utf16ToUtf8(path));
}

// The document's folder when it lies, links followed, strictly inside the repository root.
bool FolderInsideRepository(const std::wstring& documentPath, const fs::path& repositoryRoot, fs::path& folder)
{
    if (repositoryRoot.empty())
        return false;
    std::error_code error;
    const fs::path parent = PathOfWide(documentPath).parent_path();
    if (parent.empty())
        return false;
    // weakly_canonical follows links in the part of the path that exists and accepts a missing
    // tail, so a folder already gone is still judged by its location.
    const fs::path resolved = fs::weakly_canonical(parent, error);
    if (error)
        return false;
    const fs::path root = fs::weakly_canonical(repositoryRoot, error);
    if (error || root.empty())
        return false;
    // With the root /r, a parent /r/12 gives "12" and passes; /r itself gives "." and /r2/x gives
    // "../r2/x", and both are refused.
    const fs::path relative = resolved.lexically_relative(root);
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return false;
    folder = parent;
    return true;
}

} // namespace

DocWchPendingRemovals& DocWchPendingRemovals::GetInstance()
{
    static VyModuleInstance<DocWchPendingRemovals> instance([] { return new DocWchPendingRemovals(); });
    return instance.Get();
}

void DocWchPendingRemovals::NoteFolder(const std::wstring& documentPath, const fs::path& repositoryRoot)
{
    fs::path folder;
    if (FolderInsideRepository(documentPath, repositoryRoot, folder)) {
        folders_.push_back(documentPath);
        return;
    }
    VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn,
                                         L"document folder not removed on close, outside the local repository: \"{}\"",
                                         documentPath);
}

void DocWchPendingRemovals::NoteFile(const std::wstring& documentPath)
{
    files_.push_back(documentPath);
}

void DocWchPendingRemovals::RemoveNoted(const fs::path& repositoryRoot) noexcept
{
    for (const std::wstring& file : files_) {
        try {
            std::error_code error;
            const fs::path path = PathOfWide(file);
            // symlink_status looks at the link itself, so a dangling link counts as existing and a
            // link to a folder is removed as a link, its target left alone.
            if (fs::exists(fs::symlink_status(path, error)) && !fs::is_directory(fs::symlink_status(path, error)))
                fs::remove(path, error);
        } catch (...) {
        }
    }
    files_.clear();
    for (const std::wstring& documentPath : folders_) {
        try {
            fs::path folder;
            if (!FolderInsideRepository(documentPath, repositoryRoot, folder))
                continue;
            std::error_code error;
            fs::remove_all(folder, error);
        } catch (...) {
        }
    }
    folders_.clear();
}

#pragma once
// The local files and folders that closing documents asked to have removed.

#include <filesystem>
#include <string>
#include <vector>

/**
    Two lists of wide paths: files to delete and documents whose folder is to be removed. Entries
    are noted before a document closes and removed after it has closed, only inside the signed-in
    user's local repository: a folder is noted and removed only when the document's folder (the
    path without its last component) resolves, links followed, to a folder strictly inside the
    repository root; the check is made again right before the removal, which removes links and
    never follows them. A file is deleted only when it is not a folder. What the file system
    refuses is skipped; both lists end empty after RemoveNoted. Main thread only.
*/
class DocWchPendingRemovals
{
public:
    /** The process's lists. */
    static DocWchPendingRemovals& GetInstance();

    /** Notes the document's folder; an entry outside the repository is dropped with one WARN line. */
    void NoteFolder(const std::wstring& documentPath, const std::filesystem::path& repositoryRoot);
    void NoteFile(const std::wstring& documentPath);
    /** Deletes the noted files that exist, then the noted folders still inside the repository, and
        empties both lists. */
    void RemoveNoted(const std::filesystem::path& repositoryRoot) noexcept;

    const std::vector<std::wstring>& GetFiles() const { return files_; }
    const std::vector<std::wstring>& GetFolders() const { return folders_; }

private:
    std::vector<std::wstring> files_;
    std::vector<std::wstring> folders_;
};

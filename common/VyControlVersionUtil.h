#pragma once
// Pruning of older local versions of document styles, page copies and libraries.

#include <cstdint>
#include <string>
#include <vector>

/**
    Keeps the version folders of the local repository small: after each successful check-in the
    caller prunes the folders of the checked-in object. A file's version number is read from its
    name; per folder, at most the configured number of highest versions is kept, and versions more
    than the configured number of days older than the newest version's file are removed. Both
    limits come from the session's login data at every pruning; 0 (or a negative value) means no
    limit, and with neither limit nothing is touched. Files whose names hold no version are never
    counted and never removed.

    File-system failures while listing a folder or testing whether a file exists raise
    std::filesystem::filesystem_error ("exists", "status", "directory_iterator::directory_iterator",
    "directory_iterator::operator++", and from the repository's folder getters
    "create_directories"); a removal that fails is skipped silently.
*/
class VyControlVersionUtil
{
public:
    /** Reads a version number out of a file name (without folder and extension). */
    class Callback
    {
    public:
        virtual ~Callback() = default;

        // Reports the callback's own id as the file's id, whatever the result; false when the name
        // holds no version.
        virtual bool Parse(const std::wstring& fileName, int& version, int& fileId) const = 0;
        // Whether files of that id take part in the pruning.
        virtual bool Matches(int fileId) const;

        // The server id of the object being pruned; set by the entry points.
        int id = 0;
    };

    /** The version is the last "-"-separated piece of the name ("Styles-V3"). Matches every id. */
    class OneParamCallback final : public Callback
    {
    public:
        bool Parse(const std::wstring& fileName, int& version, int& fileId) const override;
        bool Matches(int fileId) const override;
    };

    /** The version is the piece before the last one. Matches every id. */
    class ThreeParamCallback final : public Callback
    {
    public:
        bool Parse(const std::wstring& fileName, int& version, int& fileId) const override;
        bool Matches(int fileId) const override;
    };

    // The ".indd" files of the document-styles folder of the id, then of its copies folder.
    static void PruneDocStyleVersions(int docStylesId);
    // The ".indd" files of the page-copies folder of the document.
    static void PrunePageCopies(int documentId);
    // The ".indl" files of the library folder of the id, then of its copies folder.
    static void PruneLibraryVersions(int libraryId);

    // One pruning run over one folder.
    static void Prune(const std::wstring& folder, const Callback& callback, const std::wstring& extension);
    // The entries of the folder itself (folders included) whose extension equals the given one
    // exactly, in path order. An entry's extension runs from the last dot of its name, once
    // anything from a colon on is cut off; "." and ".." have none. An empty extension lists every
    // entry; a missing folder or a path that is not a folder gives none.
    static std::vector<std::wstring> ListFiles(const std::wstring& folder, const std::wstring& extension);
    // Whole days from the file's last write to newestTime (seconds since 1970 UTC), truncated
    // toward zero: negative for a file written later. 0 when the file does not exist.
    static int GetAgeDays(const std::wstring& path, std::int64_t newestTime);
};

#pragma once
// The folder tree of the local repository: one folder per kind of content and server id.

#include <memory>
#include <string>

class VyFile;

/**
    Names the folders of one login's local repository and creates them on the way. A short-lived
    value: callers build it with the root (GetLocalDataFolder of the login name), ask for paths and
    drop it. Every getter returns the root followed by its folder names (and the id as "{:d}", a
    negative id keeping its sign) after EnsureFolder on that path.

    The existence test counts a missing entry, a path through a regular file and a name that is too
    long as nothing existing; any other failure raises std::filesystem::filesystem_error "exists".
    A failed creation raises "create_directories". No shared state: separate instances may be used
    on separate threads, and two getters creating the same folder at once both succeed.
*/
class KelRepositorioLocal
{
public:
    explicit KelRepositorioLocal(const std::wstring& root);
    virtual ~KelRepositorioLocal();

    std::wstring GetCopiasDocStylesPath(int docStylesId) const;
    std::wstring GetCopiasLibrariesPath(int libraryId) const;
    std::wstring GetCopiasPaginasPath(int documentId) const;
    // "Binaries", or "Binaries/Thumbnails" with thumbnails set.
    std::wstring GetBinariesPath(bool thumbnails) const;
    std::wstring GetDocStylesPath(int docStylesId) const;
    std::wstring GetDocumentosPath(int documentId) const;
    std::wstring GetLibrariesPath(int libraryId) const;
    std::wstring GetPDFPath() const;
    std::wstring GetPaginasPath(int documentId) const;
    std::wstring GetSoloLecturaRootPath() const;
    std::wstring GetSoloLecturaPath(int documentId) const;
    std::wstring GetPreviewPath() const;
    std::wstring GetTempPath() const;
    std::wstring GetVersionControlPath(int documentId) const;

    // When nothing exists at the path, creates it as a folder with every missing parent; anything
    // already there (folder or file) is accepted. Returns the path.
    static std::wstring EnsureFolder(const std::wstring& path);

private:
    std::wstring root_;
};

// A VyFile for the path with mode read and binary, not yet opened, when something exists there
// (same existence test as above); null when nothing does.
std::unique_ptr<VyFile> OpenFileIfExists(const std::wstring& path);

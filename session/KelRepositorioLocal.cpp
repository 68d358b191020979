/*
 * Turns a kind of content, and for most kinds a numeric id, into a folder below one root and hands
 * back its wide path. The getters build the path with Join or JoinId and pass it through Ensure,
 * so even these const calls can write to the disk. The object's own state is the root given at
 * construction; paths are worked out anew on each call. OpenFileIfExists stands apart: it takes a
 * full path and creates no folder.
 */
#include "session/KelRepositorioLocal.h"

#include "common/VyFile.h"
#include "common/VyFileUtils.h"

#include <fmt/format.h>

#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace
{
std::filesystem::path Join(const std::wstring& root, std::initializer_list<std::string_view> names)
{
    std::filesystem::path path = ToFileSystemPath(root);
    // Appends one level per name, so the order of the list is the nesting: {"Copias", "Paginas"}
    // gives root/Copias/Paginas.
    for (const std::string_view name : names)
        path /= name;
    return path;
}

std::filesystem::path JoinId(const std::wstring& root, std::initializer_list<std::string_view> names, int id)
{
    // The id is written as plain decimal without padding, so 42 under "Paginas" gives
    // root/Paginas/42. Changing the format would lose the folders already on disk.
    return Join(root, names) / fmt::format("{:d}", id);
}

std::wstring Ensure(const std::filesystem::path& path)
{
    CreateFolderIfMissing(path);
    return ToWidePath(path);
}
} // namespace

KelRepositorioLocal::KelRepositorioLocal(const std::wstring& root) : root_(root) {}

KelRepositorioLocal::~KelRepositorioLocal() = default;

std::wstring KelRepositorioLocal::GetCopiasDocStylesPath(int docStylesId) const
{
    return Ensure(JoinId(root_, {"Copias", "DocStyles"}, docStylesId));
}

std::wstring KelRepositorioLocal::GetCopiasLibrariesPath(int libraryId) const
{
    return Ensure(JoinId(root_, {"Copias", "Libraries"}, libraryId));
}

std::wstring KelRepositorioLocal::GetCopiasPaginasPath(int documentId) const
{
    return Ensure(JoinId(root_, {"Copias", "Paginas"}, documentId));
}

std::wstring KelRepositorioLocal::GetBinariesPath(bool thumbnails) const
{
    // The thumbnails folder lies inside the binaries folder, so a recursive walk or delete of the
    // latter reaches both.
    return Ensure(thumbnails ? Join(root_, {"Binaries", "Thumbnails"}) : Join(root_, {"Binaries"}));
}

std::wstring KelRepositorioLocal::GetDocStylesPath(int docStylesId) const
{
    return Ensure(JoinId(root_, {"DocStyles"}, docStylesId));
}

std::wstring KelRepositorioLocal::GetDocumentosPath(int documentId) const
{
    return Ensure(JoinId(root_, {"Documentos"}, documentId));
}

std::wstring KelRepositorioLocal::GetLibrariesPath(int libraryId) const
{
    return Ensure(JoinId(root_, {"Libraries"}, libraryId));
}

std::wstring KelRepositorioLocal::GetPDFPath() const
{
    return Ensure(Join(root_, {"PDF"}));
}

std::wstring KelRepositorioLocal::GetPaginasPath(int documentId) const
{
    return Ensure(JoinId(root_, {"Paginas"}, documentId));
}

std::wstring KelRepositorioLocal::GetSoloLecturaRootPath() const
{
    return Ensure(Join(root_, {"SoloLectura"}));
}

std::wstring KelRepositorioLocal::GetSoloLecturaPath(int documentId) const
{
    // Lies directly below the folder GetSoloLecturaRootPath returns, one subfolder per document.
    return Ensure(JoinId(root_, {"SoloLectura"}, documentId));
}

std::wstring KelRepositorioLocal::GetPreviewPath() const
{
    return Ensure(Join(root_, {"Preview"}));
}

std::wstring KelRepositorioLocal::GetTempPath() const
{
    return Ensure(Join(root_, {"Temp"}));
}

std::wstring KelRepositorioLocal::GetVersionControlPath(int documentId) const
{
    return Ensure(JoinId(root_, {"VersionControl"}, documentId));
}

std::wstring KelRepositorioLocal::EnsureFolder(const std::wstring& path)
{
    // Takes the path as it stands, without putting the root in front.
    CreateFolderIfMissing(ToFileSystemPath(path));
    return path;
}

std::unique_ptr<VyFile> OpenFileIfExists(const std::wstring& path)
{
    // Null tells the caller that the path was absent at this check; otherwise the caller owns the
    // returned file.
    if (!PathExists(ToFileSystemPath(path)))
        return nullptr;
    return std::make_unique<VyFile>(path, VyFile::kRead | VyFile::kBinary, false);
}

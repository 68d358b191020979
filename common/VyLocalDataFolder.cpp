/*
 * Picks a root folder, appends the login's own subfolder and creates it before returning the path.
 */
#include "common/VyLocalDataFolder.h"

#include "common/VyFileUtils.h"
#include "session/ZelClientConfig.h"

#include <filesystem>

std::wstring GetLocalDataFolder(const std::wstring& loginName)
{
    const std::wstring configured = ZelClientConfig::GetInstance().GetLocalPath();
    const std::filesystem::path root = configured.empty()
        ? std::filesystem::path(GetUserProfileFolder()) / "Zel-LOCAL"
        : ToFileSystemPath(configured);
    // Joining an absolute path would discard root, so the name loses its separators first.
    const std::filesystem::path folder = root / ToFileSystemPath(ToPlainFileName(loginName));
    CreateFolderIfMissing(folder);
    return ToWidePath(folder);
}

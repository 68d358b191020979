#include "common/VyLocalDataFolder.h"

#include "common/VyFileUtils.h"
#include "session/ZelClientConfig.h"

#include <filesystem>

namespace
{
bool IsUnsafeInName(wchar_t c)
{
    return c == L'/' || c == L'\\' || c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f);
}

// The login name as one path component that stays inside its parent folder.
std::wstring ToFolderName(const std::wstring& loginName)
{
    std::wstring name(loginName);
    for (wchar_t& c : name) {
        if (IsUnsafeInName(c))
            c = L'_';
    }
    if (name.empty() || name == L"." || name == L"..")
        name.insert(0, 1, L'_');
    return name;
}
} // namespace

std::wstring GetLocalDataFolder(const std::wstring& loginName)
{
    const std::wstring configured = ZelClientConfig::GetInstance().GetLocalPath();
    const std::filesystem::path root = configured.empty()
        ? std::filesystem::path(GetUserProfileFolder()) / "Zel-LOCAL"
        : ToFileSystemPath(configured);
    const std::filesystem::path folder = root / ToFileSystemPath(ToFolderName(loginName));
    CreateFolderIfMissing(folder);
    return ToWidePath(folder);
}

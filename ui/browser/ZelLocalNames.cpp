#include "ui/browser/ZelLocalNames.h"

#include "common/VyLocalDataFolder.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelLoginData.h"

#include <filesystem>
#include <fmt/xchar.h>

std::wstring MakeLocalPageFileName(int32_t id, const std::wstring& extension)
{
    const KelRepositorioLocal repository(GetLocalDataFolder(ZelLoginData::GetInstance().GetLoginName()));
    return (std::filesystem::path(repository.GetTempPath()) / fmt::format(L"p{:d}(00000).{}", id, extension)).wstring();
}

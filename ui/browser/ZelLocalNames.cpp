/*
 * Builds a local path under the user repository's temp folder; id 12 with extension "xml" ends in
 * "p12(00000).xml".
 */
#include "ui/browser/ZelLocalNames.h"

#include "common/VyUserRepository.h"
#include "session/KelRepositorioLocal.h"

#include <filesystem>
#include <fmt/xchar.h>

std::wstring MakeLocalPageFileName(int32_t id, const std::wstring& extension)
{
    const KelRepositorioLocal repository = UserRepository();
    return (std::filesystem::path(repository.GetTempPath()) / fmt::format(L"p{:d}(00000).{}", id, extension)).wstring();
}

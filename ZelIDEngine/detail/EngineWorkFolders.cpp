/*
 * Clears the working folders under the logged-in user's local data folder, counting the files
 * found so that the log can tell of leftovers. The login name must be set before the call, since
 * the root path is built from it.
 */
#include "ZelIDEngine/detail/EngineWorkFolders.h"

#include <filesystem>
#include <string>

#include "common/VyFileUtils.h"
#include "common/VyLocalDataFolder.h"
#include "common/VyLogger.h"
#include "session/ZelLoginData.h"

namespace engine_detail {

void EmptyEngineWorkFolders() noexcept
{
    try {
        const std::filesystem::path root =
            ToFileSystemPath(GetLocalDataFolder(ZelLoginData::GetInstance().GetLoginName()));
        std::size_t left = 0;
        for (const char* name : {"Paginas", "Temp", "PDF", "Preview"}) {
            const std::filesystem::path folder = root / name;
            // The error-code forms keep a missing or unreadable folder from throwing: the count
            // for it just stops, and the remaining folders still get their turn. Counting has to
            // precede ClearFolder, which removes what is counted.
            std::error_code error;
            for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
                 it.increment(error))
                left += it->is_directory(error) ? 0 : 1;
            ClearFolder(folder.wstring());
        }
        if (left > 0)
            VyLogger::GetInstance().Log(VyLogLevel::kInfo,
                                        "the work folders held " + std::to_string(left) +
                                            " files of an earlier run: emptied");
    } catch (const std::exception& error) {
        VyLogger::GetInstance().Log(VyLogLevel::kError,
                                    std::string("the work folders could not be emptied: ") + error.what());
    }
}

}  // namespace engine_detail

/*
 * Derives a plug-in's resources folder from its file path, finds that file through the session's
 * plug-in list, and sets up translations in the user interface's language.
 */
#include "commonZi/ZiPlugInFiles.h"

#include "common/VyTranslations.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/base/HostConstants.h"
#include "host/base/IDFile.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/IPlugInList.h"
#include "host/session/ISession.h"

std::filesystem::path ZiPlugInFiles::ResourcesFolderOf(const std::filesystem::path& pluginFile)
{
    // For F/Tool.ext the stem is Tool, which gives F/(Tool Resources).
    return pluginFile.parent_path() / ("(" + pluginFile.stem().string() + " Resources)");
}

std::filesystem::path ZiPlugInFiles::FindPlugInFile(hs::ISession* session, hs::PluginID plugin, bool* hadPlugInList)
{
    hs::InterfacePtr<hs::IPlugInList> plugins(session, hs::IID_IPLUGINLIST);
    // Set before the early return, so a caller can tell a missing list from a plug-in without a
    // path.
    if (hadPlugInList)
        *hadPlugInList = static_cast<bool>(plugins);
    hs::IDFile file;
    if (!plugins || !plugins->GetPathName(plugin, &file) || file.IsEmpty())
        return {};
    return file.GetPath();
}

void ZiPlugInFiles::SetUpTranslations(const std::filesystem::path& resourcesFolder)
{
    SetupTranslations(resourcesFolder.string().c_str(), "ZelClient", GetUILanguageCode().c_str());
}

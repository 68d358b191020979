#pragma once
// Where a plug-in's files are: its own file, its resources folder and its translations.

#include "host/base/HostIDs.h"

#include <filesystem>

namespace hs {
class ISession;
}

/**
    The resources and translation steps that both plug-ins run at load. Main thread.
*/
class ZiPlugInFiles
{
public:
    /** The resources folder of a plug-in file F/N.ext: F/(N Resources). */
    static std::filesystem::path ResourcesFolderOf(const std::filesystem::path& pluginFile);

    /** The plug-in's file from the session's plug-in list (host interface 0x10E): empty when the
        list or the plug-in's path is not available. hadPlugInList, when given, tells whether the
        session answered the list at all. */
    static std::filesystem::path FindPlugInFile(hs::ISession* session, hs::PluginID plugin,
                                                bool* hadPlugInList = nullptr);

    /** Binds the translation domain "ZelClient" to the folder (empty: texts stay untranslated) in
        the locale of the host's user-interface language and makes it the current domain. */
    static void SetUpTranslations(const std::filesystem::path& resourcesFolder);
};

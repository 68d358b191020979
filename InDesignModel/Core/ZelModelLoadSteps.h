#pragma once
// The steps by which the model plug-in sets itself up when the host loads it.

#include <filesystem>

namespace hs {
class ISession;
}

/**
    The load of the model plug-in step by step, in the order VyModelPlugin::Load runs them: the
    logger first (nothing logs before it), then the crash reports, the XML parser, the resources
    folder and the translations. No step lets a failure of the world stop the load: each reports it
    (log line or host alert) and the load goes on. Main thread, before the plug-in starts threads.
*/
class ZelModelLoadSteps
{
public:
    /** Log files "zelmodelplugin_<date>_<time>.log" in "zellogs" of the profile folder, at most
        10,485,760 bytes each, INFO and above, no echo to standard output. The folder is made by
        the logger when it writes its first line, not here. */
    static void SetUpLogger();

    /** Takes the logger's settings from the client configuration: at most `SETTINGS.MaxLogFiles`
        log files are kept. Reads (and so makes) the configuration: call it once the profile
        folder exists. */
    static void ApplyLogSettings();

    /** Makes "ZelCrashReports" in the profile folder (with its parents) unless it exists, then
        installs the crash handler writing into it. When the folder's status cannot be read, it
        cannot be made or something other than a folder has its name: one WARN line and no
        handler. Returns whether the handler is installed. */
    static bool SetUpCrashReports();

    /** Initialises the XML parser with the locale "en_US". A parser error becomes a start-up
        error alert with its message (ZelModelAlerts: a log line in engine mode). Returns whether the parser was initialised, that is whether
        the plug-in must terminate it at unload. */
    static bool InitializeXmlParser();

    /** The resources folder of a plug-in file F/N.ext: F/(N Resources). */
    static std::filesystem::path ResourcesFolderOf(const std::filesystem::path& pluginFile);

    /** This plug-in's file, from the session's plug-in list; empty when the list or the
        plug-in's path is not available. */
    static std::filesystem::path FindPlugInFile(hs::ISession* session);

    /** This plug-in's resources folder, from its file in the session's plug-in list; empty when
        the list or the plug-in's path is not available. */
    static std::filesystem::path FindResourcesFolder(hs::ISession* session);

    /** Binds the translation domain "ZelClient" to the folder (empty: texts stay untranslated) in
        the locale of the host's user-interface language and makes it the current domain. */
    static void SetUpTranslations(const std::filesystem::path& resourcesFolder);
};

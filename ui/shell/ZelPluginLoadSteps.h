#pragma once
// The steps by which the user-interface plug-in sets itself up when the host loads it.

#include <filesystem>
#include <functional>

namespace hs {
class ISession;
}

/**
    The load of the user-interface plug-in step by step, in the order VyPlugin::Load runs them: the
    logger, the XML parser, the resources folder, the image library, the translations, then the
    widget toolkit. No step lets a failure of the world stop the load. Main thread.
*/
class ZelPluginLoadSteps
{
public:
    /** Log files beginning "zelplugin" in "zellogs" of the profile folder, at most 10,485,760 bytes
        each, INFO and above, no echo; the folder is made by the logger, not here. Then the line
        "Initializing Zel Plugin". */
    static void SetUpLogger();

    /** Initialises the XML parser with the locale "en_US". A parser error becomes the host's
        start-up error alert with its message. Returns whether the parser was initialised, that is
        whether the plug-in must terminate it at unload (the parser is shared with the model
        plug-in and counts its initialisations). The initialisation is Xerces's unless another is
        given. */
    static bool InitializeXmlParser(const std::function<void()>& initialize = {});

    /** The resources folder "(<stem> Resources)" beside the plug-in's file from the session's
        plug-in list, empty without one; hadPlugInList tells whether the session answered the list. */
    static std::filesystem::path FindResourcesFolder(hs::ISession* session, bool& hadPlugInList);

    /** Sets the program's resources folder, then binds the translations of "ZelClient" to it. */
    static void SetUpResources(const std::filesystem::path& resourcesFolder);

    /** The widget toolkit's user-interface layer on this thread, without opening a window or a
        display connection; the host's main loop waits on the toolkit's descriptors and hands each
        readable one to the toolkit, and a stop signal ends the toolkit's modal loops. */
    static void StartToolkit();

    /** Whether the process has a display to show windows on (DISPLAY set and not empty). */
    static bool HasDisplay();

    /** Takes the toolkit's descriptors from the host's main loop and shuts the toolkit's
        user-interface layer down. */
    static void StopToolkit();
};

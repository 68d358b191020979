#pragma once
// The model plug-in's start-up and shut-down service: from a loaded plug-in to a session and back.

#include "host/framework/CPMUnknown.h"
#include "host/services/IStartupShutdownService.h"

class IZelLoginData;

/**
    The host calls Startup once after every plug-in is loaded and Shutdown once before they are
    unloaded, both on the main thread. Startup initialises the image library, attaches the login
    data, installs the engine idle task and then, in client mode, takes the user's session from the
    local client service, starts the engine (ZelEngine), logs in and opens the reverse channel, or,
    in engine mode ("ZelENGINE.EngineMode"), starts the engine, logs in with the engine credentials
    of the configuration and opens the channel whatever the first login answered (a refusal asks a
    headless host to quit with exit code 4). The privileges are loaded only when a client session
    exists. Shutdown undoes it in order: idle task, engine (stopped and unregistered), privileges,
    the server client (logout when connected, channel thread joined), login data, and last the
    session's content cache (IZelContentManager::Clear). A failed client
    login stops the engine again.

    From Startup to Shutdown, SIGTERM and SIGINT first end every call waiting for the server
    (ZelServerCall::EndWaitingCalls) and then reach the handler installed before. Shutdown itself
    starts the same way, so its unregistration and logout run with a limit of 3 s each whatever the
    server does.

    In client mode a missing or broken local client service leaves the plug-in standalone with no
    alert; the client reports its state once start-up has decided it (ReportConnectionState: one
    log line, the text for the host's status line), standalone with the service's port and the
    reason, or the session's user and server. It asks the service once: a service that starts
    later finds the client standalone until the host is started again. A login that fails after
    the service answered raises exactly one translated start-up alert. Nothing escapes into the host: a failure of the world becomes one ERROR line and
    the plug-in stays standalone (client) or without a channel (engine). Shutdown is safe without a
    Startup or after a failed one. Holds no data of its own; the host owns the object.
*/
class ZelMStartupShutdown final : public hs::CPMUnknown<hs::IStartupShutdownService>
{
public:
    explicit ZelMStartupShutdown(hs::IPMUnknown* boss);

    void Startup() override;
    void Shutdown() override;

private:
    void StartClient(IZelLoginData& loginData);
    void StartEngine();
};
